// DomainValidator$1: the switch map that turns a DomainValidator$ArrayType
// constant into the case number the override administration switches on.
#include "runtime/body.h"
#include "runtime/registrars.h"

namespace native0 {
namespace {

// ---- interned literals ----------------------------------------------------
enum Literal : int {
  NoSuchFieldError_name = 0,
  SwitchMapHolder_name = 1,
  ArrayType_name = 2,
};
constexpr std::array<const char*, 3> kLiterals = {
    "java.lang.NoSuchFieldError",
    "org.vornix.kelvari.validator.routines.DomainValidator$1",
    "org.vornix.kelvari.validator.routines.DomainValidator$ArrayType",
};
constexpr std::array<int, 3> kCreationOrder = {0, 1, 2};

TranslatedClass klass("org.vornix.kelvari.validator.routines.DomainValidator$1", kLiterals, kCreationOrder);

// ---- class ref caches -----------------------------------------------------
ClassRef NoSuchFieldError(klass, NoSuchFieldError_name);
ClassRef SwitchMapHolder(klass, SwitchMapHolder_name);
ClassRef ArrayType(klass, ArrayType_name);

// ---- member-ID caches -----------------------------------------------------
#define ARRAY_TYPE "Lorg/vornix/kelvari/validator/routines/DomainValidator$ArrayType;"
StaticField<jintArray> SwitchMap(SwitchMapHolder, "$SwitchMap$org$vornix$kelvari$validator$routines$DomainValidator$ArrayType",
                                 "[I");
StaticMethod<jobjectArray> ArrayType_values(ArrayType, "values", "()[" ARRAY_TYPE);
Method<jint> ArrayType_ordinal(ArrayType, "ordinal", "()I");

// The constants in the order of their case numbers 1 to 10.
StaticField<jobject> cases[] = {
    {ArrayType, "COUNTRY_CODE_MINUS", ARRAY_TYPE}, {ArrayType, "COUNTRY_CODE_PLUS", ARRAY_TYPE},
    {ArrayType, "GENERIC_MINUS", ARRAY_TYPE},      {ArrayType, "GENERIC_PLUS", ARRAY_TYPE},
    {ArrayType, "LOCAL_MINUS", ARRAY_TYPE},        {ArrayType, "LOCAL_PLUS", ARRAY_TYPE},
    {ArrayType, "COUNTRY_CODE_RO", ARRAY_TYPE},    {ArrayType, "GENERIC_RO", ARRAY_TYPE},
    {ArrayType, "INFRASTRUCTURE_RO", ARRAY_TYPE},  {ArrayType, "LOCAL_RO", ARRAY_TYPE},
};
#undef ARRAY_TYPE

// ---- bodies ---------------------------------------------------------------

// static final int[] $SwitchMap$...$ArrayType = new int[ArrayType.values().length];     // 226
// static {
//   try { $SwitchMap$...$ArrayType[ArrayType.COUNTRY_CODE_MINUS.ordinal()] = 1; }      // 226
//   catch (NoSuchFieldError e) {}
//   ... the same for case numbers 2 to 10 ...
// }
void JNICALL native0_special_clinit0(JNIEnv* env, jclass clazz) {
  static_initialiser(env, klass, [&](Frame& f) {
    f.catches(NoSuchFieldError);
    jobjectArray constants = f.call(ArrayType_values);
    f.set(SwitchMap, f.at(226).new_int_array(f.at(226).length(constants)));
    jint case_number = 0;
    for (StaticField<jobject>& constant : cases) {
      ++case_number;
      f.release_point({});
      f.guarded(
          NoSuchFieldError,
          [&] {
            jintArray map = f.get(SwitchMap);
            jint ordinal = f.at(226).call(f.get(constant), ArrayType_ordinal);
            f.at(226).iastore(map, ordinal, case_number);
          },
          [&](jthrowable e) { f.release_point({e}); });
    }
  });
}

const Native kNatives[] = {
    {"native0_special_clinit0", "()V", native0_special_clinit0},
};

}  // namespace

const ClassEntry DomainValidator_1_entry{klass, kNatives};

}  // namespace native0
