// Test-only: watches the JNI calls made through the embedded JVM.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>
#include <jvmti.h>

#include <atomic>
#include <cstdarg>
#include <type_traits>
#include <utility>
#include <string_view>

#include "jvm.h"

namespace testing_jvm {

// Replaces the JNI function table of the whole JVM while a test runs: member
// lookups and calls made while an exception is pending are counted, and
// string creation can be made to fail with an OutOfMemoryError from a chosen
// call on.
class JniSpy {
 public:
  // Resets every counter, so each spy counts only what happens after it is built. The counters and
  // the table are static, shared by all threads and spies, so a second spy built while one lives
  // would reset them and overwrite patched_. NewStringUTF fails from the failing_call-th string
  // made on: with failing_call 3, the first two strings are made, and the third and every later
  // one throw.
  explicit JniSpy(int failing_call = 1 << 30) {
    failing_call_ = failing_call;
    strings_made_ = 0;
    calls_with_exception_pending_ = 0;
    lookups_ = 0;
    chars_copied_ = 0;
    strings_read_ = 0;
    calls_into_java_ = 0;
    field_reads_ = 0;
    identity_tests_ = 0;
    classes_found_ = 0;
    // The JNI function table is reached only through JVMTI, so a JVMTI environment is taken from
    // the same VM.
    EXPECT_EQ(vm()->GetEnv(reinterpret_cast<void**>(&jvmti_), JVMTI_VERSION_1_2), JNI_OK);
    // JVMTI hands back a copy of the table that the caller must free with Deallocate, which the
    // destructor does.
    EXPECT_EQ(jvmti_->GetJNIFunctionTable(&original_), JVMTI_ERROR_NONE);
    // Starts as a whole copy, so every entry not replaced below still reaches the JVM's own
    // function.
    patched_ = *original_;
    patched_.NewStringUTF = NewStringUTF;
    patched_.CallObjectMethod = CallObjectMethod;
    patched_.NewGlobalRef = NewGlobalRef;
    patched_.NewWeakGlobalRef = NewWeakGlobalRef;
    patched_.RegisterNatives = RegisterNatives;
    patched_.DeleteLocalRef = DeleteLocalRef;
    patched_.GetMethodID = GetMethodID;
    patched_.GetStaticMethodID = GetStaticMethodID;
    patched_.GetFieldID = GetFieldID;
    patched_.FindClass = FindClass;
    patched_.GetStaticFieldID = GetStaticFieldID;
    patched_.GetStringRegion = GetStringRegion;
    patched_.GetStringLength = GetStringLength;
    // The V forms are replaced, so calls made through the C++ JNIEnv's variadic wrappers and
    // direct V calls are counted alike. The C-style variadic CallObjectMethod goes to the
    // replacement above, which calls the original V form and is noted but not counted.
    patched_.CallIntMethodV = counted_call<&JNINativeInterface_::CallIntMethodV>;
    patched_.CallBooleanMethodV = counted_call<&JNINativeInterface_::CallBooleanMethodV>;
    patched_.CallCharMethodV = counted_call<&JNINativeInterface_::CallCharMethodV>;
    patched_.CallStaticIntMethodV = counted_call<&JNINativeInterface_::CallStaticIntMethodV>;
    patched_.CallObjectMethodV = counted_call<&JNINativeInterface_::CallObjectMethodV>;
    patched_.GetIntField = GetIntField;
    patched_.GetObjectField = GetObjectField;
    patched_.IsSameObject = IsSameObject;
    // The new table applies to every thread's JNIEnv, which is why the counters are atomic.
    EXPECT_EQ(jvmti_->SetJNIFunctionTable(&patched_), JVMTI_ERROR_NONE);
  }
  // Puts the JVM's own table back, then frees the copy. The counters keep their values until the
  // next spy is built.
  ~JniSpy() {
    jvmti_->SetJNIFunctionTable(original_);
    jvmti_->Deallocate(reinterpret_cast<unsigned char*>(original_));
  }

  static int strings_made() { return strings_made_; }
  static int calls_with_exception_pending() { return calls_with_exception_pending_; }
  // Method and field identifier lookups.
  static int lookups() { return lookups_; }
  // Characters copied out of Strings by GetStringRegion.
  static long chars_copied() { return chars_copied_; }
  // GetStringLength and GetStringRegion calls: questions asked of a String.
  static int strings_read() { return strings_read_; }
  // Calls into Java that give an object, an int, a boolean or a char.
  static int calls_into_java() { return calls_into_java_; }
  // Instance fields read, of int or object type.
  static int field_reads() { return field_reads_; }
  // IsSameObject calls.
  static int identity_tests() { return identity_tests_; }
  // FindClass calls.
  static int classes_found() { return classes_found_; }
  // The next look-up of a field of this name fails with an OutOfMemoryError.
  static void fail_next_lookup_of_field(const char* name) { failing_field_ = name; }

 private:
  // Only counts. The pending exception is neither read nor cleared, so the caller's own checks
  // still see it.
  static void note(JNIEnv* env) {
    if (original_->ExceptionCheck(env)) ++calls_with_exception_pending_;
  }
  // The OutOfMemoryError is raised through original_, so the spy's own FindClass is bypassed and
  // classes_found_ does not grow. Failing attempts still count in strings_made_.
  static jstring JNICALL NewStringUTF(JNIEnv* env, const char* text) {
    note(env);
    if (++strings_made_ >= failing_call_) {
      jclass oom = original_->FindClass(env, "java/lang/OutOfMemoryError");
      original_->ThrowNew(env, oom, "Java heap space");
      original_->DeleteLocalRef(env, oom);
      return nullptr;
    }
    return original_->NewStringUTF(env, text);
  }
  static jobject JNICALL CallObjectMethod(JNIEnv* env, jobject object, jmethodID method, ...) {
    note(env);
    va_list args;
    va_start(args, method);
    jobject result = original_->CallObjectMethodV(env, object, method, args);
    va_end(args);
    return result;
  }
  // The C++ JNIEnv's variadic calls go through the va_list ones: each is
  // counted, then made.
  template <class>
  struct Call;
  // Matches the type of a V-form table entry and deduces its result and receiver. For
  // CallStaticIntMethodV, R is jint and Target is jclass, and for CallBooleanMethodV they are
  // jboolean and jobject.
  template <class R, class Target>
  struct Call<R(JNICALL*)(JNIEnv*, Target, jmethodID, va_list)> {
    template <auto Original>
    static R JNICALL counted(JNIEnv* env, Target target, jmethodID method, va_list args) {
      note(env);
      ++calls_into_java_;
      return (original_->*Original)(env, target, method, args);
    }
  };
  // Takes a pointer to a table member, reads that member's function-pointer type through decltype,
  // and picks the matching counted function, which calls the same member of original_.
  // remove_cvref_t strips the reference that member access on an lvalue gives.
  template <auto Original>
  static constexpr auto counted_call =
      &Call<std::remove_cvref_t<decltype(std::declval<JNINativeInterface_&>().*Original)>>::template counted<Original>;
  // Int and object field reads both add to field_reads_. Static field reads are not replaced and
  // so are not counted.
  static jint JNICALL GetIntField(JNIEnv* env, jobject object, jfieldID field) {
    note(env);
    ++field_reads_;
    return original_->GetIntField(env, object, field);
  }
  static jboolean JNICALL IsSameObject(JNIEnv* env, jobject first, jobject second) {
    note(env);
    ++identity_tests_;
    return original_->IsSameObject(env, first, second);
  }
  static jobject JNICALL GetObjectField(JNIEnv* env, jobject object, jfieldID field) {
    note(env);
    ++field_reads_;
    return original_->GetObjectField(env, object, field);
  }
  static jobject JNICALL NewGlobalRef(JNIEnv* env, jobject object) {
    note(env);
    return original_->NewGlobalRef(env, object);
  }
  static jweak JNICALL NewWeakGlobalRef(JNIEnv* env, jobject object) {
    note(env);
    return original_->NewWeakGlobalRef(env, object);
  }
  // Noted for a pending exception, but not counted.
  static jint JNICALL RegisterNatives(JNIEnv* env, jclass clazz, const JNINativeMethod* methods, jint count) {
    note(env);
    return original_->RegisterNatives(env, clazz, methods, count);
  }
  // Lookups are counted but not noted, so a lookup made with an exception pending does not show in
  // calls_with_exception_pending.
  static jclass JNICALL FindClass(JNIEnv* env, const char* name) {
    ++classes_found_;
    return original_->FindClass(env, name);
  }
  static jmethodID JNICALL GetMethodID(JNIEnv* env, jclass clazz, const char* name, const char* sig) {
    ++lookups_;
    return original_->GetMethodID(env, clazz, name, sig);
  }
  static jmethodID JNICALL GetStaticMethodID(JNIEnv* env, jclass clazz, const char* name, const char* sig) {
    ++lookups_;
    return original_->GetStaticMethodID(env, clazz, name, sig);
  }
  // Names are compared by their characters, not by pointer. The name is cleared before throwing,
  // so only one lookup fails, and a later lookup of the same field succeeds.
  static jfieldID JNICALL GetFieldID(JNIEnv* env, jclass clazz, const char* name, const char* sig) {
    ++lookups_;
    if (failing_field_ != nullptr && std::string_view(failing_field_) == name) {
      failing_field_ = nullptr;
      jclass oom = original_->FindClass(env, "java/lang/OutOfMemoryError");
      original_->ThrowNew(env, oom, "Java heap space");
      original_->DeleteLocalRef(env, oom);
      return nullptr;
    }
    return original_->GetFieldID(env, clazz, name, sig);
  }
  static jfieldID JNICALL GetStaticFieldID(JNIEnv* env, jclass clazz, const char* name, const char* sig) {
    ++lookups_;
    return original_->GetStaticFieldID(env, clazz, name, sig);
  }
  // Each length or region request counts as one read of a String, whatever its size.
  static jsize JNICALL GetStringLength(JNIEnv* env, jstring string) {
    note(env);
    ++strings_read_;
    return original_->GetStringLength(env, string);
  }
  // Adds the length asked for, so a region of 7 characters adds 7 to chars_copied_.
  static void JNICALL GetStringRegion(JNIEnv* env, jstring string, jsize start, jsize length, jchar* buffer) {
    note(env);
    chars_copied_ += length;
    ++strings_read_;
    original_->GetStringRegion(env, string, start, length, buffer);
  }
  static void JNICALL DeleteLocalRef(JNIEnv* env, jobject object) {
    // Allowed with an exception pending, so not counted.
    original_->DeleteLocalRef(env, object);
  }

  jvmtiEnv* jvmti_ = nullptr;
  // Static, because the replacement entries are plain functions that receive no spy object.
  static inline jniNativeInterface* original_ = nullptr;
  static inline jniNativeInterface patched_{};
  static inline int failing_call_ = 0;
  static inline const char* failing_field_ = nullptr;
  // Atomic, because threads attached to the VM can call through the patched table at once, as the
  // racing threads in the test do.
  static inline std::atomic<int> strings_made_{0};
  static inline std::atomic<int> calls_with_exception_pending_{0};
  static inline std::atomic<int> lookups_{0};
  static inline std::atomic<long> chars_copied_{0};
  static inline std::atomic<int> strings_read_{0};
  static inline std::atomic<int> calls_into_java_{0};
  static inline std::atomic<int> field_reads_{0};
  static inline std::atomic<int> identity_tests_{0};
  static inline std::atomic<int> classes_found_{0};
};

}  // namespace testing_jvm
