// The library's door: JNI_OnLoad, registerNativesForClass, and giving every
// reference back when the library is unloaded.
#include <jni.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "local.h"
#include "services.h"
#include "shortcut.h"
#include "translated_class.h"

namespace native0 {
namespace {

constexpr jint kVersion = JNI_VERSION_1_8;

std::atomic<JavaVM*> loaded_into{nullptr};

// Binds a class only when it is the translated class of that number: its
// binary name, defined by the loader that defined native0.Loader. Anything
// else (a primitive or array class, a look-alike, the right name in another
// loader) would let the bodies use identifiers on objects they do not fit.
bool is_translated_class(JNIEnv* env, jclass library_class, jint class_number, jclass clazz, const char* binary_name) {
  Local<jstring> name(env, class_name(env, clazz));
  if (env->ExceptionCheck()) return false;
  std::string actual = "null";
  if (name != nullptr && !read_utf(env, name, actual)) return false;
  bool same_loader = false;
  if (actual == binary_name) {
    Local<jobject> loader(env, loader_of_class(env, clazz));
    if (env->ExceptionCheck()) return false;
    Local<jobject> library_loader(env, loader_of_class(env, library_class));
    if (env->ExceptionCheck()) return false;
    same_loader = env->IsSameObject(loader, library_loader);
  }
  if (same_loader) return true;
  const std::string message = "class number " + std::to_string(class_number) + " is " + binary_name +
                              " of native0.Loader's class loader, not " + actual +
                              (actual == binary_name ? " of another class loader" : "");
  throw_new(env, Thrown::IllegalArgumentException, message.c_str());
  return false;
}

void JNICALL registerNativesForClass(JNIEnv* env, jclass library_class, jint class_number, jclass clazz) {
  TranslatedClass* translated = TranslatedClass::numbered(class_number);
  if (translated == nullptr) {
    throw_new(env, Thrown::IllegalArgumentException,
              ("no translated class has the number " + std::to_string(class_number)).c_str());
    return;
  }
  try {
    if (clazz != nullptr && !is_translated_class(env, library_class, class_number, clazz, translated->binary_name()))
      return;
    translated->register_natives(env, clazz);
  } catch (...) {
    // Only an allocation can fail here; what it left pending stands.
  }
}

// The test switch of shortcut.h, read through the virtual machine: the
// library reads no environment of its own.
void read_shortcut_switch(JNIEnv* env) {
  Local<jclass> system(env, env->FindClass("java/lang/System"));
  jmethodID get_property =
      system == nullptr ? nullptr : env->GetStaticMethodID(system, "getProperty", signature::descriptor<jstring(jstring)>);
  Local<jstring> name(env, get_property == nullptr ? nullptr : env->NewStringUTF("native_library.shortcuts"));
  Local<jstring> value(env, name == nullptr ? nullptr
                                            : static_cast<jstring>(env->CallStaticObjectMethod(system, get_property, name.get())));
  // A security manager may refuse the read: the shortcuts then stay on.
  if (env->ExceptionCheck()) env->ExceptionClear();
  std::string text;
  if (value != nullptr && !read_utf(env, value, text)) env->ExceptionClear();
  detail::shortcuts.store(text != "off", std::memory_order_relaxed);
}

// Runs when this copy of the library is unloaded, which the virtual machine
// does once the class loader that loaded it is collected: every global and
// weak global reference is given back. Made during JNI_OnLoad, after every
// other static object of the library exists, so its destructor runs before
// any of theirs (at the unload, a library's static destructors run in
// reverse order of construction). A static destructor is registered with the
// library's own handle, so it runs at the unload wherever the C library's
// atexit would wait for the process to end (an old glibc's atexit, as some
// toolchains link it, does). At process exit the thread running it is not
// attached (or the virtual machine is gone), and nothing is touched.
struct ReleaseAtUnload {
  ~ReleaseAtUnload() {
    JavaVM* vm = loaded_into.load(std::memory_order_acquire);
    JNIEnv* env = nullptr;
    if (vm == nullptr || vm->GetEnv(reinterpret_cast<void**>(&env), kVersion) != JNI_OK || env == nullptr) return;
    GlobalRefHolder::release_all(env);
  }
};

}  // namespace
}  // namespace native0

// macOS needs nothing of the kind: dyld runs an image's destructors itself
// when it unmaps the image, which it never does for ours (it holds
// thread-locals), so they run at the process's exit, with the code mapped.
#if defined(__ELF__)
// A library's static destructors are registered with the C library against
// the library's own handle, and run at its unload by __cxa_finalize, which
// GCC's start files call from the library's finaliser. Zig's shared
// libraries have no such call: their destructors would wait for the process
// to exit, after the unload, and run unmapped code. Calling it here runs
// them at the unload under either toolchain; a second call finds nothing left.
extern "C" void __cxa_finalize(void* dso);
extern "C" void* __dso_handle;
__attribute__((destructor)) static void finalize_at_unload() { __cxa_finalize(&__dso_handle); }
#endif

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  using namespace native0;
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), kVersion) != JNI_OK || env == nullptr) return kVersion;
  try {
    init_core_refs(env);
    if (env->ExceptionCheck()) return kVersion;
    read_shortcut_switch(env);
    loaded_into.store(vm, std::memory_order_release);
    static ReleaseAtUnload release_at_unload;
    jclass loader = env->FindClass("native0/Loader");
    if (loader == nullptr || env->ExceptionCheck()) return kVersion;
    set_library_class(env, loader);
    const Native door{"registerNativesForClass", registerNativesForClass};
    JNINativeMethod method{const_cast<char*>(door.name), const_cast<char*>(door.descriptor), door.function};
    env->RegisterNatives(loader, &method, 1);
    env->DeleteLocalRef(loader);
  } catch (...) {
    // Nothing here allocates beyond the JNI calls; stay inside the library regardless.
  }
  return kVersion;
}
