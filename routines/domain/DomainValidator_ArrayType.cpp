// DomainValidator$ArrayType: the enumeration of the arrays that the override
// administration of DomainValidator can name. Its values, valueOf and static
// initialiser are native; the build rewrites the class file javac makes so
// (java/tools/NativeEnum.java).
#include "runtime/body.h"
#include "runtime/registrars.h"

namespace native0 {
namespace {

// ---- interned literals ----------------------------------------------------
enum Literal : int {
  ArrayType_name = 0,
  Enum_name = 1,
  // The constants' names, in ordinal order.
  GENERIC_PLUS = 2,
  GENERIC_MINUS,
  COUNTRY_CODE_PLUS,
  COUNTRY_CODE_MINUS,
  GENERIC_RO,
  COUNTRY_CODE_RO,
  INFRASTRUCTURE_RO,
  LOCAL_RO,
  LOCAL_PLUS,
  LOCAL_MINUS,
};
constexpr std::array<const char*, 12> kLiterals = {
    "org.vornix.kelvari.validator.routines.DomainValidator$ArrayType",
    "java.lang.Enum",
    "GENERIC_PLUS",
    "GENERIC_MINUS",
    "COUNTRY_CODE_PLUS",
    "COUNTRY_CODE_MINUS",
    "GENERIC_RO",
    "COUNTRY_CODE_RO",
    "INFRASTRUCTURE_RO",
    "LOCAL_RO",
    "LOCAL_PLUS",
    "LOCAL_MINUS",
};
constexpr std::array<int, 12> kCreationOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr jint kConstantCount = 10;

TranslatedClass klass("org.vornix.kelvari.validator.routines.DomainValidator$ArrayType", kLiterals, kCreationOrder);

// ---- class ref caches -----------------------------------------------------
ClassRef ArrayType(klass, ArrayType_name);
ClassRef Enum(klass, Enum_name);
ClassRef ArrayTypeArray("[Lorg/vornix/kelvari/validator/routines/DomainValidator$ArrayType;");

// ---- member-ID caches -----------------------------------------------------
#define ARRAY_TYPE "Lorg/vornix/kelvari/validator/routines/DomainValidator$ArrayType;"
Constructor ArrayType_init(ArrayType, "(Ljava/lang/String;I)V");
StaticField<jobject> constants[kConstantCount] = {
    {ArrayType, "GENERIC_PLUS", ARRAY_TYPE},      {ArrayType, "GENERIC_MINUS", ARRAY_TYPE},
    {ArrayType, "COUNTRY_CODE_PLUS", ARRAY_TYPE}, {ArrayType, "COUNTRY_CODE_MINUS", ARRAY_TYPE},
    {ArrayType, "GENERIC_RO", ARRAY_TYPE},        {ArrayType, "COUNTRY_CODE_RO", ARRAY_TYPE},
    {ArrayType, "INFRASTRUCTURE_RO", ARRAY_TYPE}, {ArrayType, "LOCAL_RO", ARRAY_TYPE},
    {ArrayType, "LOCAL_PLUS", ARRAY_TYPE},        {ArrayType, "LOCAL_MINUS", ARRAY_TYPE},
};
StaticField<jobjectArray> VALUES(ArrayType, "$VALUES", "[" ARRAY_TYPE);
Method<jobject> ArrayTypeArray_clone(ArrayTypeArray, "clone", "()Ljava/lang/Object;");
StaticMethod<jobject> Enum_valueOf(Enum, "valueOf", "(Ljava/lang/Class;Ljava/lang/String;)Ljava/lang/Enum;");
#undef ARRAY_TYPE

// The source line of each constant's declaration, by ordinal.
constexpr jint kConstantLines[kConstantCount] = {2047, 2049, 2051, 2053, 2055, 2057, 2059, 2061, 2066, 2071};

// ---- bodies ---------------------------------------------------------------

// public static ArrayType[] values() {
//   return (ArrayType[]) $VALUES.clone();
// }
jobjectArray JNICALL values(JNIEnv* env, jclass clazz) {
  return static_body<jobjectArray>(env, clazz, {}, [&](Frame& f) {
    jobjectArray all = f.get(VALUES);
    jobject copy = f.at(2045).call(all, ArrayTypeArray_clone);
    return f.at(2045).cast<jobjectArray>(copy, ArrayTypeArray);
  });
}

// public static ArrayType valueOf(String name) {
//   return (ArrayType) Enum.valueOf(ArrayType.class, name);
// }
jobject JNICALL valueOf(JNIEnv* env, jclass clazz, jstring name) {
  return static_body<jobject>(env, clazz, {name}, [&](Frame& f) {
    jclass type = f.track(f.pin(ArrayType));
    jobject constant = f.call(Enum_valueOf, type, name);
    return f.at(2045).cast(constant, ArrayType);
  });
}

// static {
//   GENERIC_PLUS = new ArrayType("GENERIC_PLUS", 0);        // 2047
//   ...                                                     // one line each
//   LOCAL_MINUS = new ArrayType("LOCAL_MINUS", 9);          // 2071
//   $VALUES = new ArrayType[] {GENERIC_PLUS, ..., LOCAL_MINUS};   // 2045
// }
void JNICALL native0_special_clinit3(JNIEnv* env, jclass clazz) {
  static_initialiser(env, klass, [&](Frame& f) {
    for (jint ordinal = 0; ordinal < kConstantCount; ++ordinal) {
      jobject constant =
          f.at(kConstantLines[ordinal]).construct(ArrayType_init, klass.literal(GENERIC_PLUS + ordinal), ordinal);
      f.set(constants[ordinal], constant);
    }
    jobjectArray all = f.at(2045).new_object_array(ArrayType, kConstantCount);
    for (jint ordinal = 0; ordinal < kConstantCount; ++ordinal)
      f.at(2045).aastore(all, ordinal, f.get(constants[ordinal]));
    f.set(VALUES, all);
  });
}

const Native kNatives[] = {
    {"values", "()[Lorg/vornix/kelvari/validator/routines/DomainValidator$ArrayType;", values},
    {"valueOf", "(Ljava/lang/String;)Lorg/vornix/kelvari/validator/routines/DomainValidator$ArrayType;", valueOf},
    {"native0_special_clinit3", "()V", native0_special_clinit3},
};

}  // namespace

const ClassEntry DomainValidator_ArrayType_entry{klass, kNatives};

}  // namespace native0
