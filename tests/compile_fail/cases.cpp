// Each case, selected by -DCASE=N, must not compile; CASE=0 must. They are the
// mistakes the typed slots exist to catch at build time.
#include "runtime/body.h"
#include "runtime/fixed_expression.h"
#include "runtime/jdk.h"

using namespace native0;

ClassRef String("java.lang.String");

#if CASE == 0
Method<jint(jstring, jint)> ok(String, "indexOf", "(Ljava/lang/String;I)I");
jint use(BodyContext& f, jstring s) { return f.at(1).call(s, ok, s, 3); }
jboolean JNICALL body(JNIEnv*, jobject, jstring) { return JNI_FALSE; }
const Native natives[] = {{"isValid", "(Ljava/lang/String;)Z", body}};
// Receivers and arguments of the slot's own classes.
jint typed(BodyContext& f, juri uri, jpattern pattern, jstring s) {
  Local<jstring> scheme = f.at(1).call(uri, jdk::URI_getScheme);
  Local<jmatcher> matcher = f.at(1).call(pattern, jdk::Pattern_matcher, s);
  if (!f.at(1).call(matcher, jdk::Matcher_matches)) return 0;
  Local<juri> normal = f.at(1).call(uri, jdk::URI_normalize);
  return f.at(1).call(scheme, jdk::String_length) + f.at(1).call(s, jdk::String_startsWith, scheme);
}
FixedExpression expression("a", 0, [](std::u16string_view, std::u16string_view*) { return true; });
StaticField<Compiled<jpattern>> compiled(String, "A", "Ljava/util/regex/Pattern;", expression);
bool matched(BodyContext& f, jstring s) {
  Matching matcher = f.at(1).call(f.get(compiled), jdk::Pattern_matcher, s);
  return f.at(1).call(matcher, jdk::Matcher_matches);
}
#elif CASE == 1
// One parameter too many in the descriptor.
Method<jint(jstring)> wrong_arity(String, "indexOf", "(Ljava/lang/String;I)I");
#elif CASE == 2
// A long where the method takes an int.
Method<jint(jstring, jlong)> long_for_int(String, "indexOf", "(Ljava/lang/String;I)I");
#elif CASE == 3
// An object result declared where the method returns a primitive.
Method<jobject(jstring)> wrong_result(String, "indexOf", "(Ljava/lang/String;)I");
#elif CASE == 4
// A String parameter declared where the method takes an array.
StaticMethod<jint(jstring)> wrong_kind(String, "valueOf", "([C)I");
#elif CASE == 5
// A call with an argument missing.
Method<jint(jstring, jint)> index_of(String, "indexOf", "(Ljava/lang/String;I)I");
jint use(BodyContext& f, jstring s) { return f.at(1).call(s, index_of, s); }
#elif CASE == 6
// A call passing an object where the slot takes an int.
Method<jint(jstring, jint)> index_of(String, "indexOf", "(Ljava/lang/String;I)I");
jint use(BodyContext& f, jstring s) { return f.at(1).call(s, index_of, s, s); }
#elif CASE == 7
// A natives-table entry whose descriptor does not fit the body.
jboolean JNICALL body(JNIEnv*, jobject, jstring) { return JNI_FALSE; }
const Native natives[] = {{"isValid", "(Ljava/lang/String;I)Z", body}};
#elif CASE == 8
// A field declared with another type than its descriptor.
Field<jint> wrong_field(String, "hash", "J");
#elif CASE == 9
// A reference a dying handle lends cannot leave the body.
Method<jstring()> trim(String, "trim", "()Ljava/lang/String;");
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
// A Pattern field declared with a String descriptor.
StaticField<jpattern> wrong_class(String, "A", "Ljava/lang/String;");
#elif CASE == 15
// A Matcher where the slot makes a URI.
Method<jmatcher(), juri> wrong_result(String, "normalize", "()Ljava/net/URI;");
#elif CASE == 16
// A pattern field's expression dropped: what it holds is not a plain Local.
FixedExpression expression("a", 0, [](std::u16string_view, std::u16string_view*) { return true; });
StaticField<Compiled<jpattern>> compiled(String, "A", "Ljava/util/regex/Pattern;", expression);
Local<jpattern> use(BodyContext& f) { return f.get(compiled); }
#elif CASE == 17
// An expression with more groups than a native match holds.
FixedExpression expression("(a)(b)(c)(d)(e)", FixedExpression::kMostGroups + 1,
                           [](std::u16string_view, std::u16string_view*) { return true; });
#endif
