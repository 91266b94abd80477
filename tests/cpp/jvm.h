// One embedded JVM for the whole test binary, started under -Xcheck:jni.
#pragma once

#include <jni.h>

#include <string>

namespace testing_jvm {

JavaVM* vm();
JNIEnv* env();  // of the calling thread, attached on first use

// The pending exception, taken and cleared; null if none.
jthrowable take_exception(JNIEnv* env);
std::string class_name(JNIEnv* env, jobject object);
std::string message(JNIEnv* env, jthrowable throwable);
std::string to_string(JNIEnv* env, jstring string);
jclass find(JNIEnv* env, const char* name);  // through the application class loader
jobject new_instance(JNIEnv* env, const char* class_name, const char* descriptor, ...);
void collect_garbage(JNIEnv* env);
// Makes the runtime resolve class names through the application class
// loader, as it does through the library's loader in a real JVM.
void resolve_through_application_loader(JNIEnv* env);
// A global WeakReference to the object, for collected().
jobject watch(JNIEnv* env, jobject object);
// Collects until the watched object is gone (at most 50 times); frees the watcher.
bool collected(JNIEnv* env, jobject watcher);

}  // namespace testing_jvm
