// DomainValidator$LazyHolder: holds the two shared DomainValidator instances,
// made when the class is first used, that is at the first getInstance call.
#include "routines/validators.h"
#include "runtime/body.h"
#include "runtime/jdk.h"

namespace native0::domain_validator_lazy_holder {

namespace {
using namespace jdk;
using namespace validators;
TranslatedClass& klass = translated::LazyHolder;

// ---- bodies ---------------------------------------------------------------

// static DomainValidator access$100() { return DOMAIN_VALIDATOR; }
jdomainvalidator JNICALL access_100(JNIEnv* env, jclass clazz) {
  return native_body<jdomainvalidator>(env, [&](BodyContext& f) { return f.get(LazyHolder_DOMAIN_VALIDATOR); });
}

// static DomainValidator access$200() { return DOMAIN_VALIDATOR_WITH_LOCAL; }
jdomainvalidator JNICALL access_200(JNIEnv* env, jclass clazz) {
  return native_body<jdomainvalidator>(env, [&](BodyContext& f) { return f.get(LazyHolder_DOMAIN_VALIDATOR_WITH_LOCAL); });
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
    {"access$100", access_100},
    {"access$200", access_200},
    {"native0_special_clinit3", native0_special_clinit3},
};

NativesTable natives(klass, kNatives);

}  // namespace

}  // namespace native0::domain_validator_lazy_holder
