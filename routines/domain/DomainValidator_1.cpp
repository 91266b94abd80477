// DomainValidator$1: the switch map that turns a DomainValidator$ArrayType
// constant into the case number the override administration switches on.
#include "routines/validators.h"
#include "runtime/body.h"
#include "runtime/jdk.h"

namespace native0::domain_validator_1 {

namespace {
using namespace jdk;
using namespace validators;
TranslatedClass& klass = translated::DomainValidator_1;

// The constants in the order of their case numbers 1 to 10.
StaticField<jarraytype>* const cases[] = {
    &ArrayType_COUNTRY_CODE_MINUS, &ArrayType_COUNTRY_CODE_PLUS, &ArrayType_GENERIC_MINUS,
    &ArrayType_GENERIC_PLUS,       &ArrayType_LOCAL_MINUS,       &ArrayType_LOCAL_PLUS,
    &ArrayType_COUNTRY_CODE_RO,    &ArrayType_GENERIC_RO,        &ArrayType_INFRASTRUCTURE_RO,
    &ArrayType_LOCAL_RO,
};

// ---- bodies ---------------------------------------------------------------

// static final int[] $SwitchMap$...$ArrayType = new int[ArrayType.values().length];   // 226
// static {
//   try { $SwitchMap$...$ArrayType[ArrayType.COUNTRY_CODE_MINUS.ordinal()] = 1; }     // 226
//   catch (NoSuchFieldError e) {}
//   ... the same for case numbers 2 to 10 ...
// }
void JNICALL native0_special_clinit0(JNIEnv* env, jclass clazz) {
  static_initialiser(env, klass, [&](BodyContext& f) {
    f.catches(NoSuchFieldError);
    Local<jobjectArray> constants = f.at(226).call(ArrayType_values);
    f.set(DomainValidator_1_SwitchMap, f.at(226).new_int_array(f.at(226).length(constants)));
    jint case_number = 0;
    for (StaticField<jarraytype>* constant : cases) {
      ++case_number;
      f.guarded(
          NoSuchFieldError,
          [&] {
            Local<jintArray> map = f.get(DomainValidator_1_SwitchMap);
            jint ordinal = f.at(226).call(f.get(*constant), ArrayType_ordinal);
            f.at(226).iastore(map, ordinal, case_number);
          });
    }
  });
}

const Native kNatives[] = {
    {"native0_special_clinit0", native0_special_clinit0},
};

NativesTable natives(klass, kNatives);

}  // namespace

}  // namespace native0::domain_validator_1
