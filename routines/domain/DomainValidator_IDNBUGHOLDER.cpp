// DomainValidator$IDNBUGHOLDER: asks java.net.IDN once whether its toASCII
// keeps a trailing dot by itself, for DomainValidator.unicodeToASCII.
#include "runtime/body.h"
#include "runtime/registrars.h"

namespace native0 {
namespace {

// ---- interned literals ----------------------------------------------------
enum Literal : int {
  PROBE = 0,
  IDN_name = 1,
  String_name = 2,
  IDNBUGHOLDER_name = 3,
};
constexpr std::array<const char*, 4> kLiterals = {
    "a.",
    "java.net.IDN",
    "java.lang.String",
    "org.vornix.kelvari.validator.routines.DomainValidator$IDNBUGHOLDER",
};
constexpr std::array<int, 4> kCreationOrder = {0, 1, 2, 3};

TranslatedClass klass("org.vornix.kelvari.validator.routines.DomainValidator$IDNBUGHOLDER", kLiterals,
                      kCreationOrder);

// ---- class ref caches -----------------------------------------------------
ClassRef IDN(klass, IDN_name);
ClassRef String(klass, String_name);
ClassRef IDNBUGHOLDER(klass, IDNBUGHOLDER_name);

// ---- member-ID caches -----------------------------------------------------
StaticMethod<jstring> IDN_toASCII(IDN, "toASCII", "(Ljava/lang/String;)Ljava/lang/String;");
Method<jboolean> String_equals(String, "equals", "(Ljava/lang/Object;)Z");
StaticMethod<jboolean> IDNBUGHOLDER_keepsTrailingDot(IDNBUGHOLDER, "keepsTrailingDot", "()Z");
StaticField<jboolean> IDN_TOASCII_PRESERVES_TRAILING_DOTS(IDNBUGHOLDER, "IDN_TOASCII_PRESERVES_TRAILING_DOTS", "Z");

// ---- bodies ---------------------------------------------------------------

// private static boolean keepsTrailingDot() {
//   final String input = "a.";
//   return input.equals(IDN.toASCII(input));      // 2280
// }
jboolean JNICALL keepsTrailingDot(JNIEnv* env, jclass clazz) {
  return static_body<jboolean>(env, clazz, {}, [&](Frame& f) {
    jstring input = klass.literal(PROBE);
    jstring converted = f.call(IDN_toASCII, input);
    return f.at(2280).call(input, String_equals, converted);
  });
}

// static boolean access$300() { return IDN_TOASCII_PRESERVES_TRAILING_DOTS; }
jboolean JNICALL access_300(JNIEnv* env, jclass clazz) {
  return static_body<jboolean>(env, clazz, {}, [&](Frame& f) { return f.get(IDN_TOASCII_PRESERVES_TRAILING_DOTS); });
}

// private static final boolean IDN_TOASCII_PRESERVES_TRAILING_DOTS = keepsTrailingDot();
void JNICALL native0_special_clinit3(JNIEnv* env, jclass clazz) {
  static_initialiser(env, klass, [&](Frame& f) {
    f.set(IDN_TOASCII_PRESERVES_TRAILING_DOTS, f.call(IDNBUGHOLDER_keepsTrailingDot));
  });
}

const Native kNatives[] = {
    {"keepsTrailingDot", "()Z", keepsTrailingDot},
    {"access$300", "()Z", access_300},
    {"native0_special_clinit3", "()V", native0_special_clinit3},
};

}  // namespace

const ClassEntry DomainValidator_IDNBUGHOLDER_entry{klass, kNatives};

}  // namespace native0
