// DomainValidator$ArrayType: the enumeration of the arrays that the override
// administration of DomainValidator can name. Its values, valueOf and static
// initialiser are native; the build rewrites the class file javac makes so
// (java/tools/NativeEnum.java).
#include "routines/validators.h"
#include "runtime/body.h"
#include "runtime/jdk.h"

namespace native0::domain_validator_array_type {

namespace {
using namespace jdk;
using namespace validators;
TranslatedClass& klass = translated::ArrayType;

// ---- interned literals ----------------------------------------------------
constexpr jint kConstantCount = 10;
// The constants' names, in ordinal order.
Literal constant_names[kConstantCount] = {
    {klass, "GENERIC_PLUS"},       {klass, "GENERIC_MINUS"},     {klass, "COUNTRY_CODE_PLUS"},
    {klass, "COUNTRY_CODE_MINUS"}, {klass, "GENERIC_RO"},        {klass, "COUNTRY_CODE_RO"},
    {klass, "INFRASTRUCTURE_RO"},  {klass, "LOCAL_RO"},          {klass, "LOCAL_PLUS"},
    {klass, "LOCAL_MINUS"},
};

// The constants, in ordinal order.
StaticField<jarraytype>* const constants[kConstantCount] = {
    &ArrayType_GENERIC_PLUS,       &ArrayType_GENERIC_MINUS,       &ArrayType_COUNTRY_CODE_PLUS,
    &ArrayType_COUNTRY_CODE_MINUS, &ArrayType_GENERIC_RO,          &ArrayType_COUNTRY_CODE_RO,
    &ArrayType_INFRASTRUCTURE_RO,  &ArrayType_LOCAL_RO,            &ArrayType_LOCAL_PLUS,
    &ArrayType_LOCAL_MINUS,
};

// The source line of each constant's declaration, by ordinal.
constexpr jint kConstantLines[kConstantCount] = {2047, 2049, 2051, 2053, 2055, 2057, 2059, 2061, 2066, 2071};

// ---- bodies ---------------------------------------------------------------

// public static ArrayType[] values() {
//   return (ArrayType[]) $VALUES.clone();   // 2045
// }
ObjectArray<jarraytype> JNICALL values(JNIEnv* env, jclass clazz) {
  return native_body<ObjectArray<jarraytype>>(env, [&](BodyContext& f) {
    Local<jobjectArray> all = f.get(ArrayType_VALUES);
    Local<jobject> copy = f.at(2045).call(all, ArrayTypeArray_clone);
    return f.at(2045).cast<jobjectArray>(std::move(copy), ArrayTypeArray);
  });
}

// public static ArrayType valueOf(String name) {
//   return (ArrayType) Enum.valueOf(ArrayType.class, name);   // 2045
// }
jarraytype JNICALL valueOf(JNIEnv* env, jclass clazz, jstring name) {
  return native_body<jarraytype>(env, [&](BodyContext& f) {
    Local<jclass> type = f.new_local(ArrayType);
    Local<jenum> constant = f.at(2045).call(Enum_valueOf, type, name);
    return f.at(2045).cast<jarraytype>(std::move(constant), ArrayType);
  });
}

// static {
//   GENERIC_PLUS = new ArrayType("GENERIC_PLUS", 0);               // 2047
//   GENERIC_MINUS = new ArrayType("GENERIC_MINUS", 1);             // 2049
//   COUNTRY_CODE_PLUS = new ArrayType("COUNTRY_CODE_PLUS", 2);     // 2051
//   COUNTRY_CODE_MINUS = new ArrayType("COUNTRY_CODE_MINUS", 3);   // 2053
//   GENERIC_RO = new ArrayType("GENERIC_RO", 4);                   // 2055
//   COUNTRY_CODE_RO = new ArrayType("COUNTRY_CODE_RO", 5);         // 2057
//   INFRASTRUCTURE_RO = new ArrayType("INFRASTRUCTURE_RO", 6);     // 2059
//   LOCAL_RO = new ArrayType("LOCAL_RO", 7);                       // 2061
//   LOCAL_PLUS = new ArrayType("LOCAL_PLUS", 8);                   // 2066
//   LOCAL_MINUS = new ArrayType("LOCAL_MINUS", 9);                 // 2071
//   $VALUES = new ArrayType[] {GENERIC_PLUS, ..., LOCAL_MINUS};    // 2045
// }
void JNICALL native0_special_clinit3(JNIEnv* env, jclass clazz) {
  static_initialiser(env, klass, [&](BodyContext& f) {
    for (jint ordinal = 0; ordinal < kConstantCount; ++ordinal) {
      Local<jarraytype> constant =
          f.at(kConstantLines[ordinal]).construct(ArrayType_init, constant_names[ordinal], ordinal);
      f.set(*constants[ordinal], constant);
    }
    Local<jobjectArray> all = f.at(2045).new_object_array(ArrayType, kConstantCount);
    for (jint ordinal = 0; ordinal < kConstantCount; ++ordinal)
      f.at(2045).aastore(all, ordinal, f.get(*constants[ordinal]));
    f.set(ArrayType_VALUES, all);
  });
}

const Native kNatives[] = {
    {"values", values},
    {"valueOf", valueOf},
    {"native0_special_clinit3", native0_special_clinit3},
};

NativesTable natives(klass, kNatives);

}  // namespace

}  // namespace native0::domain_validator_array_type
