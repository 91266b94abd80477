// DomainValidator$LazyHolder: holds the two shared DomainValidator instances,
// made when the class is first used, that is at the first getInstance call.
#include "runtime/body.h"
#include "runtime/jdk.h"
#include "runtime/translated_classes.h"

namespace native0 {

template <>
TranslatedClass translated_class<4>{"org.vornix.kelvari.validator.routines.DomainValidator$LazyHolder"};

namespace {
using namespace jdk;
TranslatedClass& klass = translated_class<4>;

// ---- class ref caches -----------------------------------------------------
ClassRef LazyHolder("org.vornix.kelvari.validator.routines.DomainValidator$LazyHolder");
ClassRef DomainValidator("org.vornix.kelvari.validator.routines.DomainValidator");

// ---- member-ID caches -----------------------------------------------------
#define DOMAIN_VALIDATOR "Lorg/vornix/kelvari/validator/routines/DomainValidator;"
Constructor<jboolean, jobject> DomainValidator_init(DomainValidator, "(ZLorg/vornix/kelvari/validator/routines/DomainValidator$1;)V");
StaticField<jobject> DOMAIN_VALIDATOR_field(LazyHolder, "DOMAIN_VALIDATOR", DOMAIN_VALIDATOR);
StaticField<jobject> DOMAIN_VALIDATOR_WITH_LOCAL(LazyHolder, "DOMAIN_VALIDATOR_WITH_LOCAL", DOMAIN_VALIDATOR);
#undef DOMAIN_VALIDATOR

// ---- bodies ---------------------------------------------------------------

// static DomainValidator access$100() { return DOMAIN_VALIDATOR; }
jobject JNICALL access_100(JNIEnv* env, jclass clazz) {
  return native_body<jobject>(env, [&](Frame& f) { return f.get(DOMAIN_VALIDATOR_field); });
}

// static DomainValidator access$200() { return DOMAIN_VALIDATOR_WITH_LOCAL; }
jobject JNICALL access_200(JNIEnv* env, jclass clazz) {
  return native_body<jobject>(env, [&](Frame& f) { return f.get(DOMAIN_VALIDATOR_WITH_LOCAL); });
}

// private static final DomainValidator DOMAIN_VALIDATOR = new DomainValidator(false, null);             // 102
// private static final DomainValidator DOMAIN_VALIDATOR_WITH_LOCAL = new DomainValidator(true, null);   // 108
void JNICALL native0_special_clinit3(JNIEnv* env, jclass clazz) {
  static_initialiser(env, klass, [&](Frame& f) {
    f.set(DOMAIN_VALIDATOR_field, f.at(102).construct(DomainValidator_init, JNI_FALSE, nullptr));
    f.set(DOMAIN_VALIDATOR_WITH_LOCAL, f.at(108).construct(DomainValidator_init, JNI_TRUE, nullptr));
  });
}

const Native kNatives[] = {
    {"access$100", "()Lorg/vornix/kelvari/validator/routines/DomainValidator;", access_100},
    {"access$200", "()Lorg/vornix/kelvari/validator/routines/DomainValidator;", access_200},
    {"native0_special_clinit3", "()V", native0_special_clinit3},
};

NativesTable natives(klass, kNatives);

}  // namespace

}  // namespace native0
