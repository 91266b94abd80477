/*
 * Holds the platform classes and method IDs the library's JNI services need, looks them up once
 * through init_core_refs, and releases them through CoreRefHolder when the library is unloaded.
 * resolve_class, loader_of_class, class_name and intern_jstring all call through those IDs, so
 * they rely on init_core_refs having finished. throw_new uses the held exception classes and falls
 * back to FindClass only when they are not held. The library class is kept as a weak global in an
 * atomic: set_library_class replaces it, and library_loader reads it to find the loader that
 * resolves every name.
 */
#include "services.h"

#include <atomic>
#include <iterator>
#include <string>
#include <utility>

#include "local.h"
#include "signature.h"
#include "translated_class.h"

namespace native0 {
namespace {

// Indexed by Thrown's value, so the order must match the enum's; the static_assert below checks
// only the count, not the order.
constexpr const char* kThrownClasses[] = {
    "java/lang/NullPointerException",      "java/lang/ClassCastException",
    "java/lang/NegativeArraySizeException", "java/lang/IllegalStateException",
    "java/lang/IndexOutOfBoundsException", "java/lang/IllegalArgumentException",
    "java/lang/NoClassDefFoundError",      "java/lang/ClassCircularityError",
    "java/lang/OutOfMemoryError",          "java/lang/Error",
};
constexpr int kThrownCount = static_cast<int>(std::size(kThrownClasses));
static_assert(kThrownCount == static_cast<int>(Thrown::Error) + 1, "a class for each Thrown");

// Written once by init_core_refs, during JNI_OnLoad, before any other entry of
// the library can run; only read afterwards. java.lang.String is not kept:
// its members are, and the bodies reach the class through their ClassRef.
struct CoreRefs {
  // Only the jclass fields hold global references that need releasing; the method IDs stay valid
  // while their classes stay loaded.
  jmethodID String_intern = nullptr;
  jclass Class = nullptr;
  jmethodID Class_getClassLoader = nullptr;
  jmethodID Class_getName = nullptr;
  jmethodID Class_forName = nullptr;
  jclass ClassLoader = nullptr;
  jmethodID ClassLoader_loadClass = nullptr;
  jmethodID NoClassDefFoundError_init = nullptr;
  jclass Throwable = nullptr;
  jmethodID Throwable_getMessage = nullptr;
  jmethodID Throwable_initCause = nullptr;
  jclass thrown[kThrownCount] = {};
};
CoreRefs core;
// The previous weak reference is deleted by whoever exchanges it out: set_library_class on a
// replacement, release on unload.
std::atomic<jweak> library_class{nullptr};

// Null for a class that is not held (the load stopped early, or release has run), which throw_new
// checks.
jclass thrown_class(Thrown exception_class) { return core.thrown[static_cast<int>(exception_class)]; }

// The core refs are given back with the rest when the library is unloaded.
class CoreRefHolder final : public GlobalRefHolder {
  // Each slot is exchanged to null before its reference is deleted, so a second release deletes
  // nothing twice.
  void release(JNIEnv* env) override {
    for (jclass* clazz : {&core.Class, &core.ClassLoader, &core.Throwable})
      if (jclass held = std::exchange(*clazz, nullptr)) env->DeleteGlobalRef(held);
    for (jclass& clazz : core.thrown)
      if (jclass held = std::exchange(clazz, nullptr)) env->DeleteGlobalRef(held);
    if (jweak weak = library_class.exchange(nullptr)) env->DeleteWeakGlobalRef(weak);
  }
} core_ref_holder;

// On failure FindClass's exception stays pending and the slot is untouched; a refused global
// reference throws JavaPending out of init_core_refs.
bool keep_class(JNIEnv* env, const char* name, jclass& slot) {
  Local<jclass> found(env, env->FindClass(name));
  if (found == nullptr) return false;
  slot = new_global_ref(env, found.get());
  return true;
}

// GetMethodID answers null with NoSuchMethodError pending; for example, method<jstring()> looks
// the name up with "()Ljava/lang/String;".
template <class Sig>
bool method(JNIEnv* env, jclass clazz, const char* name, jmethodID& slot) {
  slot = env->GetMethodID(clazz, name, signature::descriptor<Sig>);
  return !env->ExceptionCheck();
}

// Null also comes back as a genuine answer (getClassLoader for a bootstrap class), so callers tell
// failure by ExceptionCheck, not by null.
jobject call_or_null(JNIEnv* env, jobject receiver, jmethodID method) {
  jobject result = env->CallObjectMethod(receiver, method);
  return env->ExceptionCheck() ? nullptr : result;
}

}  // namespace

// Stops at the first failure with its exception pending and leaves later slots null; Class must be
// held before forName, and the thrown classes before NoClassDefFoundError's constructor.
void init_core_refs(JNIEnv* env) {
  {
    // Scoped so that String's local reference is freed at once; only its intern method is kept.
    Local<jclass> string(env, env->FindClass("java/lang/String"));
    if (string == nullptr || !method<jstring()>(env, string, "intern", core.String_intern)) return;
  }
  if (!keep_class(env, "java/lang/Class", core.Class)) return;
  if (!method<jclassloader()>(env, core.Class, "getClassLoader", core.Class_getClassLoader)) return;
  if (!method<jstring()>(env, core.Class, "getName", core.Class_getName)) return;
  core.Class_forName =
      env->GetStaticMethodID(core.Class, "forName", signature::descriptor<jclass(jstring, jboolean, jclassloader)>);
  if (env->ExceptionCheck()) return;
  if (!keep_class(env, "java/lang/ClassLoader", core.ClassLoader)) return;
  if (!method<jclass(jstring)>(env, core.ClassLoader, "loadClass", core.ClassLoader_loadClass)) return;
  for (int i = 0; i < kThrownCount; ++i)
    if (!keep_class(env, kThrownClasses[i], core.thrown[i])) return;
  if (!method<void(jstring)>(env, thrown_class(Thrown::NoClassDefFoundError), "<init>", core.NoClassDefFoundError_init))
    return;
  if (!keep_class(env, "java/lang/Throwable", core.Throwable)) return;
  if (!method<jstring()>(env, core.Throwable, "getMessage", core.Throwable_getMessage)) return;
  if (!method<jthrowable(jthrowable)>(env, core.Throwable, "initCause", core.Throwable_initCause)) return;
}

// A null answer from the loader becomes NoClassDefFoundError("name"); if the name cannot be read,
// read_utf's exception is the pending one instead.
jclass resolve_class(JNIEnv* env, jobject loader, jstring name) {
  // Without a loader, as the bootstrap loader resolves: Class.forName with null.
  jobject loaded = loader != nullptr
                       ? env->CallObjectMethod(loader, core.ClassLoader_loadClass, name)
                       : env->CallStaticObjectMethod(core.Class, core.Class_forName, name, JNI_FALSE, nullptr);
  if (!env->ExceptionCheck()) {
    if (loaded != nullptr) return static_cast<jclass>(loaded);
    // A loader that answers null has not found the class.
    std::string text;
    if (read_utf(env, name, text)) throw_new(env, Thrown::NoClassDefFoundError, text.c_str());
    return nullptr;
  }

  // The loader's exception is cleared before any further call. If getMessage or the constructor
  // throws, that exception is left pending and the original cause is dropped.
  Local<jthrowable> cause(env, env->ExceptionOccurred());
  env->ExceptionClear();
  Local<jobject> message(env, env->CallObjectMethod(cause, core.Throwable_getMessage));
  if (env->ExceptionCheck()) return nullptr;
  Local<jthrowable> error(env, static_cast<jthrowable>(env->NewObject(thrown_class(Thrown::NoClassDefFoundError),
                                                                     core.NoClassDefFoundError_init, message.get())));
  if (env->ExceptionCheck()) return nullptr;
  Local<jobject> ignored(env, env->CallObjectMethod(error, core.Throwable_initCause, cause.get()));
  // If initCause throws, its exception is left pending and the new error is never thrown.
  if (!env->ExceptionCheck()) env->Throw(error);
  return nullptr;
}

jobject loader_of_class(JNIEnv* env, jclass clazz) { return call_or_null(env, clazz, core.Class_getClassLoader); }

jstring intern_jstring(JNIEnv* env, jstring string) {
  return static_cast<jstring>(call_or_null(env, string, core.String_intern));
}

void set_library_class(JNIEnv* env, jclass clazz) {
  jweak weak = env->NewWeakGlobalRef(clazz);
  if (weak == nullptr) return;
  if (jweak previous = library_class.exchange(weak)) env->DeleteWeakGlobalRef(previous);
}

// A weak reference whose class was collected gives a null local, handled like never being set. The
// class's local is freed; the loader's is the caller's.
bool library_loader(JNIEnv* env, jobject& loader) {
  loader = nullptr;
  jweak weak = library_class.load(std::memory_order_acquire);
  jobject clazz = weak != nullptr ? env->NewLocalRef(weak) : nullptr;
  if (clazz == nullptr) {
    throw_new(env, Thrown::IllegalStateException, "native_library: no library class to resolve names with");
    return false;
  }
  loader = loader_of_class(env, static_cast<jclass>(clazz));
  env->DeleteLocalRef(clazz);
  return !env->ExceptionCheck();
}

jstring class_name(JNIEnv* env, jclass clazz) {
  return static_cast<jstring>(call_or_null(env, clazz, core.Class_getName));
}

// If the fallback FindClass also fails, its own exception is pending instead of the one asked for.
void throw_new(JNIEnv* env, Thrown exception_class, const char* message) {
  if (jclass clazz = thrown_class(exception_class)) {
    env->ThrowNew(clazz, message);
    return;
  }
  // Only where the load failed before the classes were held.
  Local<jclass> found(env, env->FindClass(kThrownClasses[static_cast<int>(exception_class)]));
  if (found != nullptr) env->ThrowNew(found, message);
}

// Copied before release, so text outlives the JNI buffer; modified UTF-8 has no zero byte inside,
// so the copy is never cut short.
bool read_utf(JNIEnv* env, jstring string, std::string& text) {
  const char* chars = env->GetStringUTFChars(string, nullptr);
  if (chars == nullptr) return false;
  text = chars;
  env->ReleaseStringUTFChars(string, chars);
  return true;
}

// Whether or not the virtual machine raised one, an exception is pending when JavaPending unwinds
// to the entry wrapper.
jobject new_global_ref(JNIEnv* env, jobject ref) {
  if (jobject global = env->NewGlobalRef(ref)) return global;
  if (!env->ExceptionCheck()) throw_new(env, Thrown::OutOfMemoryError, "native_library: no global reference left");
  throw JavaPending{};
}

// message_at_line("x", 12) gives "x" in quotes followed by " on 12".
std::string message_at_line(const char* text, jint line) {
  return '"' + std::string(text) + "\" on " + std::to_string(line);
}

}  // namespace native0
