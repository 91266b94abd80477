// The class registrar of each translated class, by class number.
#pragma once

#include <jni.h>

namespace native0 {

using ClassRegistrar = void (*)(JNIEnv* env, jclass clazz);

void register_HelloWorldClient(JNIEnv* env, jclass clazz);              // 0
void register_DomainValidator_1(JNIEnv* env, jclass clazz);             // 1
void register_DomainValidator_ArrayType(JNIEnv* env, jclass clazz);     // 2
void register_DomainValidator_IDNBUGHOLDER(JNIEnv* env, jclass clazz);  // 3
void register_DomainValidator_LazyHolder(JNIEnv* env, jclass clazz);    // 4
void register_DomainValidator(JNIEnv* env, jclass clazz);               // 5
void register_InetAddressValidator(JNIEnv* env, jclass clazz);          // 6
void register_RegexValidator(JNIEnv* env, jclass clazz);                // 7
void register_UrlValidator(JNIEnv* env, jclass clazz);                  // 8

}  // namespace native0
