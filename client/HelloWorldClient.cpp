// HelloWorldClient: checks one fixed URL and prints the verdict.
#include "routines/validators.h"
#include "runtime/body.h"
#include "runtime/jdk.h"

namespace native0::hello_world_client {

namespace {
using namespace jdk;
using namespace validators;
TranslatedClass& klass = translated::HelloWorldClient;

// ---- interned literals ----------------------------------------------------
Literal URL(klass, "https://www.example.com");
Literal IS_URL_VALID(klass, "Is URL valid: ");

// ---- bodies ---------------------------------------------------------------

// public static void main(String[] args) {
//   UrlValidator validator = new UrlValidator();    // 7
//   boolean valid = validator.isValid(URL);         // 8
//   System.out.println("Is URL valid: " + valid);   // 9
// }
void JNICALL main(JNIEnv* env, jclass clazz, jstringArray args) {
  native_body<void>(env, [&](BodyContext& f) {
    Local<jurlvalidator> validator = f.at(7).construct(UrlValidator_init);
    jboolean valid = f.at(8).call(validator, UrlValidator_isValid, URL);
    Local<jprintstream> out = f.get(System_out);
    Local<jstringbuilder> builder = f.at(9).construct(StringBuilder_init);
    builder = f.at(9).call(builder, StringBuilder_append_String, IS_URL_VALID);
    builder = f.at(9).call(builder, StringBuilder_append_boolean, valid);
    Local<jstring> line = f.at(9).call(builder, StringBuilder_toString);
    f.at(9).call(out, PrintStream_println, line);
  });
}

// static {}: nothing to initialise.
void JNICALL native0_special_clinit2(JNIEnv* env, jclass clazz) {
  static_initialiser(env, klass, [](BodyContext&) {});
}

const Native kNatives[] = {
    {"main", main},
    {"native0_special_clinit2", native0_special_clinit2},
};
NativesTable natives(klass, kNatives);

}  // namespace
}  // namespace native0::hello_world_client
