#include <gtest/gtest.h>
#include <jvmti.h>

#include <atomic>
#include <cstdarg>

#include "jvm.h"
#include "runtime/translated_class.h"

using namespace testing_jvm;
using native0::TranslatedClass;

namespace {

// Replaces the JNI function table of the whole JVM while a test runs: string
// creation fails with an OutOfMemoryError from a chosen call on, and every
// call made while an exception is pending is counted.
class HeapExhaustion {
 public:
  explicit HeapExhaustion(int failing_call) {
    failing_call_ = failing_call;
    strings_made_ = 0;
    calls_with_exception_pending_ = 0;
    EXPECT_EQ(vm()->GetEnv(reinterpret_cast<void**>(&jvmti_), JVMTI_VERSION_1_2), JNI_OK);
    EXPECT_EQ(jvmti_->GetJNIFunctionTable(&original_), JVMTI_ERROR_NONE);
    patched_ = *original_;
    patched_.NewStringUTF = NewStringUTF;
    patched_.CallObjectMethod = CallObjectMethod;
    patched_.NewGlobalRef = NewGlobalRef;
    patched_.NewWeakGlobalRef = NewWeakGlobalRef;
    patched_.RegisterNatives = RegisterNatives;
    patched_.DeleteLocalRef = DeleteLocalRef;
    EXPECT_EQ(jvmti_->SetJNIFunctionTable(&patched_), JVMTI_ERROR_NONE);
  }
  ~HeapExhaustion() {
    jvmti_->SetJNIFunctionTable(original_);
    jvmti_->Deallocate(reinterpret_cast<unsigned char*>(original_));
  }

  static int strings_made() { return strings_made_; }
  static int calls_with_exception_pending() { return calls_with_exception_pending_; }

 private:
  static void note(JNIEnv* env) {
    if (original_->ExceptionCheck(env)) ++calls_with_exception_pending_;
  }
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
  static jobject JNICALL NewGlobalRef(JNIEnv* env, jobject object) {
    note(env);
    return original_->NewGlobalRef(env, object);
  }
  static jweak JNICALL NewWeakGlobalRef(JNIEnv* env, jobject object) {
    note(env);
    return original_->NewWeakGlobalRef(env, object);
  }
  static jint JNICALL RegisterNatives(JNIEnv* env, jclass clazz, const JNINativeMethod* methods, jint count) {
    note(env);
    return original_->RegisterNatives(env, clazz, methods, count);
  }
  static void JNICALL DeleteLocalRef(JNIEnv* env, jobject object) {
    // Allowed with an exception pending, so not counted.
    original_->DeleteLocalRef(env, object);
  }

  jvmtiEnv* jvmti_ = nullptr;
  static inline jniNativeInterface* original_ = nullptr;
  static inline jniNativeInterface patched_{};
  static inline int failing_call_ = 0;
  static inline std::atomic<int> strings_made_{0};
  static inline std::atomic<int> calls_with_exception_pending_{0};
};

constexpr std::array<const char*, 5> kLiterals = {"zero", "one", "two", "three", "four"};
constexpr std::array<int, 5> kOrder = {4, 3, 2, 1, 0};

TEST(Registration, StopsAtTheFirstFailureAndReportsIt) {
  static TranslatedClass klass("PressureTests", kLiterals, kOrder);
  JNIEnv* e = env();
  jclass own = find(e, "CountingLoader");
  std::string report;
  {
    HeapExhaustion exhausted(3);
    testing::internal::CaptureStderr();
    klass.register_natives(e, own, {});
    report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(HeapExhaustion::strings_made(), 3);
    EXPECT_EQ(HeapExhaustion::calls_with_exception_pending(), 0);
  }
  EXPECT_FALSE(e->ExceptionCheck());
  EXPECT_EQ(report.rfind("Exception occured while registering native_jvm for PressureTests\n", 0), 0u) << report;
  EXPECT_NE(report.find("java.lang.OutOfMemoryError: Java heap space"), std::string::npos) << report;
  // Interned in creation order until the failure: slots 4 and 3.
  EXPECT_NE(klass.literal(4), nullptr);
  EXPECT_NE(klass.literal(3), nullptr);
  EXPECT_EQ(klass.literal(2), nullptr);
  EXPECT_EQ(klass.literal(0), nullptr);

  // A later registration interns only what is missing.
  jstring first = klass.literal(4);
  {
    HeapExhaustion healthy(1000);
    klass.register_natives(e, own, {});
    EXPECT_EQ(HeapExhaustion::strings_made(), 3);
  }
  EXPECT_EQ(klass.literal(4), first);
  for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(to_string(e, klass.literal(slot)), kLiterals[slot]);
  e->DeleteLocalRef(own);
}

}  // namespace
