// The platform classes and members the bodies use, each declared once, in
// one line, for every file: its descriptor is derived from its C++ type.
// A member carried out natively where the outcome is certain has its native
// answer right above it.
#pragma once

#include <jni.h>

#include <algorithm>
#include <optional>
#include <string>

#include "body.h"
#include "char_scan.h"
#include "method_slots.h"
#include "signature.h"
#include "string_chars.h"
#include "translated_class.h"

namespace native0::jdk {

// java.util.Locale first: only under Locale.ENGLISH is lower-casing ASCII
// letters certain (a Turkish locale lowers 'I' otherwise).
inline ClassRef Locale{class_of<jlocale>};
// Held as a static constant so that is_english can compare a body's locale with it by identity.
inline StaticConstant<jlocale> Locale_ENGLISH{Locale, "ENGLISH"};
// String is final: its operations on values in hand are carried out natively
// where the outcome is certain, else called.
inline ClassRef String{"java.lang.String"};

namespace fast {

// An empty Maybe means the native code has no certain answer and the Java method is called
// instead; a reference result arrives as a Local the caller owns.
template <class T>
using Maybe = std::optional<detail::Result<T>>;

// A raw pointer match settles it without a JNI call; IsSameObject is still needed for a distinct
// reference to the same Locale object, and a null constant makes every locale count as not
// English.
inline bool is_english(JNIEnv* env, jobject locale) {
  jobject english = BodyContext(env).get(Locale_ENGLISH);
  // The held reference itself is what bodies pass.
  return english != nullptr && (locale == english || env->IsSameObject(locale, english));
}

// A reference the reader knows as a String needs no question.
inline bool is_string(JNIEnv* env, const StringChars& receiver, jobject object) {
  // The reader may already know the reference as a String, which skips the IsInstanceOf call
  // below.
  if (StringChars::known_string(receiver.reads(), object)) return true;
  ClassForOperation string(env, String);
  return env->IsInstanceOf(object, string);
}

// The receiver itself, as a new local reference: what Java returns when
// nothing changes.
inline Local<jstring> same(JNIEnv* env, const StringChars& receiver) {
  // A fresh local reference is made so the caller's Local can delete it without deleting the
  // receiver's; StringChars::same is then told of both references.
  Local<jstring> same(env, static_cast<jstring>(env->NewLocalRef(receiver.ref())));
  StringChars::same(receiver.reads(), receiver.ref(), same.get());
  return same;
}

}  // namespace fast

// ---- java.lang ------------------------------------------------------------
inline ClassRef StringArray{class_of<jstringArray>};

namespace fast {
// Length is the count of UTF-16 units the reader holds, so it is always certain.
inline Maybe<jint> length(JNIEnv*, const StringChars& receiver) { return receiver.size(); }
}  // namespace fast
inline FastMethod<jint()> String_length{String, "length", fast::length};

namespace fast {
inline Maybe<jboolean> is_empty(JNIEnv*, const StringChars& receiver) { return receiver.size() == 0; }
}  // namespace fast
inline FastMethod<jboolean()> String_isEmpty{String, "isEmpty", fast::is_empty};

namespace fast {
inline Maybe<jchar> char_at(JNIEnv*, const StringChars& receiver, jint index) {
  // An index outside 0 to size - 1 leaves the call to Java, which decides the outcome there; for
  // "abc", index 3 is refused.
  if (index < 0 || index >= receiver.size()) return std::nullopt;
  return receiver.char_at(index);
}
}  // namespace fast
inline FastMethod<jchar(jint)> String_charAt{String, "charAt", fast::char_at};

namespace fast {
inline Maybe<jboolean> equals(JNIEnv* env, const StringChars& receiver, jobject other) {
  // equals(null) is false in Java, and so is any object that is not a String, so both cases are
  // answered here.
  if (other == nullptr) return JNI_FALSE;
  if (!is_string(env, receiver, other)) return JNI_FALSE;
  const StringChars text(env, static_cast<jstring>(other), receiver.reads());
  // Differing lengths settle it before any character is compared.
  if (receiver.size() != text.size()) return JNI_FALSE;
  return receiver.view() == text.view();
}
}  // namespace fast
inline FastMethod<jboolean(jobject)> String_equals{String, "equals", fast::equals};

namespace fast {
inline Maybe<jboolean> contains(JNIEnv* env, const StringChars& receiver, jcharsequence text) {
  // A null argument or a CharSequence other than a String goes to the Java call, whose behaviour
  // the native scan does not reproduce.
  if (text == nullptr || !is_string(env, receiver, text)) return std::nullopt;
  return char_scan::find(receiver.view(), StringChars(env, static_cast<jstring>(static_cast<jobject>(text)),
                                                      receiver.reads()).view()) != std::u16string_view::npos;
}
}  // namespace fast
inline FastMethod<jboolean(jcharsequence)> String_contains{String, "contains", fast::contains};

namespace fast {
// Whether part (not null) stands at the receiver's start, or at its end.
inline bool stands_at(JNIEnv* env, const StringChars& receiver, jstring part, bool at_end) {
  const StringChars text(env, part, receiver.reads());
  const jsize size = receiver.size();
  // The size check keeps the end offset from going negative; for receiver "abc" and part "bc" at
  // the end, the region starts at 3 - 2 = 1.
  return text.size() <= size && receiver.region_equals(at_end ? size - text.size() : 0, text.view());
}
inline Maybe<jboolean> starts_with(JNIEnv* env, const StringChars& receiver, jstring prefix) {
  // A null prefix or suffix is left to the Java call rather than answered here.
  if (prefix == nullptr) return std::nullopt;
  return stands_at(env, receiver, prefix, false);
}
inline Maybe<jboolean> ends_with(JNIEnv* env, const StringChars& receiver, jstring suffix) {
  if (suffix == nullptr) return std::nullopt;
  return stands_at(env, receiver, suffix, true);
}
}  // namespace fast
inline FastMethod<jboolean(jstring)> String_startsWith{String, "startsWith", fast::starts_with};
inline FastMethod<jboolean(jstring)> String_endsWith{String, "endsWith", fast::ends_with};

namespace fast {
inline Maybe<jstring> to_lower_case_english(JNIEnv* env, const StringChars& receiver, jlocale locale) {
  // Only Locale.ENGLISH makes the ASCII mapping certain, so a null or any other locale is called.
  if (locale == nullptr || !is_english(env, locale)) return std::nullopt;
  const std::u16string_view a = receiver.view();
  // Any unit above ASCII could lower-case differently, so such text is called too.
  if (!char_scan::all_ascii(a)) return std::nullopt;
  // With no upper-case letter nothing changes, and Java returns the receiver itself, so same()
  // hands it back rather than a copy.
  if (std::none_of(a.begin(), a.end(), [](char16_t c) { return c >= u'A' && c <= u'Z'; })) return same(env, receiver);
  std::u16string lowered(a);
  // Each 'A' to 'Z' moves by the same offset to its lower-case letter: "AbC" becomes "abc".
  for (char16_t& c : lowered)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return BodyContext(env).new_string(lowered);
}
}  // namespace fast
inline FastMethod<jstring(jlocale)> String_toLowerCase{String, "toLowerCase", fast::to_lower_case_english};

namespace fast {
inline Maybe<jstring> trim(JNIEnv* env, const StringChars& receiver) {
  const std::u16string_view a = receiver.view();
  std::size_t begin = 0, end = a.size();
  while (begin < end && a[begin] <= u' ') ++begin;
  while (end > begin && a[end - 1] <= u' ') --end;
  // The receiver and its full length go along with the trimmed view, so BodyContext::substring can
  // compare the kept part with the whole.
  return BodyContext(env).substring(receiver.ref(), a.size(), a.substr(begin, end - begin));
}
}  // namespace fast
inline FastMethod<jstring()> String_trim{String, "trim", fast::trim};

namespace fast {
inline Maybe<jstring> substring(JNIEnv* env, const StringChars& receiver, jint begin) {
  const jsize size = receiver.size();
  // A begin outside 0 to size is left to the Java call.
  if (begin < 0 || begin > size) return std::nullopt;
  // substring(0) returns the receiver itself in Java, hence same() rather than a copy.
  if (begin == 0) return same(env, receiver);
  return BodyContext(env).new_string(receiver.view().substr(static_cast<std::size_t>(begin)));
}
}  // namespace fast
inline FastMethod<jstring(jint)> String_substring{String, "substring", fast::substring};

namespace fast {
inline Maybe<jint> index_of_from(JNIEnv* env, const StringChars& receiver, jstring text, jint from) {
  // A null target is left to the Java call.
  if (text == nullptr) return std::nullopt;
  const std::u16string_view a = receiver.view();
  const StringChars b(env, text, receiver.reads());
  const jsize size = static_cast<jsize>(a.size());
  // Past the end, only the empty target is found, at size: "abc".indexOf("", 5) gives 3, while any
  // other target gives -1.
  if (from >= size) return b.size() == 0 ? size : -1;
  // A negative start searches from the beginning, as Java's indexOf does.
  if (from < 0) from = 0;
  const std::size_t found = char_scan::find(a, b.view(), static_cast<std::size_t>(from));
  return found == std::u16string_view::npos ? -1 : static_cast<jint>(found);
}
}  // namespace fast
inline FastMethod<jint(jstring, jint)> String_indexOf_from{String, "indexOf", fast::index_of_from};

// These members have no native answer and are always called through JNI.
inline Method<jstringArray(jstring, jint), jstring> String_split_limit{String, "split"};
inline Method<jstringArray(jstring), jstring> String_split{String, "split"};
inline Method<jboolean(jstring), jstring> String_matches{String, "matches"};
inline Method<jint(jstring), jstring> String_indexOf{String, "indexOf"};
inline Method<jint(jstring), jstring> String_lastIndexOf{String, "lastIndexOf"};

inline ClassRef StringBuilder{class_of<jstringbuilder>};
inline Constructor<jstringbuilder()> StringBuilder_init{StringBuilder};
inline Method<jstringbuilder(jstring), jstringbuilder> StringBuilder_append_String{StringBuilder, "append"};
inline Method<jstringbuilder(jobject), jstringbuilder> StringBuilder_append_Object{StringBuilder, "append"};
inline Method<jstringbuilder(jboolean), jstringbuilder> StringBuilder_append_boolean{StringBuilder, "append"};
inline Method<jstring(), jstringbuilder> StringBuilder_toString{StringBuilder, "toString"};

inline ClassRef Integer{"java.lang.Integer"};
namespace fast {
// Plain ASCII digits, few enough that no sign, overflow or other Unicode
// digit is in play.
inline Maybe<jint> parse_decimal(JNIEnv*, const StringChars& text) {
  // At most nine digits keeps the value below 1,000,000,000, under jint's maximum, so no overflow
  // check is needed.
  constexpr jsize kMostDigits = 9;
  const jsize size = text.size();
  // An empty text, or one too long to be sure of, goes to the Java call, which decides the
  // outcome.
  if (size < 1 || size > kMostDigits) return std::nullopt;
  jint value = 0;
  for (char16_t c : text.view()) {
    // A sign or any other character leaves the decision to Java: "+5" and "-5" are called, while
    // "0042" gives 42 here.
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return value;
}
}  // namespace fast
// A static method with a native answer: the digits are parsed here when certain, else
// Integer.parseInt is called.
inline FastMethod<jint(jstring), Dispatch::Static> Integer_parseInt{Integer, "parseInt", fast::parse_decimal};
inline StaticMethod<jint(jstring, jint)> Integer_parseInt_radix{Integer, "parseInt"};

inline ClassRef Enum{class_of<jenum>};
inline StaticMethod<jenum(jclass, jstring)> Enum_valueOf{Enum, "valueOf"};

inline ClassRef System{"java.lang.System"};
inline StaticField<jprintstream> System_out{System, "out"};
// Also read by feature_release for "java.version", to tell the platform release.
inline StaticMethod<jstring(jstring)> System_getProperty{System, "getProperty"};

inline ClassRef IllegalArgumentException{"java.lang.IllegalArgumentException"};
inline Constructor<jthrowable(jstring)> IllegalArgumentException_init{IllegalArgumentException};
inline ClassRef IllegalStateException{"java.lang.IllegalStateException"};
inline Constructor<jthrowable(jstring)> IllegalStateException_init{IllegalStateException};
inline ClassRef NumberFormatException{"java.lang.NumberFormatException"};

// ---- java.io --------------------------------------------------------------
inline ClassRef PrintStream{class_of<jprintstream>};
inline Method<void(jstring), jprintstream> PrintStream_println{PrintStream, "println"};

// ---- java.util ------------------------------------------------------------
inline ClassRef Set{class_of<jset>};
inline InterfaceMethod<jboolean(jobject), jset> Set_contains{Set, "contains"};

inline ClassRef Arrays{"java.util.Arrays"};
inline StaticMethod<void(jobjectArray)> Arrays_sort{Arrays, "sort"};
inline StaticMethod<jobjectArray(jobjectArray, jint)> Arrays_copyOf{Arrays, "copyOf"};
inline StaticMethod<jint(jobjectArray, jobject)> Arrays_binarySearch{Arrays, "binarySearch"};
inline StaticMethod<jlist(jobjectArray)> Arrays_asList{Arrays, "asList"};

inline ClassRef List{class_of<jlist>};
inline InterfaceMethod<jboolean(jobject), jlist> List_add{List, "add"};
inline InterfaceMethod<jboolean(), jlist> List_isEmpty{List, "isEmpty"};
inline InterfaceMethod<jobject(jint), jlist> List_remove_at{List, "remove"};
inline InterfaceMethod<jint(), jlist> List_size{List, "size"};
inline InterfaceMethod<jobjectArray(jobjectArray), jlist> List_toArray{List, "toArray"};

inline ClassRef ArrayList{"java.util.ArrayList"};
inline Constructor<jlist(jcollection)> ArrayList_init_Collection{ArrayList};

// ---- java.util.regex ------------------------------------------------------
namespace fast {
// Whether java.util.regex.Pattern's pattern() and flags() hand back their
// fields as they stand here.
bool pattern_getters_known(JNIEnv* env);
}  // namespace fast
inline ClassRef Pattern{class_of<jpattern>};
inline StaticMethod<jpattern(jstring)> Pattern_compile{Pattern, "compile"};
inline Method<jmatcher(jcharsequence), jpattern> Pattern_matcher{Pattern, "matcher"};
// The getter reads its field directly only where pattern_getters_known decided, once per JVM, that
// the getter returns that field; otherwise the method is called.
inline FieldGetter<jstring, jpattern> Pattern_pattern{Pattern, "pattern", "pattern", fast::pattern_getters_known};
// flags() is read from the field flags0, under the same once-decided condition as pattern().
inline FieldGetter<jint, jpattern> Pattern_flags{Pattern, "flags", "flags0", fast::pattern_getters_known};

inline ClassRef Matcher{class_of<jmatcher>};
inline Method<jboolean(), jmatcher> Matcher_matches{Matcher, "matches"};
inline Method<jstring(jint), jmatcher> Matcher_group{Matcher, "group"};
inline Method<jint(), jmatcher> Matcher_groupCount{Matcher, "groupCount"};

// ---- java.net -------------------------------------------------------------
namespace fast {
// Whether java.net.URI's getters hand back their fields as they stand here.
bool uri_getters_return_fields(JNIEnv* env);
}  // namespace fast
inline ClassRef URI{class_of<juri>};
inline Constructor<juri(jstring)> URI_init{URI};
// Builds a URI from four strings, as opposed to URI_init's single string to parse.
inline Constructor<juri(jstring, jstring, jstring, jstring)> URI_init_parts{URI};
// Read as fields on the releases the suite verifies, once this JVM's getters
// are seen to answer with their fields.
inline FieldGetter<jstring, juri> URI_getScheme{URI, "getScheme", "scheme", fast::uri_getters_return_fields};
inline FieldGetter<jstring, juri> URI_getRawAuthority{URI, "getRawAuthority", "authority", fast::uri_getters_return_fields};
inline FieldGetter<jstring, juri> URI_getRawPath{URI, "getRawPath", "path", fast::uri_getters_return_fields};
inline FieldGetter<jstring, juri> URI_getRawQuery{URI, "getRawQuery", "query", fast::uri_getters_return_fields};
inline FieldGetter<jstring, juri> URI_getRawFragment{URI, "getRawFragment", "fragment", fast::uri_getters_return_fields};
inline Method<jstring(), juri> URI_getPath{URI, "getPath"};
inline Method<juri(), juri> URI_normalize{URI, "normalize"};
inline ClassRef URISyntaxException{"java.net.URISyntaxException"};

inline ClassRef IDN{"java.net.IDN"};
// A static call with no native answer, always made through JNI.
inline StaticMethod<jstring(jstring)> IDN_toASCII{IDN, "toASCII"};

}  // namespace native0::jdk
