// JNI descriptors derived from C++ types at compile time: a member slot or a
// natives-table entry states its C++ signature, and its descriptor is built
// from it, so the two cannot disagree.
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
// String belongs does not compile. Subtypes are the reference types that
// pass where this class is asked for as they stand (a String where a
// CharSequence is), Java's widening.
template <ClassName Name, class... Subtypes>
class _jinstance : public _jobject {
 public:
  static constexpr std::string_view internal_name = Name.view();
  template <class U>
  static constexpr bool widens_from = (std::is_convertible_v<U, Subtypes> || ...);
};
template <ClassName Name, class... Subtypes>
using Instance = _jinstance<Name, Subtypes...>*;

// An array whose elements are of the reference type E: String[] is
// ObjectArray<jstring>. It passes wherever a jobjectArray does.
template <class E>
class _jobjectarrayof : public _jobjectArray {
 public:
  using Element = E;
};
template <class E>
using ObjectArray = _jobjectarrayof<E>*;
using jstringArray = ObjectArray<jstring>;

// The platform classes whose instances the bodies hold: a slot of
// java.net.URI takes a juri, never a jstring or a jobject.
using juri = Instance<"java/net/URI">;
using jpattern = Instance<"java/util/regex/Pattern">;
using jmatcher = Instance<"java/util/regex/Matcher">;
using jlocale = Instance<"java/util/Locale">;
using jstringbuilder = Instance<"java/lang/StringBuilder">;
using jprintstream = Instance<"java/io/PrintStream">;
using jenum = Instance<"java/lang/Enum">;
using jclassloader = Instance<"java/lang/ClassLoader">;
using jset = Instance<"java/util/Set">;
using jlist = Instance<"java/util/List">;
// Interfaces that the bodies pass their subtypes as.
using jcharsequence = Instance<"java/lang/CharSequence", jstring>;
using jcollection = Instance<"java/util/Collection", jlist, jset>;

}  // namespace native0

namespace native0::signature {

template <class T>
constexpr bool is_instance = false;
template <ClassName Name, class... S>
constexpr bool is_instance<_jinstance<Name, S...>*> = true;
template <class T>
constexpr bool is_object_array = false;
template <class E>
constexpr bool is_object_array<_jobjectarrayof<E>*> = true;

// Whether a reference of type U passes where a T is asked for: U is T or
// one of its C++ subtypes, or one of the Java subtypes T names. A jobjectArray
// (what JNI makes of any object array) passes as an array of any element
// type, as it did before arrays were typed.
template <class U, class T>
constexpr bool passes_as = [] {
  if constexpr (std::is_convertible_v<U, T>) return true;
  else if constexpr (is_instance<T> && std::is_pointer_v<U>) return std::remove_pointer_t<T>::template widens_from<U>;
  else return is_object_array<T> && std::is_same_v<U, jobjectArray>;
}();

// Descriptor text, built at compile time: N characters and a terminating NUL.
template <std::size_t N>
struct Text {
  char chars[N + 1]{};
  constexpr const char* c_str() const { return chars; }
  constexpr std::string_view view() const { return {chars, N}; }
};

template <std::size_t N>
consteval Text<N - 1> text(const char (&literal)[N]) {
  Text<N - 1> out;
  for (std::size_t i = 0; i + 1 < N; ++i) out.chars[i] = literal[i];
  return out;
}

template <std::size_t... N>
consteval Text<(N + ... + 0)> join(const Text<N>&... parts) {
  Text<(N + ... + 0)> out;
  std::size_t at = 0;
  auto append = [&](std::string_view part) {
    for (char c : part) out.chars[at++] = c;
  };
  (append(parts.view()), ...);
  return out;
}

template <class T>
constexpr bool has_no_java_type = false;

// The field descriptor of the Java type a C++ JNI type carries.
template <class T>
consteval auto field() {
  if constexpr (std::is_void_v<T>) return text("V");
  else if constexpr (std::is_same_v<T, jboolean>) return text("Z");
  else if constexpr (std::is_same_v<T, jbyte>) return text("B");
  else if constexpr (std::is_same_v<T, jchar>) return text("C");
  else if constexpr (std::is_same_v<T, jshort>) return text("S");
  else if constexpr (std::is_same_v<T, jint>) return text("I");
  else if constexpr (std::is_same_v<T, jlong>) return text("J");
  else if constexpr (std::is_same_v<T, jfloat>) return text("F");
  else if constexpr (std::is_same_v<T, jdouble>) return text("D");
  else if constexpr (std::is_same_v<T, jobject>) return text("Ljava/lang/Object;");
  else if constexpr (std::is_same_v<T, jstring>) return text("Ljava/lang/String;");
  else if constexpr (std::is_same_v<T, jclass>) return text("Ljava/lang/Class;");
  else if constexpr (std::is_same_v<T, jthrowable>) return text("Ljava/lang/Throwable;");
  else if constexpr (std::is_same_v<T, jbooleanArray>) return text("[Z");
  else if constexpr (std::is_same_v<T, jbyteArray>) return text("[B");
  else if constexpr (std::is_same_v<T, jcharArray>) return text("[C");
  else if constexpr (std::is_same_v<T, jintArray>) return text("[I");
  else if constexpr (std::is_same_v<T, jlongArray>) return text("[J");
  else if constexpr (std::is_same_v<T, jobjectArray>) return text("[Ljava/lang/Object;");
  else if constexpr (is_object_array<T>) {
    return join(text("["), field<typename std::remove_pointer_t<T>::Element>());
  } else if constexpr (is_instance<T>) {
    constexpr std::string_view name = std::remove_pointer_t<T>::internal_name;
    Text<name.size()> internal;
    for (std::size_t i = 0; i < name.size(); ++i) internal.chars[i] = name[i];
    return join(text("L"), internal, text(";"));
  } else {
    static_assert(has_no_java_type<T>, "this C++ type carries no Java type");
  }
}

template <class Sig>
struct Of {
  static constexpr auto value = field<Sig>();
};
template <class R, class... P>
struct Of<R(P...)> {
  static constexpr auto value = join(text("("), field<P>()..., text(")"), field<R>());
};

// The descriptor of a field type T or a method signature R(P...), as
// static text: descriptor<jboolean(jstring)> reads (Ljava/lang/String;)Z.
template <class Sig>
inline constexpr const char* descriptor = Of<Sig>::value.c_str();

}  // namespace native0::signature
