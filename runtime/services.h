// The few JNI services that every registrar and native body shares.
#pragma once

#include <jni.h>

#include <string>

namespace native0 {

// Looks up the platform classes and methods the services need. Leaves the
// virtual machine's exception pending when one is missing.
void init_core_refs(JNIEnv* env);

// ClassLoader.loadClass(name), or Class.forName(name, false, null) when the
// loader is null (the bootstrap loader); a null answer or any failure becomes a pending
// NoClassDefFoundError carrying the loader's exception as its cause.
jclass resolve_class(JNIEnv* env, jobject loader, jstring name);

// The class whose defining loader resolves every name the bodies use:
// native0.Loader, whose loader defines every translated class. Kept weakly,
// so that the loader can be collected.
void set_library_class(JNIEnv* env, jclass clazz);
// Sets loader to a new local reference to that loader, or to null for the
// bootstrap loader; false with an exception pending when there is none.
bool library_loader(JNIEnv* env, jobject& loader);

// Class.getName(), e.g. "int" or "[Ljava.lang.String;".
jstring class_name(JNIEnv* env, jclass clazz);
jobject loader_of_class(JNIEnv* env, jclass clazz);
jstring intern_jstring(JNIEnv* env, jstring string);

// The exceptions the library raises of its own making. Their classes are
// held from the load on, so that raising one looks nothing up, not even
// where memory has run out.
enum class Thrown : int {
  NullPointerException, ClassCastException, NegativeArraySizeException, IllegalStateException,
  IndexOutOfBoundsException, IllegalArgumentException, NoClassDefFoundError, ClassCircularityError,
  OutOfMemoryError, Error
};
// Throws a new exception of that class with the message as it stands: how
// the library raises every Java exception of its own making.
void throw_new(JNIEnv* env, Thrown exception_class, const char* message);

// The characters of a String as modified UTF-8, for the names and settings
// the load path reads (a body reads through StringChars): false, with an
// exception pending, where the virtual machine could not give them.
bool read_utf(JNIEnv* env, jstring string, std::string& text);

// A global reference to ref (not null). A virtual machine that refuses one
// has run out of memory: an OutOfMemoryError is raised and JavaPending thrown.
jobject new_global_ref(JNIEnv* env, jobject ref);
template <class T>
T new_global_ref(JNIEnv* env, T ref) {
  return static_cast<T>(new_global_ref(env, static_cast<jobject>(ref)));
}

// The message of a failure reported at a Java line: "\"text\" on line".
std::string message_at_line(const char* text, jint line);

}  // namespace native0
