// Each case, selected by -DCASE=N, must not compile; CASE=0 must. They are the
// mistakes the typed slots exist to catch at build time.
#include <string_view>

#include "runtime/body.h"
#include "runtime/fixed_expression.h"
#include "runtime/jdk.h"
#include "runtime/translated_class.h"

using namespace native0;

ClassRef String("java.lang.String");

#if CASE == 0
Method<jint(jstring, jint)> ok(String, "indexOf");
jint use(BodyContext& f, jstring s) { return f.at(1).call(s, ok, s, 3); }
jboolean JNICALL body(JNIEnv*, jobject, jstring) { return JNI_FALSE; }
const Native natives[] = {{"isValid", body}};
// Receivers and arguments of the slot's own classes, and a String passed as
// the CharSequence a slot takes.
jint typed(BodyContext& f, juri uri, jpattern pattern, jstring s) {
  Local<jstring> scheme = f.at(1).call(uri, jdk::URI_getScheme);
  Local<jmatcher> matcher = f.at(1).call(pattern, jdk::Pattern_matcher, s);
  if (!f.at(1).call(matcher, jdk::Matcher_matches)) return 0;
  Local<juri> normal = f.at(1).call(uri, jdk::URI_normalize);
  return f.at(1).call(scheme, jdk::String_length) + f.at(1).call(s, jdk::String_startsWith, scheme) +
         f.at(1).call(s, jdk::String_contains, scheme);
}
FixedExpression expression("a", 0, [](std::u16string_view, std::u16string_view*) { return true; });
StaticField<Compiled<jpattern>> compiled(String, "A", expression);
bool matched(BodyContext& f, jstring s) {
  Matching matcher = f.at(1).call(f.get(compiled), jdk::Pattern_matcher, s);
  return f.at(1).call(matcher, jdk::Matcher_matches);
}
Field<jstring, juri> authority(String, "authority");
Local<jstring> held(BodyContext& f, juri uri) { return f.at(1).get(uri, authority); }
// The registry in its class numbers.
NumberedClass<0> first("First");
NumberedClass<1> second("Second");
constexpr auto table = in_class_numbers(first, second);
// The descriptors the types give.
static_assert(std::string_view(signature::descriptor<jboolean(jstring, jint)>) == "(Ljava/lang/String;I)Z");
static_assert(std::string_view(signature::descriptor<void()>) == "()V");
static_assert(std::string_view(signature::descriptor<jstringArray(jcharsequence, jlong)>) ==
              "(Ljava/lang/CharSequence;J)[Ljava/lang/String;");
static_assert(std::string_view(signature::descriptor<ObjectArray<jstringArray>>) == "[[Ljava/lang/String;");
static_assert(std::string_view(signature::descriptor<juri(jobject, jintArray, jobjectArray)>) ==
              "(Ljava/lang/Object;[I[Ljava/lang/Object;)Ljava/net/URI;");
#elif CASE == 1
// A parameter type that carries no Java type.
Method<jint(const char*)> no_java_type(String, "indexOf");
#elif CASE == 2
// A body whose result carries no Java type.
const char* JNICALL body(JNIEnv*, jobject) { return nullptr; }
const Native natives[] = {{"name", body}};
#elif CASE == 3
// A natives-table entry that is no JNI body (no environment first).
jboolean JNICALL body(jobject, jstring) { return JNI_FALSE; }
const Native natives[] = {{"isValid", body}};
#elif CASE == 4
// A CharSequence where the slot takes a String: widening goes one way.
jboolean use(BodyContext& f, jstring s, jcharsequence text) { return f.at(1).call(s, jdk::String_startsWith, text); }
#elif CASE == 5
// A call with an argument missing.
Method<jint(jstring, jint)> index_of(String, "indexOf");
jint use(BodyContext& f, jstring s) { return f.at(1).call(s, index_of, s); }
#elif CASE == 6
// A call passing an object where the slot takes an int.
Method<jint(jstring, jint)> index_of(String, "indexOf");
jint use(BodyContext& f, jstring s) { return f.at(1).call(s, index_of, s, s); }
#elif CASE == 7
// Two classes under one number.
NumberedClass<0> first("First");
NumberedClass<0> again("Again");
constexpr auto table = in_class_numbers(first, again);
#elif CASE == 8
// A number missing from the registry.
NumberedClass<0> first("First");
NumberedClass<2> third("Third");
constexpr auto table = in_class_numbers(first, third);
#elif CASE == 9
// A reference a dying handle lends cannot leave the body.
Method<jstring()> trim(String, "trim");
jstring leak(BodyContext& f, jstring s) { return f.at(1).call(s, trim); }
#elif CASE == 10
// A URI as the receiver of a String method.
jint use(BodyContext& f, juri uri) { return f.at(1).call(uri, jdk::String_length); }
#elif CASE == 11
// A String as the receiver of a Matcher method.
jboolean use(BodyContext& f, jstring s) { return f.at(1).call(s, jdk::Matcher_matches); }
#elif CASE == 12
// A receiver of unknown class where the slot names Pattern.
Local<jmatcher> use(BodyContext& f, jobject pattern, jstring s) { return f.at(1).call(pattern, jdk::Pattern_matcher, s); }
#elif CASE == 13
// A URI as an argument the slot takes as a String.
jboolean use(BodyContext& f, jstring s, juri uri) { return f.at(1).call(s, jdk::String_startsWith, uri); }
#elif CASE == 14
// A URI where the slot takes a CharSequence: only its subtypes widen.
Local<jmatcher> use(BodyContext& f, jpattern pattern, juri uri) { return f.at(1).call(pattern, jdk::Pattern_matcher, uri); }
#elif CASE == 15
// The result of a slot that makes a URI held as a Matcher.
Local<jmatcher> use(BodyContext& f, juri uri) { return f.at(1).call(uri, jdk::URI_normalize); }
#elif CASE == 16
// A pattern field's expression dropped: what it holds is not a plain Local.
FixedExpression expression("a", 0, [](std::u16string_view, std::u16string_view*) { return true; });
StaticField<Compiled<jpattern>> compiled(String, "A", expression);
Local<jpattern> use(BodyContext& f) { return f.get(compiled); }
#elif CASE == 17
// An expression with more groups than a native match holds.
FixedExpression expression("(a)(b)(c)(d)(e)", FixedExpression::kMostGroups + 1,
                           [](std::u16string_view, std::u16string_view*) { return true; });
#elif CASE == 18
// Classes out of their numbers' order.
NumberedClass<0> first("First");
NumberedClass<1> second("Second");
constexpr auto table = in_class_numbers(second, first);
#elif CASE == 19
// An object's field read without the line its null object fails at.
Field<jstring, juri> authority(String, "authority");
Local<jstring> use(BodyContext& f, juri uri) { return f.get(authority, uri); }
#endif
