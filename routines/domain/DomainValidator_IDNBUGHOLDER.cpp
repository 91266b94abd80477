// DomainValidator$IDNBUGHOLDER: asks java.net.IDN once whether its toASCII
// keeps a trailing dot by itself, for DomainValidator.unicodeToASCII.
#include "routines/validators.h"
#include "runtime/body.h"
#include "runtime/jdk.h"

namespace native0::domain_validator_idn_bug_holder {

namespace {
using namespace jdk;
using namespace validators;
TranslatedClass& klass = translated::IDNBUGHOLDER;

// ---- interned literals ----------------------------------------------------
Literal PROBE(klass, "a.");

// ---- bodies ---------------------------------------------------------------

// private static boolean keepsTrailingDot() {
//   final String input = "a.";
//   return input.equals(IDN.toASCII(input));   // 2280
// }
jboolean JNICALL keepsTrailingDot(JNIEnv* env, jclass clazz) {
  return native_body<jboolean>(env, [&](BodyContext& f) {
    jstring input = PROBE;
    Local<jstring> converted = f.at(2280).call(IDN_toASCII, input);
    return f.at(2280).call(input, String_equals, converted);
  });
}

// static boolean access$300() { return IDN_TOASCII_PRESERVES_TRAILING_DOTS; }
jboolean JNICALL access_300(JNIEnv* env, jclass clazz) {
  return native_body<jboolean>(env, [&](BodyContext& f) { return f.get(IDNBUGHOLDER_IDN_TOASCII_PRESERVES_TRAILING_DOTS); });
}

// private static final boolean IDN_TOASCII_PRESERVES_TRAILING_DOTS = keepsTrailingDot();   // 2283
void JNICALL native0_special_clinit3(JNIEnv* env, jclass clazz) {
  static_initialiser(env, klass, [&](BodyContext& f) {
    f.set(IDNBUGHOLDER_IDN_TOASCII_PRESERVES_TRAILING_DOTS, f.at(2283).call(IDNBUGHOLDER_keepsTrailingDot));
  });
}

const Native kNatives[] = {
    {"keepsTrailingDot", keepsTrailingDot},
    {"access$300", access_300},
    {"native0_special_clinit3", native0_special_clinit3},
};

NativesTable natives(klass, kNatives);

}  // namespace

}  // namespace native0::domain_validator_idn_bug_holder
