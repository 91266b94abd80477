/*
 * Starts one JVM for the whole test program as a gtest global environment, with the support
 * classes on its class path and JNI checking on, and prepares the runtime's core references before
 * any test runs. Tests then reach it through vm() and env(). env() attaches the calling thread if
 * it is not yet attached. The remaining helpers wrap common JNI steps: turning exceptions and
 * Strings into C++ values, finding classes through the system class loader, making instances, and
 * watching an object through a WeakReference until garbage collection clears it.
 */
#include "jvm.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>

#include "runtime/services.h"

namespace testing_jvm {
namespace {

// Set once by JvmEnvironment::SetUp, before any test. vm() and env() only read it.
JavaVM* the_vm = nullptr;

class JvmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The class path comes from the SUPPORT_CLASSES macro, a string the build supplies.
    std::string class_path = std::string("-Djava.class.path=") + SUPPORT_CLASSES;
    JavaVMOption options[] = {{const_cast<char*>(class_path.c_str()), nullptr},
                              {const_cast<char*>("-Xcheck:jni"), nullptr}};
    // With ignoreUnrecognized false, an option the JVM does not know makes creation fail, and that
    // failure aborts the program.
    JavaVMInitArgs args{JNI_VERSION_1_8, 2, options, JNI_FALSE};
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&the_vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
      std::fprintf(stderr, "cannot create the JVM\n");
      std::abort();
    }
    // A failure here describes the exception and then aborts, since no test could run without
    // these references.
    native0::init_core_refs(env);
    if (env->ExceptionCheck()) {
      env->ExceptionDescribe();
      std::abort();
    }
  }
};

// Registered during static initialisation, so gtest runs SetUp before the first test. gtest owns
// the environment.
const auto* registered = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

}  // namespace

JavaVM* vm() { return the_vm; }

// A thread that is not yet attached is attached here. The threads in the race test detach
// themselves before they end.
JNIEnv* env() {
  JNIEnv* env = nullptr;
  if (the_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) == JNI_EDETACHED)
    the_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
  return env;
}

// Gives the pending throwable as a local reference and clears it so later JNI calls are allowed.
// It is null when nothing is pending.
jthrowable take_exception(JNIEnv* env) {
  jthrowable pending = env->ExceptionOccurred();
  env->ExceptionClear();
  return pending;
}

// A null String gives the text "<null>" rather than failing.
std::string to_string(JNIEnv* env, jstring string) {
  if (string == nullptr) return "<null>";
  const char* chars = env->GetStringUTFChars(string, nullptr);
  std::string result(chars);
  env->ReleaseStringUTFChars(string, chars);
  return result;
}

namespace {
// receiver.method() for a method of class_name returning a String.
std::string call_string_method(JNIEnv* env, jobject receiver, const char* class_name, const char* method) {
  jclass clazz = env->FindClass(class_name);
  jmethodID id = env->GetMethodID(clazz, method, "()Ljava/lang/String;");
  auto text = static_cast<jstring>(env->CallObjectMethod(receiver, id));
  env->ExceptionCheck();
  std::string result = to_string(env, text);
  env->DeleteLocalRef(text);
  env->DeleteLocalRef(clazz);
  return result;
}
}  // namespace

std::string class_name(JNIEnv* env, jobject object) {
  jclass clazz = env->GetObjectClass(object);
  std::string result = call_string_method(env, clazz, "java/lang/Class", "getName");
  env->DeleteLocalRef(clazz);
  return result;
}

std::string message(JNIEnv* env, jthrowable throwable) {
  return call_string_method(env, throwable, "java/lang/Throwable", "getMessage");
}

// Names are in binary form with dots, as in "java.util.regex.Pattern", and are resolved through
// the system class loader by the runtime's own resolve_class.
jclass find(JNIEnv* env, const char* name) {
  jclass loader_class = env->FindClass("java/lang/ClassLoader");
  jmethodID system_loader =
      env->GetStaticMethodID(loader_class, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
  jobject loader = env->CallStaticObjectMethod(loader_class, system_loader);
  env->ExceptionCheck();
  jstring binary_name = env->NewStringUTF(name);
  jclass found = native0::resolve_class(env, loader, binary_name);
  env->DeleteLocalRef(binary_name);
  env->DeleteLocalRef(loader);
  env->DeleteLocalRef(loader_class);
  return found;
}

jobject new_instance(JNIEnv* env, const char* class_name, const char* descriptor, ...) {
  jclass clazz = find(env, class_name);
  jmethodID constructor = env->GetMethodID(clazz, "<init>", descriptor);
  va_list args;
  va_start(args, descriptor);
  jobject object = env->NewObjectV(clazz, constructor, args);
  va_end(args);
  env->ExceptionCheck();
  env->DeleteLocalRef(clazz);
  return object;
}

void collect_garbage(JNIEnv* env) {
  jclass system = env->FindClass("java/lang/System");
  jmethodID gc = env->GetStaticMethodID(system, "gc", "()V");
  env->CallStaticVoidMethod(system, gc);
  env->ExceptionCheck();
  env->DeleteLocalRef(system);
}

// The WeakReference is held through a global reference, so it outlives local frames. collected()
// deletes that reference.
jobject watch(JNIEnv* env, jobject object) {
  jobject local = new_instance(env, "java.lang.ref.WeakReference", "(Ljava/lang/Object;)V", object);
  jobject watcher = env->NewGlobalRef(local);
  env->DeleteLocalRef(local);
  return watcher;
}

// Runs up to 50 rounds of System.gc, stopping at the first round in which get() returns null. If
// the referent is cleared at the third round, the result is true after three collections. An
// exception during get() ends the loop. The watcher is deleted in every case, so each watcher is
// used once.
bool collected(JNIEnv* env, jobject watcher) {
  jclass reference = env->FindClass("java/lang/ref/Reference");
  jmethodID get = env->GetMethodID(reference, "get", "()Ljava/lang/Object;");
  bool cleared = false;
  for (int i = 0; i < 50 && !cleared; ++i) {
    collect_garbage(env);
    jobject referent = env->CallObjectMethod(watcher, get);
    if (env->ExceptionCheck()) break;
    cleared = referent == nullptr;
    env->DeleteLocalRef(referent);
  }
  env->DeleteLocalRef(reference);
  env->DeleteGlobalRef(watcher);
  return cleared;
}

// Finds CountingLoader through the system class loader and hands it to the runtime as its library
// class.
void resolve_through_application_loader(JNIEnv* env) {
  jclass support = find(env, "CountingLoader");
  native0::set_library_class(env, support);
  env->DeleteLocalRef(support);
}

}  // namespace testing_jvm
