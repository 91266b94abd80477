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
// (Z1, I-3, J7, C65, F and D with the bits in hex).
#pragma once

#include <jni.h>

#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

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

// One line of a recording, built word by word from a call's arguments.
class Line {
 public:
  Line(Tokens& tokens, std::string_view head) : tokens_(tokens), text_(head) {}

  const std::string& text() const { return text_; }
  // The last string argument: the descriptor of a GetMethodID call.
  const std::string& last_string() const { return last_string_; }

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
  Line& operator<<(const char* text) {
    last_string_ = text == nullptr ? "" : text;
    return word(quote(text));
  }
  template <class T>
    requires is_primitive<T>
  Line& operator<<(T value) {
    if constexpr (std::is_same_v<T, jint>) last_int_ = value;
    return word(primitive_word(value));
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
  std::string last_string_;
  jmethodID method_ = nullptr;
  jint last_int_ = 0;
};

inline const char* pending_word(bool pending) { return pending ? "pending" : "ok"; }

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
  X(GetVersion) X(FindClass) X(GetSuperclass) X(IsAssignableFrom) X(Throw) X(ThrowNew) X(ExceptionOccurred)  \
  X(ExceptionDescribe) X(ExceptionClear) X(FatalError) X(PushLocalFrame) X(PopLocalFrame) X(NewGlobalRef)    \
  X(DeleteGlobalRef) X(DeleteLocalRef) X(IsSameObject) X(NewLocalRef) X(EnsureLocalCapacity) X(AllocObject)  \
  X(NewObjectV) X(NewObjectA) X(GetObjectClass) X(IsInstanceOf) X(GetMethodID) X(GetStaticMethodID)          \
  REPLAY_CALLS(X, Call) REPLAY_CALLS(X, CallNonvirtual) REPLAY_CALLS(X, CallStatic)                         \
  X(GetFieldID) X(GetStaticFieldID) REPLAY_TYPED(X, Get, Field) REPLAY_TYPED(X, Set, Field)                  \
  REPLAY_TYPED(X, GetStatic, Field) REPLAY_TYPED(X, SetStatic, Field)                                        \
  X(NewStringUTF) X(GetStringLength) X(GetStringUTFLength) X(GetArrayLength) X(NewObjectArray)               \
  X(GetObjectArrayElement) X(SetObjectArrayElement) REPLAY_PRIMITIVE(X, New, Array)                          \
  REPLAY_PRIMITIVE(X, Set, ArrayRegion) X(UnregisterNatives) X(MonitorEnter) X(MonitorExit)                  \
  X(ExceptionCheck) X(NewWeakGlobalRef) X(DeleteWeakGlobalRef) X(GetObjectRefType) X(GetModule)

// Get<Type>ArrayRegion: the answer carries the elements written.
#define REPLAY_REGION_READS(X) REPLAY_PRIMITIVE(X, Get, ArrayRegion)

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

// Fills a side's function table: Plain<member>::function for the plain
// functions, RegionRead<member>::function for the region reads, the side's
// own RegisterNatives, and Stub<slot>::function everywhere else.
template <template <auto> class Plain, template <auto> class RegionRead, template <std::size_t> class Stub>
void fill_table(JNINativeInterface_& table, decltype(JNINativeInterface_::RegisterNatives) register_natives) {
  fill_with_stubs<Stub>(table);
#define REPLAY_INSTALL(Kind, fn)                   \
  Kind<&JNINativeInterface_::fn>::name = #fn; \
  table.fn = Kind<&JNINativeInterface_::fn>::function;
#define REPLAY_INSTALL_PLAIN(fn) REPLAY_INSTALL(Plain, fn)
#define REPLAY_INSTALL_REGION_READ(fn) REPLAY_INSTALL(RegionRead, fn)
  REPLAY_PLAIN_FUNCTIONS(REPLAY_INSTALL_PLAIN)
  REPLAY_REGION_READS(REPLAY_INSTALL_REGION_READ)
#undef REPLAY_INSTALL_REGION_READ
#undef REPLAY_INSTALL_PLAIN
#undef REPLAY_INSTALL
  table.RegisterNatives = register_natives;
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
