// The platform classes and members the bodies use, declared once for every
// class. Each slot states its C++ signature; its descriptor is checked
// against it when this file's definitions compile.
#pragma once

#include <jni.h>

#include "jdk_types.h"
#include "method_slots.h"
#include "translated_class.h"

namespace native0::jdk {

// java.lang. String is final: its operations on values in hand are carried
// out natively where the outcome is certain (see jdk.cpp), else called.
extern ClassRef String;
extern FastMethod<jint()> String_length;
extern FastMethod<jchar(jint)> String_charAt;
extern FastMethod<jboolean(jobject)> String_equals;
extern FastMethod<jboolean(jobject)> String_contains;
extern FastMethod<jboolean(jstring)> String_startsWith;
extern FastMethod<jboolean(jstring)> String_endsWith;
extern FastMethod<jstring(jlocale)> String_toLowerCase;
extern FastMethod<jstring()> String_trim;
extern FastMethod<jstring(jint)> String_substring;
extern FastMethod<jint(jstring, jint)> String_indexOf_from;
extern Method<jobjectArray(jstring, jint), jstring> String_split_limit;
extern Method<jobjectArray(jstring), jstring> String_split;
extern Method<jboolean(jstring), jstring> String_matches;
extern Method<jint(jstring), jstring> String_indexOf;
extern Method<jint(jstring), jstring> String_lastIndexOf;
extern ClassRef StringArray;

extern ClassRef StringBuilder;
extern Constructor<jstringbuilder()> StringBuilder_init;
extern Method<jstringbuilder(jstring), jstringbuilder> StringBuilder_append_String;
extern Method<jstringbuilder(jobject), jstringbuilder> StringBuilder_append_Object;
extern Method<jstringbuilder(jboolean), jstringbuilder> StringBuilder_append_boolean;
extern Method<jstring(), jstringbuilder> StringBuilder_toString;

extern ClassRef Integer;
extern FastStaticMethod<jint(jstring)> Integer_parseInt;
extern StaticMethod<jint(jstring, jint)> Integer_parseInt_radix;

extern ClassRef Enum;
extern StaticMethod<jobject(jclass, jstring)> Enum_valueOf;

extern ClassRef System;
extern StaticField<jprintstream> System_out;
extern StaticMethod<jstring(jstring)> System_getProperty;

extern ClassRef IllegalArgumentException;
extern Constructor<jthrowable(jstring)> IllegalArgumentException_init;
extern ClassRef IllegalStateException;
extern Constructor<jthrowable(jstring)> IllegalStateException_init;
extern ClassRef NumberFormatException;
extern ClassRef NoSuchFieldError;

// java.io
extern ClassRef PrintStream;
extern Method<void(jstring), jprintstream> PrintStream_println;

// java.util
extern ClassRef Locale;
extern StaticConstant<jlocale> Locale_ENGLISH;

extern ClassRef Set;
extern InterfaceMethod<jboolean(jobject), jset> Set_contains;

extern ClassRef Arrays;
extern StaticMethod<void(jobjectArray)> Arrays_sort;
extern StaticMethod<jobjectArray(jobjectArray, jint)> Arrays_copyOf;
extern StaticMethod<jint(jobjectArray, jobject)> Arrays_binarySearch;
extern StaticMethod<jlist(jobjectArray)> Arrays_asList;

extern ClassRef List;
extern InterfaceMethod<jboolean(jobject), jlist> List_add;
extern InterfaceMethod<jboolean(), jlist> List_isEmpty;
extern InterfaceMethod<jobject(jint), jlist> List_remove_at;
extern InterfaceMethod<jint(), jlist> List_size;
extern InterfaceMethod<jobjectArray(jobjectArray), jlist> List_toArray;

extern ClassRef ArrayList;
extern Constructor<jlist(jobject)> ArrayList_init_Collection;

// java.util.regex
extern ClassRef Pattern;
extern StaticMethod<jpattern(jstring)> Pattern_compile;
extern Method<jmatcher(jobject), jpattern> Pattern_matcher;
extern FieldGetter<jstring, jpattern> Pattern_pattern;
extern FieldGetter<jint, jpattern> Pattern_flags;

extern ClassRef Matcher;
extern Method<jboolean(), jmatcher> Matcher_matches;
extern Method<jstring(jint), jmatcher> Matcher_group;
extern Method<jint(), jmatcher> Matcher_groupCount;

// java.net
extern ClassRef URI;
extern Constructor<juri(jstring)> URI_init;
extern Constructor<juri(jstring, jstring, jstring, jstring)> URI_init_parts;
// Read as fields on the releases the suite verifies, once this JVM's getters
// are seen to answer with their fields.
extern FieldGetter<jstring, juri> URI_getScheme;
extern FieldGetter<jstring, juri> URI_getRawAuthority;
extern FieldGetter<jstring, juri> URI_getRawPath;
extern FieldGetter<jstring, juri> URI_getRawQuery;
extern FieldGetter<jstring, juri> URI_getRawFragment;
extern Method<jstring(), juri> URI_getPath;
extern Method<juri(), juri> URI_normalize;
extern ClassRef URISyntaxException;

extern ClassRef IDN;
extern StaticMethod<jstring(jstring)> IDN_toASCII;

namespace fast {
// Whether java.net.URI's getters hand back their fields as they stand here.
bool uri_getters_return_fields(JNIEnv* env);
// Whether java.util.regex.Pattern's pattern() and flags() do.
bool pattern_getters_known(JNIEnv* env);
}  // namespace fast

}  // namespace native0::jdk
