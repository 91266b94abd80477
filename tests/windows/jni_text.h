// The text form of the library's JNI conversation, shared by the recorder
// (Linux, inside a JVM) and the replayer (Windows, under Wine). Both sides
// turn a call into the same line, so a replay only has to compare lines.
//
// A recording, one event a line:
//   onload                            JNI_OnLoad entered
//   enter K NAME DESCRIPTOR SELF ARG... native number K entered (numbered in
//                                     the order RegisterNatives bound them)
//   call FUNCTION ARG...              a JNI call made by the library
//   ret VALUE ok|pending OUT...       its answer, whether an exception is now
//                                     pending, and what it wrote to buffers
//   exit VALUE ok|pending             the library returns to its caller
//   # ...                             a note for people
// Calls into the library made while a JNI call runs (a class initialiser
// binding and running its natives, a Java method calling a native) appear
// between that call and its ret. Values: oN/mN/fN for object handles, method
// IDs and field IDs (numbered as first seen), null, "text" (escaped, never a
// blank inside), - for no value, a type letter and number for primitives
// (Z1, I-3, J7, C65, F and D with the bits in hex), & for an out-pointer the
// library passed.
//
// Memory travels by value. A buffer the JVM hands the library (string chars,
// array elements) is bN, numbered as handed out; its answer is
//   ret bN ok|pending ISCOPY [TYPE] CONTENTS
// and its Release call carries the contents written back (array modes 0 and
// JNI_COMMIT). Contents are "modified UTF-8" for UTF chars, u"UTF-16" with
// \uXXXX escapes for jchar strings, and one typed word per array element.
// A region read's answer carries the contents it wrote; a method ID's answer
// carries the method's descriptor, to read the arguments of calls of it.
#pragma once

#include <jni.h>

#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "jni_function_names.h"

namespace replay {

static_assert(sizeof(JNINativeInterface_) == kJniFunctionNames.size() * sizeof(void*),
              "the generated name list does not match jni.h");

// How a side names what it hands out or receives.
class Tokens {
 public:
  virtual ~Tokens() = default;
  virtual std::string object(jobject handle) = 0;
  virtual std::string method(jmethodID id) = 0;
  virtual std::string field(jfieldID id) = 0;
  // The method's descriptor, to read the arguments of a call of it.
  virtual std::string descriptor(jmethodID id) = 0;
};

// One parameter letter per parameter (L for every reference type).
inline std::string param_letters(std::string_view descriptor) {
  std::string letters;
  std::size_t i = 1;
  while (i < descriptor.size() && descriptor[i] != ')') {
    const std::size_t start = i;
    while (i < descriptor.size() && descriptor[i] == '[') ++i;
    if (i < descriptor.size() && descriptor[i] == 'L') i = descriptor.find(';', i);
    if (i >= descriptor.size()) break;
    letters += i > start ? 'L' : descriptor[i];
    ++i;
  }
  return letters;
}

inline char result_letter(std::string_view descriptor) {
  const std::size_t close = descriptor.find(')');
  if (close == std::string_view::npos || close + 1 >= descriptor.size()) return '?';
  const char c = descriptor[close + 1];
  return c == '[' ? 'L' : c;
}

// The type letter of each primitive JNI type, and R for a reference kind.
template <class T>
constexpr char type_letter() {
  if constexpr (std::is_same_v<T, jboolean>) return 'Z';
  else if constexpr (std::is_same_v<T, jbyte>) return 'B';
  else if constexpr (std::is_same_v<T, jchar>) return 'C';
  else if constexpr (std::is_same_v<T, jshort>) return 'S';
  else if constexpr (std::is_same_v<T, jint>) return 'I';
  else if constexpr (std::is_same_v<T, jlong>) return 'J';
  else if constexpr (std::is_same_v<T, jfloat>) return 'F';
  else if constexpr (std::is_same_v<T, jdouble>) return 'D';
  else if constexpr (std::is_same_v<T, jobjectRefType>) return 'R';
  else return 0;
}

template <class T>
constexpr bool is_primitive = type_letter<T>() != 0;

// Floats travel as their bits, so that both sides write them alike.
template <class T>
std::string primitive_word(T value) {
  char word[40];
  if constexpr (std::is_same_v<T, jfloat>) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::snprintf(word, sizeof word, "F%08lx", static_cast<unsigned long>(bits));
  } else if constexpr (std::is_same_v<T, jdouble>) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::snprintf(word, sizeof word, "D%016llx", static_cast<unsigned long long>(bits));
  } else {
    std::snprintf(word, sizeof word, "%c%lld", type_letter<T>(), static_cast<long long>(value));
  }
  return word;
}

inline std::string quote(const char* text) {
  if (text == nullptr) return "null";
  std::string word = "\"";
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c) {
    if (*c > ' ' && *c < 0x7f && *c != '"' && *c != '\\') {
      word += static_cast<char>(*c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", *c);
      word += escape;
    }
  }
  return word + "\"";
}

inline std::string quote_utf16(const jchar* units, jsize count) {
  std::string word = "u\"";
  for (jsize i = 0; i < count; ++i) {
    const jchar c = units[i];
    if (c > ' ' && c < 0x7f && c != '"' && c != '\\') {
      word += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      word += escape;
    }
  }
  return word + "\"";
}

// Reads back a word of quote (prefix "", escape \xNN) or quote_utf16 (prefix
// u, escape \uXXXX); false for anything else.
template <class Unit>
bool unquote(std::string_view word, std::string_view prefix, char escape, std::vector<Unit>& units) {
  const std::size_t digits = 2 * sizeof(Unit);
  if (word.size() < prefix.size() + 2 || word.substr(0, prefix.size()) != prefix || word[prefix.size()] != '"' ||
      word.back() != '"')
    return false;
  const std::string_view body = word.substr(prefix.size() + 1, word.size() - prefix.size() - 2);
  units.clear();
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '"') return false;
    if (body[i] != '\\') {
      units.push_back(static_cast<Unit>(static_cast<unsigned char>(body[i])));
      continue;
    }
    if (i + 1 + digits >= body.size() || body[i + 1] != escape) return false;
    unsigned long value = 0;
    for (std::size_t d = 0; d < digits; ++d) {
      const char h = body[i + 2 + d];
      const int nibble = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : -1;
      if (nibble < 0) return false;
      value = value * 16 + static_cast<unsigned long>(nibble);
    }
    units.push_back(static_cast<Unit>(value));
    i += 1 + digits;
  }
  return true;
}

// What a buffer holds: a primitive type letter for array elements, or a
// string's characters in one of these forms.
constexpr char kUtf8Text = '"';   // modified UTF-8, NUL-terminated
constexpr char kUtf16Text = 'u';  // UTF-16 code units

// Calls f with a value of the primitive type of a type letter; false for none.
template <class F>
bool visit_primitive(char letter, F&& f) {
  switch (letter) {
    case 'Z': f(jboolean{}); return true;
    case 'B': f(jbyte{}); return true;
    case 'C': f(jchar{}); return true;
    case 'S': f(jshort{}); return true;
    case 'I': f(jint{}); return true;
    case 'J': f(jlong{}); return true;
    case 'F': f(jfloat{}); return true;
    case 'D': f(jdouble{}); return true;
    default: return false;
  }
}

// The contents kind of what a string or array function reads or hands out.
template <class Owner, class Unit>
constexpr char contents_kind() {
  using Plain = std::remove_const_t<Unit>;
  if constexpr (std::is_same_v<Owner, jstring>) return std::is_same_v<Plain, char> ? kUtf8Text : kUtf16Text;
  else return type_letter<Plain>();
}

inline const char* out_word(const void* out_pointer) { return out_pointer == nullptr ? "null" : "&"; }

// Buffers the JVM handed the library and it has not released yet.
class Buffers {
 public:
  struct Buffer {
    long number;
    char kind;
    jsize count;    // elements or code units; bytes before the NUL for UTF-8
    bool critical;  // from Get*Critical: no other JNI call until released
  };

  const Buffer& add(const void* data, char kind, jsize count, bool critical) {
    return live_.insert_or_assign(data, Buffer{++handed_out_, kind, count, critical}).first->second;
  }
  const Buffer* find(const void* data) const {
    auto it = live_.find(data);
    return it == live_.end() ? nullptr : &it->second;
  }
  void remove(const void* data) { live_.erase(data); }
  bool in_critical() const {
    for (const auto& [data, buffer] : live_)
      if (buffer.critical) return true;
    return false;
  }
  static std::string token(long number) { return "b" + std::to_string(number); }
  // A pointer never handed out shows as b? and its address.
  std::string token(const void* data) const {
    if (data == nullptr) return "null";
    if (const Buffer* buffer = find(data)) return token(buffer->number);
    char unknown[40];
    std::snprintf(unknown, sizeof unknown, "b?%p", data);
    return unknown;
  }

 private:
  std::map<const void*, Buffer> live_;
  long handed_out_ = 0;
};

// One line of a recording, built word by word from a call's arguments.
class Line {
 public:
  Line(Tokens& tokens, std::string_view head) : tokens_(tokens), text_(head) {}

  const std::string& text() const { return text_; }

  Line& word(std::string_view w) {
    text_ += ' ';
    text_ += w;
    return *this;
  }

  Line& operator<<(jobject handle) { return word(tokens_.object(handle)); }
  Line& operator<<(jmethodID id) {
    method_ = id;
    return word(tokens_.method(id));
  }
  Line& operator<<(jfieldID id) { return word(tokens_.field(id)); }
  Line& operator<<(const char* text) { return word(quote(text)); }
  template <class T>
    requires is_primitive<T>
  Line& operator<<(T value) {
    if constexpr (std::is_same_v<T, jint>) last_int_ = value;
    return word(primitive_word(value));
  }
  // The contents of a buffer of a kind: count elements or UTF-16 units, or
  // UTF-8 text up to its NUL.
  Line& contents(char kind, const void* data, jsize count) {
    if (data == nullptr) return word("null");
    if (kind == kUtf8Text) return word(quote(static_cast<const char*>(data)));
    if (kind == kUtf16Text) return word(quote_utf16(static_cast<const jchar*>(data), count));
    visit_primitive(kind, [&](auto type) {
      for (jsize i = 0; i < count; ++i) *this << static_cast<const decltype(type)*>(data)[i];
    });
    return *this;
  }

  // Array contents given to Set<Type>ArrayRegion: as many as the length before.
  template <class T>
    requires is_primitive<T>
  Line& operator<<(const T* values) {
    const jint count = last_int_;
    for (jint i = 0; i < count; ++i) *this << values[i];
    return *this;
  }

  // The variable arguments of a call of the last method ID, by its descriptor.
  Line& operator<<(va_list arguments) {
    va_list args;
    va_copy(args, arguments);
    for (char c : param_letters(tokens_.descriptor(method_))) {
      switch (c) {
        case 'Z': *this << static_cast<jboolean>(va_arg(args, int)); break;
        case 'B': *this << static_cast<jbyte>(va_arg(args, int)); break;
        case 'C': *this << static_cast<jchar>(va_arg(args, int)); break;
        case 'S': *this << static_cast<jshort>(va_arg(args, int)); break;
        case 'I': *this << va_arg(args, jint); break;
        case 'J': *this << va_arg(args, jlong); break;
        case 'F': *this << static_cast<jfloat>(va_arg(args, double)); break;
        case 'D': *this << va_arg(args, jdouble); break;
        default: *this << va_arg(args, jobject); break;
      }
    }
    va_end(args);
    return *this;
  }
  Line& operator<<(const jvalue* args) {
    std::size_t i = 0;
    for (char c : param_letters(tokens_.descriptor(method_))) {
      const jvalue& v = args[i++];
      switch (c) {
        case 'Z': *this << v.z; break;
        case 'B': *this << v.b; break;
        case 'C': *this << v.c; break;
        case 'S': *this << v.s; break;
        case 'I': *this << v.i; break;
        case 'J': *this << v.j; break;
        case 'F': *this << v.f; break;
        case 'D': *this << v.d; break;
        default: *this << v.l; break;
      }
    }
    return *this;
  }
  Line& operator<<(const JNINativeMethod* methods) {
    const jint count = last_int_;
    for (jint i = 0; i < count; ++i) {
      *this << static_cast<const char*>(methods[i].name);
      *this << static_cast<const char*>(methods[i].signature);
    }
    return *this;
  }

 private:
  Tokens& tokens_;
  std::string text_;
  jmethodID method_ = nullptr;
  jint last_int_ = 0;
};

inline const char* pending_word(bool pending) { return pending ? "pending" : "ok"; }

// A Release call: the handle, the buffer, the mode for arrays, and for modes
// 0 and JNI_COMMIT the contents the library writes back.
template <class... Mode>
Line release_line(Tokens& tokens, const Buffers& buffers, const char* name, jobject owner, const void* data,
                  Mode... mode) {
  static_assert(sizeof...(Mode) <= 1);
  Line line(tokens, "call");
  line.word(name) << owner;
  line.word(buffers.token(data));
  ((line << mode), ...);
  const Buffers::Buffer* buffer = buffers.find(data);
  if (buffer != nullptr && ((mode != JNI_ABORT) && ...) && sizeof...(Mode) == 1)
    line.contents(buffer->kind, data, buffer->count);
  return line;
}

// The JNI functions both sides handle alike: every argument is a value,
// a handle, an ID, a string, or the arguments of the method ID before it.
#define REPLAY_TYPED(X, P, S)                                                                           \
  X(P##Object##S) X(P##Boolean##S) X(P##Byte##S) X(P##Char##S) X(P##Short##S) X(P##Int##S) X(P##Long##S) \
  X(P##Float##S) X(P##Double##S)
#define REPLAY_PRIMITIVE(X, P, S)                                                                     \
  X(P##Boolean##S) X(P##Byte##S) X(P##Char##S) X(P##Short##S) X(P##Int##S) X(P##Long##S) X(P##Float##S) \
  X(P##Double##S)
#define REPLAY_CALLS(X, P)                                                              \
  REPLAY_TYPED(X, P, MethodV) REPLAY_TYPED(X, P, MethodA) X(P##VoidMethodV) X(P##VoidMethodA)
#define REPLAY_PLAIN_FUNCTIONS(X)                                                                            \
  X(GetVersion) X(FindClass) X(FromReflectedMethod) X(FromReflectedField) X(ToReflectedMethod)               \
  X(GetSuperclass) X(IsAssignableFrom) X(ToReflectedField) X(Throw) X(ThrowNew) X(ExceptionOccurred)         \
  X(ExceptionDescribe) X(ExceptionClear) X(FatalError) X(PushLocalFrame) X(PopLocalFrame) X(NewGlobalRef)    \
  X(DeleteGlobalRef) X(DeleteLocalRef) X(IsSameObject) X(NewLocalRef) X(EnsureLocalCapacity) X(AllocObject)  \
  X(NewObjectV) X(NewObjectA) X(GetObjectClass) X(IsInstanceOf) X(GetMethodID) X(GetStaticMethodID)          \
  REPLAY_CALLS(X, Call) REPLAY_CALLS(X, CallNonvirtual) REPLAY_CALLS(X, CallStatic)                         \
  X(GetFieldID) X(GetStaticFieldID) REPLAY_TYPED(X, Get, Field) REPLAY_TYPED(X, Set, Field)                  \
  REPLAY_TYPED(X, GetStatic, Field) REPLAY_TYPED(X, SetStatic, Field)                                        \
  X(NewStringUTF) X(GetStringLength) X(GetStringUTFLength) X(GetArrayLength) X(NewObjectArray)               \
  X(GetObjectArrayElement) X(SetObjectArrayElement) REPLAY_PRIMITIVE(X, New, Array)                          \
  REPLAY_PRIMITIVE(X, Set, ArrayRegion) X(UnregisterNatives) X(MonitorEnter) X(MonitorExit)                  \
  X(ExceptionCheck) X(NewWeakGlobalRef) X(DeleteWeakGlobalRef) X(GetObjectRefType) X(GetDirectBufferCapacity) \
  X(GetModule)

// Region reads: the answer carries what was written to the caller's buffer.
#define REPLAY_REGION_READS(X) REPLAY_PRIMITIVE(X, Get, ArrayRegion) X(GetStringRegion) X(GetStringUTFRegion)

// The ... forms of the calls, each with its va_list form.
#define REPLAY_VARIADIC_CALLS(X, P)                                                                          \
  X(P##ObjectMethod, P##ObjectMethodV) X(P##BooleanMethod, P##BooleanMethodV) X(P##ByteMethod, P##ByteMethodV) \
  X(P##CharMethod, P##CharMethodV) X(P##ShortMethod, P##ShortMethodV) X(P##IntMethod, P##IntMethodV)           \
  X(P##LongMethod, P##LongMethodV) X(P##FloatMethod, P##FloatMethodV) X(P##DoubleMethod, P##DoubleMethodV)     \
  X(P##VoidMethod, P##VoidMethodV)
#define REPLAY_VARIADIC_FUNCTIONS(X)                                                                 \
  REPLAY_VARIADIC_CALLS(X, Call) REPLAY_VARIADIC_CALLS(X, CallNonvirtual) REPLAY_VARIADIC_CALLS(X, CallStatic) \
  X(NewObject, NewObjectV)

// Functions that hand the library a buffer of a string's or an array's
// contents, and those that take it back.
#define REPLAY_HANDING_FUNCTIONS(X) \
  X(GetStringUTFChars) X(GetStringChars) X(GetStringCritical) REPLAY_PRIMITIVE(X, Get, ArrayElements)
#define REPLAY_TAKING_FUNCTIONS(X)                                                                 \
  X(ReleaseStringUTFChars) X(ReleaseStringChars) X(ReleaseStringCritical)                          \
  REPLAY_PRIMITIVE(X, Release, ArrayElements) X(ReleasePrimitiveArrayCritical)

// Each primitive array type: its letter, element type and name in JNI's.
#define REPLAY_PRIMITIVE_ARRAYS(X)                                                                        \
  X('Z', jboolean, Boolean) X('B', jbyte, Byte) X('C', jchar, Char) X('S', jshort, Short) X('I', jint, Int) \
  X('J', jlong, Long) X('F', jfloat, Float) X('D', jdouble, Double)

// The ... form of a call: its arguments as a va_list, handed to the side's
// ListForm<va_list form>::call_as under the ... form's name.
template <template <auto> class ListForm, auto Member, auto ListMember>
struct VariadicCall;
template <template <auto> class ListForm, class R, class Target,
          R(JNICALL* JNINativeInterface_::*Member)(JNIEnv*, Target, jmethodID, ...), auto ListMember>
struct VariadicCall<ListForm, Member, ListMember> {
  static inline const char* name = nullptr;
  static R JNICALL function(JNIEnv* env, Target target, jmethodID method, ...) {
    va_list args;
    va_start(args, method);
    struct End {
      va_list& args;
      ~End() { va_end(args); }
    } end{args};
    return ListForm<ListMember>::call_as(name, env, target, method, args);
  }
};
template <template <auto> class ListForm, class R,
          R(JNICALL* JNINativeInterface_::*Member)(JNIEnv*, jobject, jclass, jmethodID, ...), auto ListMember>
struct VariadicCall<ListForm, Member, ListMember> {
  static inline const char* name = nullptr;
  static R JNICALL function(JNIEnv* env, jobject target, jclass clazz, jmethodID method, ...) {
    va_list args;
    va_start(args, method);
    struct End {
      va_list& args;
      ~End() { va_end(args); }
    } end{args};
    return ListForm<ListMember>::call_as(name, env, target, clazz, method, args);
  }
};

template <auto Member, auto Other>
constexpr bool is_function() {
  if constexpr (std::is_same_v<decltype(Member), decltype(Other)>) return Member == Other;
  else return false;
}

// The functions JNI allows between Get*Critical and its Release.
template <auto Member>
constexpr bool allowed_in_critical() {
  return is_function<Member, &JNINativeInterface_::GetStringCritical>() ||
         is_function<Member, &JNINativeInterface_::ReleaseStringCritical>() ||
         is_function<Member, &JNINativeInterface_::GetPrimitiveArrayCritical>() ||
         is_function<Member, &JNINativeInterface_::ReleasePrimitiveArrayCritical>();
}

// Fills every slot of a function table with Stub<slot>::function, the
// failure of a function that the side does not handle.
template <template <std::size_t> class Stub, std::size_t... Slot>
void fill_with_stubs(JNINativeInterface_& table, std::index_sequence<Slot...>) {
  void* stubs[] = {reinterpret_cast<void*>(&Stub<Slot>::function)...};
  std::memcpy(&table, stubs, sizeof table);
}
template <template <std::size_t> class Stub>
void fill_with_stubs(JNINativeInterface_& table) {
  fill_with_stubs<Stub>(table, std::make_index_sequence<kJniFunctionNames.size()>{});
}

// Fills a side's function table from its templates, each for one group of
// functions above (the ... forms go through Plain's call_as), and Stub for
// every slot left. The side then sets the functions it handles one by one
// (RegisterNatives, GetPrimitiveArrayCritical, ...).
template <template <auto> class Plain, template <auto> class RegionRead, template <auto> class Handing,
          template <auto> class Taking, template <std::size_t> class Stub>
void fill_table(JNINativeInterface_& table) {
  fill_with_stubs<Stub>(table);
#define REPLAY_INSTALL(Kind, fn)                   \
  Kind<&JNINativeInterface_::fn>::name = #fn; \
  table.fn = Kind<&JNINativeInterface_::fn>::function;
#define REPLAY_INSTALL_PLAIN(fn) REPLAY_INSTALL(Plain, fn)
#define REPLAY_INSTALL_REGION_READ(fn) REPLAY_INSTALL(RegionRead, fn)
#define REPLAY_INSTALL_HANDING(fn) REPLAY_INSTALL(Handing, fn)
#define REPLAY_INSTALL_TAKING(fn) REPLAY_INSTALL(Taking, fn)
#define REPLAY_INSTALL_VARIADIC(fn, list_fn)                                                         \
  VariadicCall<Plain, &JNINativeInterface_::fn, &JNINativeInterface_::list_fn>::name = #fn; \
  table.fn = VariadicCall<Plain, &JNINativeInterface_::fn, &JNINativeInterface_::list_fn>::function;
  REPLAY_PLAIN_FUNCTIONS(REPLAY_INSTALL_PLAIN)
  REPLAY_REGION_READS(REPLAY_INSTALL_REGION_READ)
  REPLAY_HANDING_FUNCTIONS(REPLAY_INSTALL_HANDING)
  REPLAY_TAKING_FUNCTIONS(REPLAY_INSTALL_TAKING)
  REPLAY_VARIADIC_FUNCTIONS(REPLAY_INSTALL_VARIADIC)
#undef REPLAY_INSTALL_VARIADIC
#undef REPLAY_INSTALL_TAKING
#undef REPLAY_INSTALL_HANDING
#undef REPLAY_INSTALL_REGION_READ
#undef REPLAY_INSTALL_PLAIN
#undef REPLAY_INSTALL
}

// Native methods by machine shape: Use<R, A...>::make() for the C types of a
// descriptor, every reference as jobject. Parameters of type Z, I, J or a
// reference, at most three of them, cover the library's natives; any other
// shape gives Result{}.
constexpr std::size_t kMaxNativeParams = 3;

template <class Result, template <class, class...> class Use, class R, class... A>
Result with_params(std::string_view letters) {
  if (letters.empty()) return Use<R, A...>::make();
  if constexpr (sizeof...(A) < kMaxNativeParams) {
    const std::string_view rest = letters.substr(1);
    switch (letters[0]) {
      case 'L': return with_params<Result, Use, R, A..., jobject>(rest);
      case 'Z': return with_params<Result, Use, R, A..., jboolean>(rest);
      case 'I': return with_params<Result, Use, R, A..., jint>(rest);
      case 'J': return with_params<Result, Use, R, A..., jlong>(rest);
      default: break;
    }
  }
  return Result{};
}

template <class Result, template <class, class...> class Use>
Result for_shape(std::string_view descriptor) {
  const std::string letters = param_letters(descriptor);
  switch (result_letter(descriptor)) {
    case 'V': return with_params<Result, Use, void>(letters);
    case 'Z': return with_params<Result, Use, jboolean>(letters);
    case 'I': return with_params<Result, Use, jint>(letters);
    case 'J': return with_params<Result, Use, jlong>(letters);
    case 'L': return with_params<Result, Use, jobject>(letters);
    default: return Result{};
  }
}

}  // namespace replay
