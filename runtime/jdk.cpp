#include "jdk.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "body.h"
#include "char_scan.h"
#include "string_chars.h"

namespace native0::jdk {

namespace fast {
namespace {

template <class T>
using Maybe = std::optional<detail::Result<T>>;

// Only under Locale.ENGLISH is lower-casing ASCII letters certain (a Turkish
// locale lowers 'I' otherwise).
bool is_english(JNIEnv* env, jobject locale) {
  jobject english = BodyContext(env).get(Locale_ENGLISH);
  // The held reference itself is what bodies pass.
  return english != nullptr && (locale == english || env->IsSameObject(locale, english));
}

// A reference the reader knows as a String needs no question.
bool is_string(JNIEnv* env, const StringChars& receiver, jobject object) {
  if (StringChars::known_string(receiver.reads(), object)) return true;
  ClassForOperation string(env, String);
  return env->IsInstanceOf(object, string);
}

// The receiver itself, as a new local reference: what Java returns when
// nothing changes.
Local<jstring> same(JNIEnv* env, const StringChars& receiver) {
  Local<jstring> same(env, static_cast<jstring>(env->NewLocalRef(receiver.ref())));
  StringChars::same(receiver.reads(), receiver.ref(), same.get());
  return same;
}

Maybe<jint> length(JNIEnv*, const StringChars& receiver) { return receiver.size(); }

Maybe<jchar> char_at(JNIEnv*, const StringChars& receiver, jint index) {
  if (index < 0 || index >= receiver.size()) return std::nullopt;
  return receiver.char_at(index);
}

Maybe<jboolean> equals(JNIEnv* env, const StringChars& receiver, jobject other) {
  if (other == nullptr) return JNI_FALSE;
  if (!is_string(env, receiver, other)) return JNI_FALSE;
  const StringChars text(env, static_cast<jstring>(other), receiver.reads());
  if (receiver.size() != text.size()) return JNI_FALSE;
  return receiver.view() == text.view();
}

Maybe<jboolean> contains(JNIEnv* env, const StringChars& receiver, jobject text) {
  if (text == nullptr || !is_string(env, receiver, text)) return std::nullopt;
  return char_scan::find(receiver.view(), StringChars(env, static_cast<jstring>(text), receiver.reads()).view()) !=
         std::u16string_view::npos;
}

Maybe<jboolean> starts_with(JNIEnv* env, const StringChars& receiver, jstring prefix) {
  if (prefix == nullptr) return std::nullopt;
  const StringChars part(env, prefix, receiver.reads());
  return part.size() <= receiver.size() && receiver.region_equals(0, part.view());
}

Maybe<jboolean> ends_with(JNIEnv* env, const StringChars& receiver, jstring suffix) {
  if (suffix == nullptr) return std::nullopt;
  const StringChars part(env, suffix, receiver.reads());
  const jsize size = receiver.size();
  return part.size() <= size && receiver.region_equals(size - part.size(), part.view());
}

Maybe<jint> index_of_from(JNIEnv* env, const StringChars& receiver, jstring text, jint from) {
  if (text == nullptr) return std::nullopt;
  const std::u16string_view a = receiver.view();
  const StringChars b(env, text, receiver.reads());
  const jsize size = static_cast<jsize>(a.size());
  if (from >= size) return b.size() == 0 ? size : -1;
  if (from < 0) from = 0;
  const std::size_t found = char_scan::find(a, b.view(), static_cast<std::size_t>(from));
  return found == std::u16string_view::npos ? -1 : static_cast<jint>(found);
}

Maybe<jstring> substring(JNIEnv* env, const StringChars& receiver, jint begin) {
  const jsize size = receiver.size();
  if (begin < 0 || begin > size) return std::nullopt;
  if (begin == 0) return same(env, receiver);
  return BodyContext(env).new_string(receiver.view().substr(static_cast<std::size_t>(begin)));
}

Maybe<jstring> trim(JNIEnv* env, const StringChars& receiver) {
  const std::u16string_view a = receiver.view();
  std::size_t begin = 0, end = a.size();
  while (begin < end && a[begin] <= u' ') ++begin;
  while (end > begin && a[end - 1] <= u' ') --end;
  return BodyContext(env).substring(receiver.ref(), a.size(), a.substr(begin, end - begin));
}

Maybe<jstring> to_lower_case_english(JNIEnv* env, const StringChars& receiver, jlocale locale) {
  if (locale == nullptr || !is_english(env, locale)) return std::nullopt;
  const std::u16string_view a = receiver.view();
  if (!char_scan::all_ascii(a)) return std::nullopt;
  if (std::none_of(a.begin(), a.end(), [](char16_t c) { return c >= u'A' && c <= u'Z'; })) return same(env, receiver);
  std::u16string lowered(a);
  for (char16_t& c : lowered)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return BodyContext(env).new_string(lowered);
}

// Plain ASCII digits, few enough that no sign, overflow or other Unicode
// digit is in play.
Maybe<jint> parse_decimal(JNIEnv*, const StringChars& text) {
  constexpr jsize kMostDigits = 9;
  const jsize size = text.size();
  if (size < 1 || size > kMostDigits) return std::nullopt;
  const std::u16string_view chars = text.view();
  jint value = 0;
  for (char16_t c : chars) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return value;
}

}  // namespace

// A security manager may refuse a property or a sample: then the calls.
ClassRef SecurityException("java.lang.SecurityException");

// The platform's feature release (17 of "17", "17.0.15" or "17-ea"), or 0
// where it cannot be told.
int feature_release(JNIEnv* env) {
  static std::atomic<int> known{0};  // the release, or -1 where it cannot be told
  BodyContext f(env);
  const int release = decide_once(f, known, {&SecurityException}, -1, [](BodyContext& f) {
    int release = 0;
    Local<jstring> version = f.at(0).call(System_getProperty, f.new_string(u"java.version"));
    if (version != nullptr) {
      const StringChars text = f.chars(version);
      for (jsize i = 0; i < text.size() && i < 4 && text[i] >= u'0' && text[i] <= u'9'; ++i)
        release = release * 10 + (text[i] - u'0');
    }
    return release > 0 ? release : -1;
  });
  return release > 0 ? release : 0;
}

namespace {

// The releases the suite runs on, whose getters of java.net.URI and
// java.util.regex.Pattern it has seen hand back their fields as they stand.
constexpr int kReleasesReadingFields[] = {17, 21, 25};

bool release_reads_fields(JNIEnv* env) {
  return std::ranges::find(kReleasesReadingFields, feature_release(env)) != std::end(kReleasesReadingFields);
}

// Each getter of a URI whose every part is there answers with the very
// object its field holds.
bool uri_sample_agrees(BodyContext& f) {
  Local<juri> sample = f.at(0).construct(URI_init, f.new_string(u"s://u@h:1/p%41?q%41#f%41"));
  for (const FieldGetter<jstring, juri>* getter :
       {&URI_getScheme, &URI_getRawAuthority, &URI_getRawPath, &URI_getRawQuery, &URI_getRawFragment}) {
    const MethodSlot<jstring(), Dispatch::Virtual, juri>& call = *getter;
    Local<jstring> answered = f.at(0).call(sample, call);
    Local<jstring> held = f.at(0).get(sample, getter->field);
    if (answered == nullptr || !f.env()->IsSameObject(answered, held)) return false;
  }
  return true;
}

// A compiled pattern's pattern() is the very String its field holds, and
// flags() its flags field.
bool pattern_sample_agrees(BodyContext& f) {
  Local<jpattern> sample = f.at(0).call(Pattern_compile, f.new_string(u"a+"));
  const MethodSlot<jstring(), Dispatch::Virtual, jpattern>& pattern_call = Pattern_pattern;
  const MethodSlot<jint(), Dispatch::Virtual, jpattern>& flags_call = Pattern_flags;
  Local<jstring> answered = f.at(0).call(sample, pattern_call);
  Local<jstring> held = f.at(0).get(sample, Pattern_pattern.field);
  return answered != nullptr && f.env()->IsSameObject(answered, held) &&
         f.at(0).call(sample, flags_call) == f.at(0).get(sample, Pattern_flags.field);
}

// Decided once per JVM, before the first field is read in place of a call:
// on a release the suite verified, and where a sample's getters agree.
bool fields_agree_once(JNIEnv* env, std::atomic<int>& known, bool (*sample_agrees)(BodyContext&)) {
  BodyContext f(env);
  constexpr int kAgree = 1, kDiffer = 2;
  return decide_once(f, known, {&SecurityException, &NoSuchFieldError}, kDiffer, [&](BodyContext& f) {
           return release_reads_fields(f.env()) && sample_agrees(f) ? kAgree : kDiffer;
         }) == kAgree;
}

}  // namespace

bool uri_getters_return_fields(JNIEnv* env) {
  static std::atomic<int> known{0};
  return fields_agree_once(env, known, uri_sample_agrees);
}

bool pattern_getters_known(JNIEnv* env) {
  static std::atomic<int> known{0};
  return fields_agree_once(env, known, pattern_sample_agrees);
}

}  // namespace fast

// java.lang
ClassRef String("java.lang.String");
FastMethod<jint()> String_length(String, "length", "()I", fast::length);
FastMethod<jchar(jint)> String_charAt(String, "charAt", "(I)C", fast::char_at);
FastMethod<jboolean(jobject)> String_equals(String, "equals", "(Ljava/lang/Object;)Z", fast::equals);
FastMethod<jboolean(jobject)> String_contains(String, "contains", "(Ljava/lang/CharSequence;)Z", fast::contains);
FastMethod<jboolean(jstring)> String_startsWith(String, "startsWith", "(Ljava/lang/String;)Z", fast::starts_with);
FastMethod<jboolean(jstring)> String_endsWith(String, "endsWith", "(Ljava/lang/String;)Z", fast::ends_with);
FastMethod<jstring(jlocale)> String_toLowerCase(String, "toLowerCase", "(Ljava/util/Locale;)Ljava/lang/String;", fast::to_lower_case_english);
FastMethod<jstring()> String_trim(String, "trim", "()Ljava/lang/String;", fast::trim);
FastMethod<jstring(jint)> String_substring(String, "substring", "(I)Ljava/lang/String;", fast::substring);
FastMethod<jint(jstring, jint)> String_indexOf_from(String, "indexOf", "(Ljava/lang/String;I)I", fast::index_of_from);
Method<jobjectArray(jstring, jint), jstring> String_split_limit(String, "split", "(Ljava/lang/String;I)[Ljava/lang/String;");
Method<jobjectArray(jstring), jstring> String_split(String, "split", "(Ljava/lang/String;)[Ljava/lang/String;");
Method<jboolean(jstring), jstring> String_matches(String, "matches", "(Ljava/lang/String;)Z");
Method<jint(jstring), jstring> String_indexOf(String, "indexOf", "(Ljava/lang/String;)I");
Method<jint(jstring), jstring> String_lastIndexOf(String, "lastIndexOf", "(Ljava/lang/String;)I");
ClassRef StringArray("[Ljava/lang/String;");
ClassRef StringBuilder("java.lang.StringBuilder");
Constructor<jstringbuilder()> StringBuilder_init(StringBuilder, "()V");
Method<jstringbuilder(jstring), jstringbuilder> StringBuilder_append_String(StringBuilder, "append", "(Ljava/lang/String;)Ljava/lang/StringBuilder;");
Method<jstringbuilder(jobject), jstringbuilder> StringBuilder_append_Object(StringBuilder, "append", "(Ljava/lang/Object;)Ljava/lang/StringBuilder;");
Method<jstringbuilder(jboolean), jstringbuilder> StringBuilder_append_boolean(StringBuilder, "append", "(Z)Ljava/lang/StringBuilder;");
Method<jstring(), jstringbuilder> StringBuilder_toString(StringBuilder, "toString", "()Ljava/lang/String;");
ClassRef Integer("java.lang.Integer");
FastStaticMethod<jint(jstring)> Integer_parseInt(Integer, "parseInt", "(Ljava/lang/String;)I", fast::parse_decimal);
StaticMethod<jint(jstring, jint)> Integer_parseInt_radix(Integer, "parseInt", "(Ljava/lang/String;I)I");
ClassRef Enum("java.lang.Enum");
StaticMethod<jobject(jclass, jstring)> Enum_valueOf(Enum, "valueOf", "(Ljava/lang/Class;Ljava/lang/String;)Ljava/lang/Enum;");
ClassRef System("java.lang.System");
StaticField<jprintstream> System_out(System, "out", "Ljava/io/PrintStream;");
StaticMethod<jstring(jstring)> System_getProperty(System, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;");
ClassRef IllegalArgumentException("java.lang.IllegalArgumentException");
Constructor<jthrowable(jstring)> IllegalArgumentException_init(IllegalArgumentException, "(Ljava/lang/String;)V");
ClassRef IllegalStateException("java.lang.IllegalStateException");
Constructor<jthrowable(jstring)> IllegalStateException_init(IllegalStateException, "(Ljava/lang/String;)V");
ClassRef NumberFormatException("java.lang.NumberFormatException");
ClassRef NoSuchFieldError("java.lang.NoSuchFieldError");
// java.io
ClassRef PrintStream("java.io.PrintStream");
Method<void(jstring), jprintstream> PrintStream_println(PrintStream, "println", "(Ljava/lang/String;)V");
// java.util
ClassRef Locale("java.util.Locale");
StaticConstant<jlocale> Locale_ENGLISH(Locale, "ENGLISH", "Ljava/util/Locale;");
ClassRef Set("java.util.Set");
InterfaceMethod<jboolean(jobject), jset> Set_contains(Set, "contains", "(Ljava/lang/Object;)Z");
ClassRef Arrays("java.util.Arrays");
StaticMethod<void(jobjectArray)> Arrays_sort(Arrays, "sort", "([Ljava/lang/Object;)V");
StaticMethod<jobjectArray(jobjectArray, jint)> Arrays_copyOf(Arrays, "copyOf", "([Ljava/lang/Object;I)[Ljava/lang/Object;");
StaticMethod<jint(jobjectArray, jobject)> Arrays_binarySearch(Arrays, "binarySearch", "([Ljava/lang/Object;Ljava/lang/Object;)I");
StaticMethod<jlist(jobjectArray)> Arrays_asList(Arrays, "asList", "([Ljava/lang/Object;)Ljava/util/List;");
ClassRef List("java.util.List");
InterfaceMethod<jboolean(jobject), jlist> List_add(List, "add", "(Ljava/lang/Object;)Z");
InterfaceMethod<jboolean(), jlist> List_isEmpty(List, "isEmpty", "()Z");
InterfaceMethod<jobject(jint), jlist> List_remove_at(List, "remove", "(I)Ljava/lang/Object;");
InterfaceMethod<jint(), jlist> List_size(List, "size", "()I");
InterfaceMethod<jobjectArray(jobjectArray), jlist> List_toArray(List, "toArray", "([Ljava/lang/Object;)[Ljava/lang/Object;");
ClassRef ArrayList("java.util.ArrayList");
Constructor<jlist(jobject)> ArrayList_init_Collection(ArrayList, "(Ljava/util/Collection;)V");
// java.util.regex
ClassRef Pattern("java.util.regex.Pattern");
StaticMethod<jpattern(jstring)> Pattern_compile(Pattern, "compile", "(Ljava/lang/String;)Ljava/util/regex/Pattern;");
Method<jmatcher(jobject), jpattern> Pattern_matcher(Pattern, "matcher", "(Ljava/lang/CharSequence;)Ljava/util/regex/Matcher;");
FieldGetter<jstring, jpattern> Pattern_pattern(Pattern, "pattern", "()Ljava/lang/String;", "pattern", "Ljava/lang/String;",
                                     fast::pattern_getters_known);
FieldGetter<jint, jpattern> Pattern_flags(Pattern, "flags", "()I", "flags0", "I", fast::pattern_getters_known);
ClassRef Matcher("java.util.regex.Matcher");
Method<jboolean(), jmatcher> Matcher_matches(Matcher, "matches", "()Z");
Method<jstring(jint), jmatcher> Matcher_group(Matcher, "group", "(I)Ljava/lang/String;");
Method<jint(), jmatcher> Matcher_groupCount(Matcher, "groupCount", "()I");
// java.net
ClassRef URI("java.net.URI");
Constructor<juri(jstring)> URI_init(URI, "(Ljava/lang/String;)V");
Constructor<juri(jstring, jstring, jstring, jstring)> URI_init_parts(URI, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
FieldGetter<jstring, juri> URI_getScheme(URI, "getScheme", "()Ljava/lang/String;", "scheme", "Ljava/lang/String;", fast::uri_getters_return_fields);
FieldGetter<jstring, juri> URI_getRawAuthority(URI, "getRawAuthority", "()Ljava/lang/String;", "authority", "Ljava/lang/String;", fast::uri_getters_return_fields);
FieldGetter<jstring, juri> URI_getRawPath(URI, "getRawPath", "()Ljava/lang/String;", "path", "Ljava/lang/String;", fast::uri_getters_return_fields);
FieldGetter<jstring, juri> URI_getRawQuery(URI, "getRawQuery", "()Ljava/lang/String;", "query", "Ljava/lang/String;", fast::uri_getters_return_fields);
FieldGetter<jstring, juri> URI_getRawFragment(URI, "getRawFragment", "()Ljava/lang/String;", "fragment", "Ljava/lang/String;", fast::uri_getters_return_fields);
Method<jstring(), juri> URI_getPath(URI, "getPath", "()Ljava/lang/String;");
Method<juri(), juri> URI_normalize(URI, "normalize", "()Ljava/net/URI;");
ClassRef URISyntaxException("java.net.URISyntaxException");
ClassRef IDN("java.net.IDN");
StaticMethod<jstring(jstring)> IDN_toASCII(IDN, "toASCII", "(Ljava/lang/String;)Ljava/lang/String;");

}  // namespace native0::jdk
