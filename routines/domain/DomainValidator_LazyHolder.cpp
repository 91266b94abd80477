// DomainValidator$LazyHolder: holds the two shared DomainValidator instances,
// made when the class is first used, that is at the first getInstance call.
#include "routines/validators.h"
#include "runtime/body.h"
#include "runtime/jdk.h"
#include "runtime/translated_classes.h"

namespace native0 {

template <>
TranslatedClass Numbered<4>::translated_class{validators::binary_names::LazyHolder};

namespace {
using namespace jdk;
using namespace validators;
TranslatedClass& klass = Numbered<4>::translated_class;

// ---- bodies ---------------------------------------------------------------

// static DomainValidator access$100() { return DOMAIN_VALIDATOR; }
jobject JNICALL access_100(JNIEnv* env, jclass clazz) {
  return native_body<jobject>(env, [&](BodyContext& f) { return f.get(LazyHolder_DOMAIN_VALIDATOR); });
}

// static DomainValidator access$200() { return DOMAIN_VALIDATOR_WITH_LOCAL; }
jobject JNICALL access_200(JNIEnv* env, jclass clazz) {
  return native_body<jobject>(env, [&](BodyContext& f) { return f.get(LazyHolder_DOMAIN_VALIDATOR_WITH_LOCAL); });
}

// private static final DomainValidator DOMAIN_VALIDATOR = new DomainValidator(false, null);             // 102
// private static final DomainValidator DOMAIN_VALIDATOR_WITH_LOCAL = new DomainValidator(true, null);   // 108
void JNICALL native0_special_clinit3(JNIEnv* env, jclass clazz) {
  static_initialiser(env, klass, [&](BodyContext& f) {
    f.set(LazyHolder_DOMAIN_VALIDATOR, f.at(102).construct(DomainValidator_init_synthetic, JNI_FALSE, nullptr));
    f.set(LazyHolder_DOMAIN_VALIDATOR_WITH_LOCAL,
          f.at(108).construct(DomainValidator_init_synthetic, JNI_TRUE, nullptr));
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
