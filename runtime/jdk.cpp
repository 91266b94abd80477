#include "jdk.h"

namespace native0::jdk {

// java.lang
ClassRef String("java.lang.String");
Method<jint()> String_length(String, "length", "()I");
Method<jchar(jint)> String_charAt(String, "charAt", "(I)C");
Method<jboolean(jobject)> String_equals(String, "equals", "(Ljava/lang/Object;)Z");
Method<jboolean(jobject)> String_contains(String, "contains", "(Ljava/lang/CharSequence;)Z");
Method<jboolean(jstring)> String_startsWith(String, "startsWith", "(Ljava/lang/String;)Z");
Method<jboolean(jstring)> String_endsWith(String, "endsWith", "(Ljava/lang/String;)Z");
Method<jboolean(jstring)> String_matches(String, "matches", "(Ljava/lang/String;)Z");
Method<jstring(jobject)> String_toLowerCase(String, "toLowerCase", "(Ljava/util/Locale;)Ljava/lang/String;");
Method<jstring()> String_trim(String, "trim", "()Ljava/lang/String;");
Method<jstring(jint)> String_substring(String, "substring", "(I)Ljava/lang/String;");
Method<jint(jstring)> String_indexOf(String, "indexOf", "(Ljava/lang/String;)I");
Method<jint(jstring, jint)> String_indexOf_from(String, "indexOf", "(Ljava/lang/String;I)I");
Method<jint(jstring)> String_lastIndexOf(String, "lastIndexOf", "(Ljava/lang/String;)I");
Method<jobjectArray(jstring)> String_split(String, "split", "(Ljava/lang/String;)[Ljava/lang/String;");
Method<jobjectArray(jstring, jint)> String_split_limit(String, "split", "(Ljava/lang/String;I)[Ljava/lang/String;");
ClassRef StringArray("[Ljava/lang/String;");
ClassRef StringBuilder("java.lang.StringBuilder");
Constructor<> StringBuilder_init(StringBuilder, "()V");
Method<jobject(jstring)> StringBuilder_append_String(StringBuilder, "append", "(Ljava/lang/String;)Ljava/lang/StringBuilder;");
Method<jobject(jobject)> StringBuilder_append_Object(StringBuilder, "append", "(Ljava/lang/Object;)Ljava/lang/StringBuilder;");
Method<jobject(jboolean)> StringBuilder_append_boolean(StringBuilder, "append", "(Z)Ljava/lang/StringBuilder;");
Method<jstring()> StringBuilder_toString(StringBuilder, "toString", "()Ljava/lang/String;");
ClassRef Integer("java.lang.Integer");
StaticMethod<jint(jstring)> Integer_parseInt(Integer, "parseInt", "(Ljava/lang/String;)I");
StaticMethod<jint(jstring, jint)> Integer_parseInt_radix(Integer, "parseInt", "(Ljava/lang/String;I)I");
ClassRef Enum("java.lang.Enum");
StaticMethod<jobject(jclass, jstring)> Enum_valueOf(Enum, "valueOf", "(Ljava/lang/Class;Ljava/lang/String;)Ljava/lang/Enum;");
ClassRef System("java.lang.System");
StaticField<jobject> System_out(System, "out", "Ljava/io/PrintStream;");
ClassRef IllegalArgumentException("java.lang.IllegalArgumentException");
Constructor<jstring> IllegalArgumentException_init(IllegalArgumentException, "(Ljava/lang/String;)V");
ClassRef IllegalStateException("java.lang.IllegalStateException");
Constructor<jstring> IllegalStateException_init(IllegalStateException, "(Ljava/lang/String;)V");
ClassRef NumberFormatException("java.lang.NumberFormatException");
ClassRef NoSuchFieldError("java.lang.NoSuchFieldError");
// java.io
ClassRef PrintStream("java.io.PrintStream");
Method<void(jstring)> PrintStream_println(PrintStream, "println", "(Ljava/lang/String;)V");
// java.util
ClassRef Locale("java.util.Locale");
StaticField<jobject> Locale_ENGLISH(Locale, "ENGLISH", "Ljava/util/Locale;");
ClassRef Set("java.util.Set");
InterfaceMethod<jboolean(jobject)> Set_contains(Set, "contains", "(Ljava/lang/Object;)Z");
ClassRef List("java.util.List");
InterfaceMethod<jint()> List_size(List, "size", "()I");
InterfaceMethod<jboolean()> List_isEmpty(List, "isEmpty", "()Z");
InterfaceMethod<jboolean(jobject)> List_add(List, "add", "(Ljava/lang/Object;)Z");
InterfaceMethod<jobject(jint)> List_remove(List, "remove", "(I)Ljava/lang/Object;");
InterfaceMethod<jobjectArray(jobjectArray)> List_toArray(List, "toArray", "([Ljava/lang/Object;)[Ljava/lang/Object;");
ClassRef ArrayList("java.util.ArrayList");
Constructor<jobject> ArrayList_init_copy(ArrayList, "(Ljava/util/Collection;)V");
ClassRef Arrays("java.util.Arrays");
StaticMethod<void(jobjectArray)> Arrays_sort(Arrays, "sort", "([Ljava/lang/Object;)V");
StaticMethod<jobjectArray(jobjectArray, jint)> Arrays_copyOf(Arrays, "copyOf", "([Ljava/lang/Object;I)[Ljava/lang/Object;");
StaticMethod<jobject(jobjectArray)> Arrays_asList(Arrays, "asList", "([Ljava/lang/Object;)Ljava/util/List;");
StaticMethod<jint(jobjectArray, jobject)> Arrays_binarySearch(Arrays, "binarySearch", "([Ljava/lang/Object;Ljava/lang/Object;)I");
// java.util.regex
ClassRef Pattern("java.util.regex.Pattern");
StaticMethod<jobject(jstring)> Pattern_compile(Pattern, "compile", "(Ljava/lang/String;)Ljava/util/regex/Pattern;");
Method<jobject(jobject)> Pattern_matcher(Pattern, "matcher", "(Ljava/lang/CharSequence;)Ljava/util/regex/Matcher;");
Method<jstring()> Pattern_pattern(Pattern, "pattern", "()Ljava/lang/String;");
ClassRef Matcher("java.util.regex.Matcher");
Method<jboolean()> Matcher_matches(Matcher, "matches", "()Z");
Method<jstring(jint)> Matcher_group(Matcher, "group", "(I)Ljava/lang/String;");
Method<jint()> Matcher_groupCount(Matcher, "groupCount", "()I");
// java.net
ClassRef URI("java.net.URI");
Constructor<jstring> URI_init(URI, "(Ljava/lang/String;)V");
Constructor<jstring, jstring, jstring, jstring> URI_init_parts(URI, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
Method<jstring()> URI_getScheme(URI, "getScheme", "()Ljava/lang/String;");
Method<jstring()> URI_getRawAuthority(URI, "getRawAuthority", "()Ljava/lang/String;");
Method<jstring()> URI_getRawPath(URI, "getRawPath", "()Ljava/lang/String;");
Method<jstring()> URI_getRawQuery(URI, "getRawQuery", "()Ljava/lang/String;");
Method<jstring()> URI_getRawFragment(URI, "getRawFragment", "()Ljava/lang/String;");
Method<jstring()> URI_getPath(URI, "getPath", "()Ljava/lang/String;");
Method<jobject()> URI_normalize(URI, "normalize", "()Ljava/net/URI;");
ClassRef URISyntaxException("java.net.URISyntaxException");
ClassRef IDN("java.net.IDN");
StaticMethod<jstring(jstring)> IDN_toASCII(IDN, "toASCII", "(Ljava/lang/String;)Ljava/lang/String;");

}  // namespace native0::jdk
