// Natives of org.vornix.kelvari.bench.Floors: for a workload, only the JNI
// work that any native body doing it must do, so that the time of the
// library's body can be set against what no native body can go below.
#include <jni.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

jclass string_class;
jmethodID pattern_matcher;
jmethodID matcher_matches;
jmethodID matcher_group_count;
jmethodID matcher_group;

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_org_vornix_kelvari_bench_Floors_prepare(JNIEnv* env, jclass) {
  jclass string = env->FindClass("java/lang/String");
  jclass pattern = env->FindClass("java/util/regex/Pattern");
  jclass matcher = env->FindClass("java/util/regex/Matcher");
  if (string == nullptr || pattern == nullptr || matcher == nullptr) return;
  string_class = static_cast<jclass>(env->NewGlobalRef(string));
  pattern_matcher = env->GetMethodID(pattern, "matcher", "(Ljava/lang/CharSequence;)Ljava/util/regex/Matcher;");
  matcher_matches = env->GetMethodID(matcher, "matches", "()Z");
  matcher_group_count = env->GetMethodID(matcher, "groupCount", "()I");
  matcher_group = env->GetMethodID(matcher, "group", "(I)Ljava/lang/String;");
}

// A String in, its characters read (a body cannot judge them unread), the
// same String out.
extern "C" JNIEXPORT jstring JNICALL Java_org_vornix_kelvari_bench_Floors_readString(JNIEnv* env, jclass,
                                                                                     jstring text) {
  const jsize size = env->GetStringLength(text);
  jchar inline_chars[128];
  std::vector<jchar> heap;
  jchar* chars = inline_chars;
  if (size > 128) {
    heap.resize(static_cast<std::size_t>(size));
    chars = heap.data();
  }
  env->GetStringRegion(text, 0, size, chars);
  return text;
}

// RegexValidator.match's calls into Java on patterns handed over: for each
// pattern, matcher(value) and matches(); on a match groupCount() and each
// group(i) into a new String[]. Each call into Java is followed by the
// exception check -Xcheck:jni asks for. Nothing else: no field is read, no
// receiver checked, no reference deleted.
extern "C" JNIEXPORT jobjectArray JNICALL Java_org_vornix_kelvari_bench_Floors_match(JNIEnv* env, jclass,
                                                                                     jobjectArray patterns,
                                                                                     jstring value) {
  const jsize count = env->GetArrayLength(patterns);
  for (jsize i = 0; i < count; ++i) {
    jobject pattern = env->GetObjectArrayElement(patterns, i);
    jobject matcher = env->CallObjectMethod(pattern, pattern_matcher, value);
    if (env->ExceptionCheck()) return nullptr;
    const jboolean matched = env->CallBooleanMethod(matcher, matcher_matches);
    if (env->ExceptionCheck()) return nullptr;
    if (!matched) continue;
    const jint groups = env->CallIntMethod(matcher, matcher_group_count);
    if (env->ExceptionCheck()) return nullptr;
    jobjectArray result = env->NewObjectArray(groups, string_class, nullptr);
    if (result == nullptr) return nullptr;
    for (jint g = 0; g < groups; ++g) {
      jobject group = env->CallObjectMethod(matcher, matcher_group, g + 1);
      if (env->ExceptionCheck()) return nullptr;
      env->SetObjectArrayElement(result, g, group);
    }
    return result;
  }
  return nullptr;
}

// ---- DomainValidator.isValidTld --------------------------------------------

namespace {

// A table field, the array it held when prepared, and that array's labels.
struct Table {
  explicit Table(const char* field) : field(field) {}
  const char* field;
  jfieldID id = nullptr;
  jobject array = nullptr;  // global
  std::vector<std::u16string> labels;
};
Table infrastructure{"INFRASTRUCTURE_TLDS"}, generic{"GENERIC_TLDS"}, country_code{"COUNTRY_CODE_TLDS"},
    local{"LOCAL_TLDS"};
jclass validator_class;  // global
jfieldID allow_local;
jfieldID generic_plus, generic_minus, country_code_plus, country_code_minus, local_plus, local_minus;

bool read_table(JNIEnv* env, Table& table) {
  table.id = env->GetStaticFieldID(validator_class, table.field, "[Ljava/lang/String;");
  if (table.id == nullptr) return false;
  auto array = static_cast<jobjectArray>(env->GetStaticObjectField(validator_class, table.id));
  table.array = env->NewGlobalRef(array);
  for (jsize i = 0, n = env->GetArrayLength(array); i < n; ++i) {
    auto label = static_cast<jstring>(env->GetObjectArrayElement(array, i));
    std::u16string text(static_cast<std::size_t>(env->GetStringLength(label)), u'\0');
    env->GetStringRegion(label, 0, static_cast<jsize>(text.size()), reinterpret_cast<jchar*>(text.data()));
    table.labels.push_back(std::move(text));
    env->DeleteLocalRef(label);
  }
  std::sort(table.labels.begin(), table.labels.end());
  return true;
}

// The key (lower case, one leading dot dropped) of an ASCII label; false for
// any other, whose key is IDN.toASCII's work, left out of the floor.
bool key_of(JNIEnv* env, jstring label, std::u16string& key) {
  key.resize(static_cast<std::size_t>(env->GetStringLength(label)));
  env->GetStringRegion(label, 0, static_cast<jsize>(key.size()), reinterpret_cast<jchar*>(key.data()));
  for (char16_t& c : key) {
    if (c > 0x7F) return false;
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  if (!key.empty() && key[0] == u'.') key.erase(0, 1);
  return true;
}

// arrayContains(field's array, key): the field read, the array told by
// identity, the search done on the copy.
bool in_table(JNIEnv* env, const Table& table, const std::u16string& key) {
  jobject array = env->GetStaticObjectField(validator_class, table.id);
  if (!env->IsSameObject(array, table.array)) return false;
  return std::binary_search(table.labels.begin(), table.labels.end(), key);
}

// An override array: read, and searched only when not empty (the bench's
// validator has none).
bool in_override(JNIEnv* env, jobject validator, jfieldID field) {
  auto array = static_cast<jobjectArray>(env->GetObjectField(validator, field));
  return env->GetArrayLength(array) != 0;
}

bool listed(JNIEnv* env, jobject validator, const Table& table, jfieldID plus, jfieldID minus,
            const std::u16string& key) {
  const bool found = in_table(env, table, key) || in_override(env, validator, plus);
  return found && !in_override(env, validator, minus);
}

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_org_vornix_kelvari_bench_Floors_prepareTld(JNIEnv* env, jclass,
                                                                                  jclass validator) {
  validator_class = static_cast<jclass>(env->NewGlobalRef(validator));
  for (Table* table : {&infrastructure, &generic, &country_code, &local})
    if (!read_table(env, *table)) return;
  allow_local = env->GetFieldID(validator, "allowLocal", "Z");
  generic_plus = env->GetFieldID(validator, "mygenericTLDsPlus", "[Ljava/lang/String;");
  generic_minus = env->GetFieldID(validator, "mygenericTLDsMinus", "[Ljava/lang/String;");
  country_code_plus = env->GetFieldID(validator, "mycountryCodeTLDsPlus", "[Ljava/lang/String;");
  country_code_minus = env->GetFieldID(validator, "mycountryCodeTLDsMinus", "[Ljava/lang/String;");
  local_plus = env->GetFieldID(validator, "mylocalTLDsPlus", "[Ljava/lang/String;");
  local_minus = env->GetFieldID(validator, "mylocalTLDsMinus", "[Ljava/lang/String;");
}

// isValidTld's reads on a validator of exactly the prepared class: its class
// (to know no override runs instead), allowLocal, the label, and for each
// category checked in turn its table field and the identity of the array in
// it, and its override arrays. No reference is deleted, no exception checked.
extern "C" JNIEXPORT jboolean JNICALL Java_org_vornix_kelvari_bench_Floors_isValidTld(JNIEnv* env, jclass,
                                                                                     jobject validator,
                                                                                     jstring label) {
  if (!env->IsSameObject(env->GetObjectClass(validator), validator_class)) return false;
  const bool allow = env->GetBooleanField(validator, allow_local);
  std::u16string key;
  if (!key_of(env, label, key)) return false;
  if (allow && listed(env, validator, local, local_plus, local_minus, key)) return true;
  if (in_table(env, infrastructure, key)) return true;
  if (listed(env, validator, generic, generic_plus, generic_minus, key)) return true;
  return listed(env, validator, country_code, country_code_plus, country_code_minus, key);
}
