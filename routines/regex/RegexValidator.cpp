// RegexValidator: matches a value against an ordered list of compiled patterns.
#include <optional>
#include <string_view>

#include "routines/validators.h"
#include "runtime/body.h"
#include "runtime/fixed_expression.h"
#include "runtime/jdk.h"
#include "runtime/translated_classes.h"

namespace native0 {

template <>
TranslatedClass translated_class<7>{"org.vornix.kelvari.validator.routines.RegexValidator"};

namespace {
using namespace jdk;
using namespace validators;
TranslatedClass& klass = translated_class<7>;

// ---- interned literals ----------------------------------------------------
Literal SEPARATOR(klass, ",");
Literal CLOSING(klass, "}");
Literal OPENING(klass, "RegexValidator{");

// ---- bodies ---------------------------------------------------------------

// Source lines of the pattern loop, which isValid, match and validate share.
struct LoopLines {
  jint test;     // i < patterns.length
  jint matcher;  // patterns[i].matcher(value)
  jint matches;  // matcher.matches()
};

// The loop of the three matching methods, up to its first whole match:
//   for (int i = 0; i < patterns.length; i++) {              // at.test
//     Matcher matcher = patterns[i].matcher(value);          // at.matcher
//     if (matcher.matches()) { ...the caller's branch... }   // at.matches
//   }
// Returns whether one matched; `matcher` then holds its matcher. Where the
// caller expects one of the library's own expressions, a pattern verified
// to be it is matched natively.
bool first_match(BodyContext& f, jobject self, jstring value, LoopLines at, std::optional<Matching>& matcher) {
  for (jint i = 0;; ++i) {
    if (i >= f.at(at.test).length(f.at(at.test).get(self, RegexValidator_patterns))) return false;
    Local<jobject> pattern = f.at(at.matcher).aaload(f.at(at.matcher).get(self, RegexValidator_patterns), i);
    matcher.emplace(f.at(at.matcher), pattern, value, f.expected_expression());
    if (matcher->matches(f.at(at.matches))) return true;
  }
}

// public boolean isValid(String value) {
//   if (value == null) return false;
//   for (int i = 0; i < patterns.length; i++)                  // 145
//     if (patterns[i].matcher(value).matches()) return true;   // 146
//   return false;
// }
jboolean JNICALL isValid(JNIEnv* env, jobject self, jstring value) {
  return native_body<jboolean>(env, self, [&](BodyContext& f) -> jboolean {
    if (value == nullptr) return JNI_FALSE;
    std::optional<Matching> matcher;
    return first_match(f, self, value, {145, 146, 146}, matcher);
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
jobjectArray JNICALL match(JNIEnv* env, jobject self, jstring value) {
  return native_body<jobjectArray>(env, self, [&](BodyContext& f) -> Returned<jobjectArray> {
    if (value == nullptr) return nullptr;
    std::optional<Matching> matcher;
    if (!first_match(f, self, value, {165, 166, 167}, matcher)) return nullptr;
    const jint count = matcher->group_count(f.at(168));
    Local<jobjectArray> groups = f.at(169).new_object_array(String, count);
    for (jint j = 0; j < count; ++j) {
      f.at(171).aastore(groups, j, matcher->group(f.at(171), j + 1));
    }
    return groups;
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
jstring JNICALL validate(JNIEnv* env, jobject self, jstring value) {
  return native_body<jstring>(env, self, [&](BodyContext& f) -> Returned<jstring> {
    if (value == nullptr) return nullptr;
    std::optional<Matching> matcher;
    if (!first_match(f, self, value, {192, 193, 194}, matcher)) return nullptr;
    const jint count = matcher->group_count(f.at(195));
    if (count == 1) return matcher->group(f.at(197), 1);
    Local<jobject> buffer = f.at(199).construct(StringBuilder_init);
    for (jint j = 0; j < count; ++j) {
      Local<jstring> component = matcher->group(f.at(201), j + 1);
      if (component != nullptr) f.at(203).call(buffer, StringBuilder_append_String, component);
    }
    return f.at(206).call(buffer, StringBuilder_toString);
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
jstring JNICALL toString(JNIEnv* env, jobject self) {
  return native_body<jstring>(env, self, [&](BodyContext& f) -> Returned<jstring> {
    Local<jobject> buffer = f.at(218).construct(StringBuilder_init);
    f.at(219).call(buffer, StringBuilder_append_String, OPENING);
    for (jint i = 0;; ++i) {
      if (i >= f.at(220).length(f.at(220).get(self, RegexValidator_patterns))) break;
      if (i > 0) f.at(222).call(buffer, StringBuilder_append_String, SEPARATOR);
      Local<jobject> pattern = f.at(224).aaload(f.at(224).get(self, RegexValidator_patterns), i);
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
    {"isValid", "(Ljava/lang/String;)Z", isValid},
    {"match", "(Ljava/lang/String;)[Ljava/lang/String;", match},
    {"validate", "(Ljava/lang/String;)Ljava/lang/String;", validate},
    {"toString", "()Ljava/lang/String;", toString},
    {"native0_special_clinit8", "()V", native0_special_clinit8},
};

NativesTable natives(klass, kNatives);

}  // namespace

}  // namespace native0
