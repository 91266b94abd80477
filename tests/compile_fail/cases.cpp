// Each case, selected by -DCASE=N, must not compile; CASE=0 must. They are the
// mistakes the typed slots exist to catch at build time.
#include "runtime/body.h"

using namespace native0;

ClassRef String("java.lang.String");

#if CASE == 0
Method<jint(jstring, jint)> ok(String, "indexOf", "(Ljava/lang/String;I)I");
jint use(BodyContext& f, jstring s) { return f.at(1).call(s, ok, s, 3); }
jboolean JNICALL body(JNIEnv*, jobject, jstring) { return JNI_FALSE; }
const Native natives[] = {{"isValid", "(Ljava/lang/String;)Z", body}};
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
#endif
