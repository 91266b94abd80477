// Not translated yet: the registrar binds nothing.
#include "runtime/registrars.h"
#include "runtime/translated_class.h"

namespace native0 {
namespace {
constexpr std::array<const char*, 0> kLiterals = {};
constexpr std::array<int, 0> kCreationOrder = {};
TranslatedClass klass("org.vornix.kelvari.validator.routines.UrlValidator", kLiterals, kCreationOrder);
}  // namespace

void register_UrlValidator(JNIEnv* env, jclass clazz) { klass.register_natives(env, clazz, {}); }

}  // namespace native0
