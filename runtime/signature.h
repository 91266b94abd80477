// JNI descriptors checked against C++ types at compile time. A member slot
// or natives-table entry states its C++ signature; a descriptor string that
// does not fit it in arity and kinds does not compile.
#pragma once

#include <jni.h>

#include <cstddef>
#include <string_view>
#include <type_traits>

namespace native0 {

// A class's name as a template argument, given as its internal name
// ("java/net/URI") or its binary name ("java.net.URI"), and kept as the
// internal name, which descriptors use.
template <std::size_t N>
struct ClassName {
  char text[N];
  consteval ClassName(const char (&name)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = name[i] == '.' ? '/' : name[i];
  }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

// The reference type of instances of one class, told apart from every other
// class's as jni.h tells jstring from jobject: a call whose slot names the
// class takes only a receiver or argument of its type, so a URI where a
// String belongs does not compile.
template <ClassName Name>
class _jinstance : public _jobject {
 public:
  static constexpr std::string_view internal_name = Name.view();
};
template <ClassName Name>
using Instance = _jinstance<Name>*;

}  // namespace native0

namespace native0::signature {

template <class T>
constexpr bool is_instance = false;
template <ClassName Name>
constexpr bool is_instance<_jinstance<Name>*> = true;

// The length of the field descriptor at the start of d, or 0 if there is none.
constexpr std::size_t token_length(std::string_view d) {
  std::size_t dims = 0;
  while (dims < d.size() && d[dims] == '[') ++dims;
  if (dims == d.size()) return 0;
  switch (d[dims]) {
    case 'Z': case 'B': case 'C': case 'S': case 'I': case 'J': case 'F': case 'D':
      return dims + 1;
    case 'L': {
      const std::size_t end = d.find(';', dims);
      return end == std::string_view::npos || end == dims + 1 ? 0 : end + 1;
    }
    default:
      return 0;
  }
}

// Whether a C++ JNI type can carry a value of the field descriptor t.
template <class T>
constexpr bool fits(std::string_view t) {
  if constexpr (std::is_same_v<T, void>) return t == "V";
  else if constexpr (std::is_same_v<T, jboolean>) return t == "Z";
  else if constexpr (std::is_same_v<T, jbyte>) return t == "B";
  else if constexpr (std::is_same_v<T, jchar>) return t == "C";
  else if constexpr (std::is_same_v<T, jshort>) return t == "S";
  else if constexpr (std::is_same_v<T, jint>) return t == "I";
  else if constexpr (std::is_same_v<T, jlong>) return t == "J";
  else if constexpr (std::is_same_v<T, jfloat>) return t == "F";
  else if constexpr (std::is_same_v<T, jdouble>) return t == "D";
  else if constexpr (std::is_same_v<T, jstring>) return t == "Ljava/lang/String;";
  else if constexpr (std::is_same_v<T, jclass>) return t == "Ljava/lang/Class;";
  else if constexpr (std::is_same_v<T, jintArray>) return t == "[I";
  else if constexpr (std::is_same_v<T, jbooleanArray>) return t == "[Z";
  else if constexpr (std::is_same_v<T, jobjectArray>) return t.size() > 1 && t[0] == '[' && (t[1] == 'L' || t[1] == '[');
  else if constexpr (std::is_same_v<T, jthrowable>) return t.front() == 'L';
  else if constexpr (std::is_same_v<T, jobject>) return t.front() == 'L' || t.front() == '[';
  else if constexpr (is_instance<T>) {
    constexpr std::string_view name = std::remove_pointer_t<T>::internal_name;
    return t.size() == name.size() + 2 && t.front() == 'L' && t.substr(1, name.size()) == name && t.back() == ';';
  }
  else return false;
}

template <class Sig>
struct Method;

template <class R, class... P>
struct Method<R(P...)> {
  static constexpr bool matches(std::string_view d) {
    if (d.empty() || d.front() != '(') return false;
    d.remove_prefix(1);
    bool ok = true;
    [[maybe_unused]] auto parameter = [&]<class T>() {
      const std::size_t n = token_length(d);
      if (n == 0 || !fits<T>(d.substr(0, n))) ok = false;
      else d.remove_prefix(n);
    };
    (parameter.template operator()<P>(), ...);
    if (!ok || d.empty() || d.front() != ')') return false;
    d.remove_prefix(1);
    if (std::is_void_v<R>) return d == "V";
    return token_length(d) == d.size() && fits<R>(d);
  }
};

// A descriptor string that has been checked against Sig: a method
// signature R(P...) or a field type T. Only a constant that fits converts.
template <class Sig>
struct Descriptor {
  const char* text;

  template <std::size_t N>
  consteval Descriptor(const char (&descriptor)[N]) : text(descriptor) {
    const std::string_view d(descriptor, N - 1);
    bool ok;
    if constexpr (std::is_function_v<Sig>) ok = Method<Sig>::matches(d);
    else ok = token_length(d) == d.size() && fits<Sig>(d);
    if (!ok) throw "the descriptor does not match the C++ signature";
  }
};

}  // namespace native0::signature
