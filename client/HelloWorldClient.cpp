// HelloWorldClient: checks one fixed URL and prints the verdict.
#include "runtime/body.h"
#include "runtime/registrars.h"

namespace native0 {
namespace {

// ---- interned literals ----------------------------------------------------
enum Literal : int {
  UrlValidator_name = 0,
  URL = 1,
  System_name = 2,
  StringBuilder_name = 3,
  IS_URL_VALID = 4,
  PrintStream_name = 5,
};
constexpr std::array<const char*, 6> kLiterals = {
    "org.vornix.kelvari.validator.routines.UrlValidator",
    "https://www.example.com",
    "java.lang.System",
    "java.lang.StringBuilder",
    "Is URL valid: ",
    "java.io.PrintStream",
};
constexpr std::array<int, 6> kCreationOrder = {0, 5, 1, 2, 4, 3};

TranslatedClass klass("HelloWorldClient", kLiterals, kCreationOrder);

// ---- class ref caches -----------------------------------------------------
ClassRef UrlValidator(klass, UrlValidator_name);
ClassRef System(klass, System_name);
ClassRef StringBuilder(klass, StringBuilder_name);
ClassRef PrintStream(klass, PrintStream_name);

// ---- member-ID caches -----------------------------------------------------
Constructor UrlValidator_init(UrlValidator, "()V");
Method<jboolean> UrlValidator_isValid(UrlValidator, "isValid", "(Ljava/lang/String;)Z");
StaticField<jobject> System_out(System, "out", "Ljava/io/PrintStream;");
Constructor StringBuilder_init(StringBuilder, "()V");
Method<jobject> StringBuilder_append_String(StringBuilder, "append",
                                            "(Ljava/lang/String;)Ljava/lang/StringBuilder;");
Method<jobject> StringBuilder_append_boolean(StringBuilder, "append", "(Z)Ljava/lang/StringBuilder;");
Method<jobject> StringBuilder_toString(StringBuilder, "toString", "()Ljava/lang/String;");
Method<void> PrintStream_println(PrintStream, "println", "(Ljava/lang/String;)V");

// ---- bodies ---------------------------------------------------------------

// public static void main(String[] args) {
//   UrlValidator validator = new UrlValidator();
//   boolean valid = validator.isValid(URL);
//   System.out.println("Is URL valid: " + valid);
// }
void JNICALL main(JNIEnv* env, jclass clazz, jobjectArray args) {
  static_body<void>(env, clazz, {args}, [&](Frame& f) {
    jobject validator = f.at(7).construct(UrlValidator_init);
    jboolean valid = f.at(8).call(validator, UrlValidator_isValid, klass.literal(URL));
    jobject out = f.get(System_out);
    jobject builder = f.at(9).construct(StringBuilder_init);
    builder = f.at(9).call(builder, StringBuilder_append_String, klass.literal(IS_URL_VALID));
    builder = f.at(9).call(builder, StringBuilder_append_boolean, valid);
    jobject line = f.at(9).call(builder, StringBuilder_toString);
    f.at(9).call(out, PrintStream_println, line);
  });
}

// static {}: nothing to initialise.
void JNICALL native0_special_clinit2(JNIEnv* env, jclass clazz) {
  static_initialiser(env, klass, [](Frame&) {});
}

const Native kNatives[] = {
    {"main", "([Ljava/lang/String;)V", main},
    {"native0_special_clinit2", "()V", native0_special_clinit2},
};

}  // namespace

const ClassEntry HelloWorldClient_entry{klass, kNatives};

}  // namespace native0
