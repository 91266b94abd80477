// The library's door: JNI_OnLoad and registerNativesForClass.
#include <jni.h>

#include <array>
#include <atomic>
#include <string>

#include "registrars.h"
#include "services.h"

namespace native0 {
namespace {

constexpr jint kVersion = JNI_VERSION_1_8;
constexpr std::size_t kClassCount = 9;

std::array<std::atomic<ClassRegistrar>, kClassCount> registration_table{};

void JNICALL registerNativesForClass(JNIEnv* env, jclass /*loader*/, jint class_number, jclass clazz) {
  if (class_number < 0 || static_cast<std::size_t>(class_number) >= kClassCount) {
    jclass iae = env->FindClass("java/lang/IllegalArgumentException");
    if (iae == nullptr) return;
    const std::string message = "no translated class has the number " + std::to_string(class_number);
    env->ThrowNew(iae, message.c_str());
    env->DeleteLocalRef(iae);
    return;
  }
  ClassRegistrar registrar = registration_table[class_number].load(std::memory_order_acquire);
  if (registrar != nullptr) registrar(env, clazz);
}

}  // namespace
}  // namespace native0

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  using namespace native0;
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), kVersion) != JNI_OK || env == nullptr) return kVersion;
  try {
    init_core_refs(env);
    if (env->ExceptionCheck()) return kVersion;
    const ClassRegistrar registrars[kClassCount] = {
        register_HelloWorldClient,         register_DomainValidator_1,       register_DomainValidator_ArrayType,
        register_DomainValidator_IDNBUGHOLDER, register_DomainValidator_LazyHolder, register_DomainValidator,
        register_InetAddressValidator,     register_RegexValidator,          register_UrlValidator,
    };
    for (std::size_t i = 0; i < kClassCount; ++i) registration_table[i].store(registrars[i], std::memory_order_release);
    if (env->ExceptionCheck()) return kVersion;
    jclass loader = env->FindClass("native0/Loader");
    if (loader == nullptr || env->ExceptionCheck()) return kVersion;
    JNINativeMethod method{const_cast<char*>("registerNativesForClass"), const_cast<char*>("(ILjava/lang/Class;)V"),
                           reinterpret_cast<void*>(registerNativesForClass)};
    env->RegisterNatives(loader, &method, 1);
    env->DeleteLocalRef(loader);
  } catch (...) {
    // Nothing here allocates beyond the JNI calls; stay inside the library regardless.
  }
  return kVersion;
}
