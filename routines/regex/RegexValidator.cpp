// RegexValidator: matches a value against an ordered list of compiled patterns.
#include <string_view>

#include "routines/validators.h"
#include "runtime/body.h"
#include "runtime/fixed_expression.h"
#include "runtime/jdk.h"

namespace native0::regex_validator {

namespace {
using namespace jdk;
using namespace validators;
TranslatedClass& klass = translated::RegexValidator;

// ---- interned literals ----------------------------------------------------
Literal SEPARATOR(klass, ",");
Literal CLOSING(klass, "}");
Literal OPENING(klass, "RegexValidator{");

// ---- bodies ---------------------------------------------------------------

// The pattern at i, with the expression this validator was compiled from
// where its caller read it from a field declared with one: a pattern
// verified to be that expression is then matched natively.
//   patterns[i]   // line
Compiled<jpattern> pattern_at(BodyContext& f, jint line, jregexvalidator self, jint i) {
  return {f.at(line).aaload<jpattern>(f.at(line).get(self, RegexValidator_patterns), i), f.self_expression()};
}

// public boolean isValid(String value) {
//   if (value == null) return false;
//   for (int i = 0; i < patterns.length; i++)                  // 145
//     if (patterns[i].matcher(value).matches()) return true;   // 146
//   return false;
// }
jboolean JNICALL isValid(JNIEnv* env, jregexvalidator self, jstring value) {
  return native_body<jboolean>(env, self, [&](BodyContext& f) -> jboolean {
    if (value == nullptr) return JNI_FALSE;
    for (jint i = 0; i < f.at(145).length(f.at(145).get(self, RegexValidator_patterns)); ++i)
      if (f.at(146).call(f.at(146).call(pattern_at(f, 146, self, i), Pattern_matcher, value), Matcher_matches))
        return JNI_TRUE;
    return JNI_FALSE;
  });
}

// public String[] match(String value) {
//   if (value == null) return null;
//   for (int i = 0; i < patterns.length; i++) {       // 165
//     Matcher matcher = patterns[i].matcher(value);   // 166
//     if (matcher.matches()) {                        // 167
//       int count = matcher.groupCount();             // 168
//       String[] groups = new String[count];          // 169
//       for (int j = 0; j < count; j++) {
//         groups[j] = matcher.group(j + 1);           // 171
//       }
//       return groups;
//     }
//   }
//   return null;
// }
jstringArray JNICALL match(JNIEnv* env, jregexvalidator self, jstring value) {
  return native_body<jstringArray>(env, self, [&](BodyContext& f) -> Returned<jstringArray> {
    if (value == nullptr) return nullptr;
    for (jint i = 0; i < f.at(165).length(f.at(165).get(self, RegexValidator_patterns)); ++i) {
      Matching matcher = f.at(166).call(pattern_at(f, 166, self, i), Pattern_matcher, value);
      if (f.at(167).call(matcher, Matcher_matches)) {
        const jint count = f.at(168).call(matcher, Matcher_groupCount);
        Local<jobjectArray> groups = f.at(169).new_object_array(String, count);
        for (jint j = 0; j < count; ++j) {
          f.at(171).aastore(groups, j, f.at(171).call(matcher, Matcher_group, j + 1));
        }
        return groups;
      }
    }
    return nullptr;
  });
}

// public String validate(String value) {
//   if (value == null) return null;
//   for (int i = 0; i < patterns.length; i++) {       // 192
//     Matcher matcher = patterns[i].matcher(value);   // 193
//     if (matcher.matches()) {                        // 194
//       int count = matcher.groupCount();             // 195
//       if (count == 1) {
//         return matcher.group(1);                    // 197
//       }
//       StringBuilder buffer = new StringBuilder();   // 199
//       for (int j = 0; j < count; j++) {
//         String component = matcher.group(j + 1);    // 201
//         if (component != null) {
//           buffer.append(component);                 // 203
//         }
//       }
//       return buffer.toString();                     // 206
//     }
//   }
//   return null;
// }
jstring JNICALL validate(JNIEnv* env, jregexvalidator self, jstring value) {
  return native_body<jstring>(env, self, [&](BodyContext& f) -> Returned<jstring> {
    if (value == nullptr) return nullptr;
    for (jint i = 0; i < f.at(192).length(f.at(192).get(self, RegexValidator_patterns)); ++i) {
      Matching matcher = f.at(193).call(pattern_at(f, 193, self, i), Pattern_matcher, value);
      if (f.at(194).call(matcher, Matcher_matches)) {
        const jint count = f.at(195).call(matcher, Matcher_groupCount);
        if (count == 1) return f.at(197).call(matcher, Matcher_group, 1);
        Local<jstringbuilder> buffer = f.at(199).construct(StringBuilder_init);
        for (jint j = 0; j < count; ++j) {
          Local<jstring> component = f.at(201).call(matcher, Matcher_group, j + 1);
          if (component != nullptr) f.at(203).call(buffer, StringBuilder_append_String, component);
        }
        return f.at(206).call(buffer, StringBuilder_toString);
      }
    }
    return nullptr;
  });
}

// public String toString() {
//   StringBuilder buffer = new StringBuilder();   // 218
//   buffer.append("RegexValidator{");             // 219
//   for (int i = 0; i < patterns.length; i++) {   // 220
//     if (i > 0) {
//       buffer.append(",");                       // 222
//     }
//     buffer.append(patterns[i].pattern());       // 224
//   }
//   buffer.append("}");                           // 226
//   return buffer.toString();                     // 227
// }
jstring JNICALL toString(JNIEnv* env, jregexvalidator self) {
  return native_body<jstring>(env, self, [&](BodyContext& f) -> Returned<jstring> {
    Local<jstringbuilder> buffer = f.at(218).construct(StringBuilder_init);
    f.at(219).call(buffer, StringBuilder_append_String, OPENING);
    for (jint i = 0;; ++i) {
      if (i >= f.at(220).length(f.at(220).get(self, RegexValidator_patterns))) break;
      if (i > 0) f.at(222).call(buffer, StringBuilder_append_String, SEPARATOR);
      Local<jpattern> pattern = f.at(224).aaload<jpattern>(f.at(224).get(self, RegexValidator_patterns), i);
      f.at(224).call(buffer, StringBuilder_append_String, f.at(224).call(pattern, Pattern_pattern));
    }
    f.at(226).call(buffer, StringBuilder_append_String, CLOSING);
    return f.at(227).call(buffer, StringBuilder_toString);
  });
}

// static {}: no static state. The hook still marks the class initialised,
// which is what lets calls run its bodies directly.
void JNICALL native0_special_clinit8(JNIEnv* env, jclass clazz) {
  static_initialiser(env, klass, [](BodyContext&) {});
}

const Native kNatives[] = {
    {"isValid", isValid},
    {"match", match},
    {"validate", validate},
    {"toString", toString},
    {"native0_special_clinit8", native0_special_clinit8},
};

NativesTable natives(klass, kNatives);

}  // namespace

}  // namespace native0::regex_validator
