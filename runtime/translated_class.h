// Per-class static state of a translated class: its interned literals, the
// classes and members its bodies reach (cached), and its natives table.
#pragma once

#include <jni.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

#include "signature.h"

namespace native0 {

// Unwinds a native body: a Java exception is pending. Only the body wrapper
// (native_entry.h) catches it.
struct JavaPending {};

// One entry of a natives table: the Java name of a body, whose descriptor is
// derived from the body's C++ type (the parameters after the environment and
// the receiver, and the result).
struct Native {
  const char* name;
  const char* descriptor;
  void* function;

  template <class R, class Receiver, class... A>
  Native(const char* name, R(JNICALL* body)(JNIEnv*, Receiver, A...))
      : name(name), descriptor(signature::descriptor<R(A...)>), function(reinterpret_cast<void*>(body)) {}
};

// Everything that holds JNI global or weak global references made by this
// copy of the library, so that they can all be given back when it is
// unloaded. Holders link themselves in while the library is being loaded.
class GlobalRefHolder {
 public:
  GlobalRefHolder();
  GlobalRefHolder(const GlobalRefHolder&) = delete;
  GlobalRefHolder& operator=(const GlobalRefHolder&) = delete;

  // Deletes every reference of every holder. Only for the library's unload:
  // no body may run afterwards.
  static void release_all(JNIEnv* env);

 protected:
  ~GlobalRefHolder() = default;
  virtual void release(JNIEnv* env) = 0;

 private:
  GlobalRefHolder* next_;
};

class Literal;

// A translated class: its binary name, its literals (interned at
// registration, in the order they are declared) and its natives. Its
// literals and natives table attach to it as the library's static objects
// are constructed, so it is defined in its class's file, before them.
class TranslatedClass {
 public:
  explicit TranslatedClass(const char* binary_name) : binary_name_(binary_name) {}
  TranslatedClass(const TranslatedClass&) = delete;

  const char* binary_name() const { return binary_name_; }

  // Interns the literals (once: later calls reuse them), binds the natives
  // on clazz (unless null) and reports a pending exception on standard
  // error, leaving none pending. Stops at the first failure.
  void register_natives(JNIEnv* env, jclass clazz);

  // True for the first caller only: a static initialiser runs once.
  bool claim_static_initialiser() { return !static_initialiser_claimed_.exchange(true, std::memory_order_acq_rel); }
  // Set once the static initialiser hook has run to its end: from then on a
  // call can reach the class's natives without the virtual machine making
  // sure the class is initialised.
  void mark_initialised() { initialised_.store(true, std::memory_order_release); }
  bool initialised() const { return initialised_.load(std::memory_order_acquire); }

  // The registry, translated_classes(): the class the Java side registers
  // under that number; null if none.
  static TranslatedClass* numbered(jint number);
  // Its native of that name and descriptor; null if none.
  const Native* native(const char* name, const char* descriptor) const;

 private:
  friend class Literal;
  friend struct NativesTable;
  bool intern_literals(JNIEnv* env);

  const char* binary_name_;
  Literal* first_literal_ = nullptr;
  Literal* last_literal_ = nullptr;
  std::span<const Native> natives_;
  std::atomic<bool> static_initialiser_claimed_{false};
  std::atomic<bool> initialised_{false};
  std::mutex registration_lock_;
};

// A translated class declared with the number the Java side registers it
// under (see in_class_numbers).
template <int Number>
class NumberedClass final : public TranslatedClass {
 public:
  static constexpr int number = Number;
  explicit NumberedClass(const char* binary_name) : TranslatedClass(binary_name) {}
};

// The registry of the translated classes, as a table indexed by class
// number: listed each once, in their numbers from 0, else the build stops
// here. The library's is written once, beside the classes
// (routines/validators.h); the runtime's own tests supply a table of theirs.
template <int... N>
consteval std::array<TranslatedClass*, sizeof...(N)> in_class_numbers(NumberedClass<N>&... classes) {
  int number = 0;
  for (int declared : {N...})
    if (declared != number++) throw "the translated classes are listed each once, in their class numbers";
  return {&classes...};
}
// The registry, which registration (TranslatedClass::numbered) reads;
// defined beside the classes, not in the runtime.
std::span<TranslatedClass* const> translated_classes();

// Gives a class its natives table; declared after the bodies.
struct NativesTable {
  template <std::size_t N>
  NativesTable(TranslatedClass& owner, const Native (&natives)[N]) {
    owner.natives_ = natives;
  }
};

// A string constant of a class's Java code, interned at registration and
// borrowed by the bodies (a global reference, never deleted by them).
class Literal final : public GlobalRefHolder {
 public:
  Literal(TranslatedClass& owner, const char* text);
  // An entry of a LiteralTable: only ever stored into arrays, so it is not
  // made known to StringChars (see StringChars::add_literal).
  struct TableEntry {};
  Literal(TranslatedClass& owner, const char* text, TableEntry) : Literal(owner, text) { known_text_ = false; }

  const char* text() const { return text_; }
  jstring get() const { return interned_.load(std::memory_order_acquire); }
  operator jstring() const { return get(); }

 private:
  friend class TranslatedClass;
  void release(JNIEnv* env) override;

  const char* text_;
  Literal* next_ = nullptr;
  bool known_text_ = true;
  std::atomic<jstring> interned_{nullptr};
};

// A table of literals declared as one list of texts (the TLD tables).
template <std::size_t N>
class LiteralTable {
 public:
  LiteralTable(TranslatedClass& owner, const std::array<const char*, N>& texts)
      : LiteralTable(owner, texts, std::make_index_sequence<N>{}) {}

  static constexpr std::size_t size() { return N; }
  const Literal& operator[](std::size_t i) const { return items_[i]; }

 private:
  template <std::size_t... I>
  LiteralTable(TranslatedClass& owner, const std::array<const char*, N>& texts, std::index_sequence<I...>)
      : items_{{Literal(owner, texts[I], Literal::TableEntry{})...}} {}

  std::array<Literal, N> items_;
};

// Heap nodes of the caches: never freed while the library is loaded (a
// reader may still hold one), all freed when it is unloaded.
struct CacheNode {
  CacheNode();
  CacheNode(const CacheNode&) = delete;
  virtual ~CacheNode() = default;
  static void free_all();

 private:
  CacheNode* next_allocated_;
};

template <class T>
struct ClassOf {};
template <class T>
inline constexpr ClassOf<T> class_of{};

// A class that bodies reach by name: a weak global reference, refilled
// whenever it is empty or the collector has cleared it. Names resolve
// through the loader that defined the library's classes. Each fill is a
// node of its own, so that a member identifier can tell which class it was
// looked up on.
class ClassRef final : public GlobalRefHolder {
 public:
  struct Fill : CacheNode {
    Fill(jweak clazz, bool permanent, const Fill* previous) : clazz(clazz), permanent(permanent), previous(previous) {}
    jweak clazz;
    // Defined by the bootstrap loader or the library's own: the class cannot
    // be unloaded before the library is, so the weak reference stays valid.
    bool permanent;
    const Fill* previous;  // cleared by the collector; deleted at the unload
  };

  // A binary name in dot form ("java.net.URI"), or an array descriptor
  // ("[Ljava/lang/String;").
  explicit ClassRef(const char* name) : name_(name) {}
  // A translated class, whose natives a call may run as C++ calls.
  explicit ClassRef(const TranslatedClass& translated)
      : name_(translated.binary_name()), translated_(&translated) {}
  // The class a reference type names: ClassRef URI{class_of<juri>}.
  template <class T>
    requires signature::is_instance<T> || signature::is_object_array<T>
  explicit ClassRef(ClassOf<T>) : name_(name_of<T>()) {}

  // A new local reference to the class, resolving it if needed through
  // `loader` (null: the bootstrap loader), the library's own where none is
  // given. Unwinds with the loading failure pending. `fill` receives the
  // node the class came from.
  jclass new_local(JNIEnv* env, const Fill** fill = nullptr, std::optional<jobject> loader = std::nullopt);
  // For one operation: the weak reference itself where the class is
  // permanent (borrowed: `local` is false), else a new local reference.
  jclass for_operation(JNIEnv* env, bool& local) {
    const Fill* current = fill_.load(std::memory_order_acquire);
    local = current == nullptr || !current->permanent;
    return local ? new_local(env) : static_cast<jclass>(current->clazz);
  }

  // The current fill; null before the first use.
  const Fill* current() const { return fill_.load(std::memory_order_acquire); }

  // How the class file writes the type: internal name or array descriptor.
  std::string internal_name() const;
  // The translated class of that name; null for any other.
  const TranslatedClass* translated() const { return translated_; }

 private:
  bool is_array() const { return name_[0] == '['; }
  jclass new_local_if_filled(JNIEnv* env, const Fill** fill) const;
  template <class Load>
  jclass fill(JNIEnv* env, const Fill** fill, Load&& load);
  jclass load(JNIEnv* env, jobject loader);
  static bool is_permanent(JNIEnv* env, jclass clazz);
  void release(JNIEnv* env) override;

  // The dot-form binary name of an Instance type (held in a static of its
  // own), or an array's descriptor.
  template <class T>
  static const char* name_of() {
    if constexpr (signature::is_object_array<T>) {
      return signature::descriptor<T>;
    } else {
      static constexpr auto dotted = [] {
        constexpr std::string_view internal = std::remove_pointer_t<T>::internal_name;
        signature::Text<internal.size()> name;
        for (std::size_t i = 0; i < internal.size(); ++i) name.chars[i] = internal[i] == '/' ? '.' : internal[i];
        return name;
      }();
      return dotted.c_str();
    }
  }

  const char* name_;
  const TranslatedClass* translated_ = nullptr;
  std::atomic<const Fill*> fill_{nullptr};
  // One thread resolves while racing threads wait for it; see fill().
  std::mutex lock_;
  std::condition_variable resolved_;
  bool resolving_ = false;
  std::thread::id resolver_;
};

enum class Dispatch { Virtual, Interface, Special, Static };

// A member identifier cached together with the class fill it was looked up
// on; after a refill of its class it is looked up again.
template <class Id>
class MemberId {
 public:
  Id get(const ClassRef::Fill* fill) const {
    const Binding* binding = binding_.load(std::memory_order_acquire);
    return binding != nullptr && binding->fill == fill ? binding->id : nullptr;
  }
  void set(const ClassRef::Fill* fill, Id id) const {
    binding_.store(new Binding(fill, id), std::memory_order_release);
  }

 private:
  struct Binding : CacheNode {
    Binding(const ClassRef::Fill* fill, Id id) : fill(fill), id(id) {}
    const ClassRef::Fill* fill;
    Id id;
  };
  mutable std::atomic<const Binding*> binding_{nullptr};
};

// Where a method is a native of a translated class, its C++ body, which a
// call may run without crossing into the virtual machine
// (BodyContext::direct_body says when). Found on first use; every thread
// finds the same.
struct DirectBody {
  enum State : int { Unknown, None, Found };
  mutable std::atomic<int> state{Unknown};
  mutable std::atomic<void*> function{nullptr};
  mutable std::atomic<const TranslatedClass*> owner{nullptr};
};

// A method identifier slot, filled on first use, whose C++ signature R(P...)
// is checked against its descriptor. Self is the type of its receiver: the
// class's own (Instance) where the body knows it, so that a receiver of
// another class does not compile.
template <class Sig, Dispatch D, class Self = jobject>
struct MethodSlot;

template <class R, class... P, Dispatch D, class Self>
struct MethodSlot<R(P...), D, Self> {
  ClassRef& owner;
  const char* name;
  const char* descriptor;
  MemberId<jmethodID> id;
  DirectBody direct;

  MethodSlot(ClassRef& owner, const char* name)
      : owner(owner), name(name), descriptor(signature::descriptor<R(P...)>) {}
};

template <class Sig, class Self = jobject>
using Method = MethodSlot<Sig, Dispatch::Virtual, Self>;
template <class Sig, class Self = jobject>
using InterfaceMethod = MethodSlot<Sig, Dispatch::Interface, Self>;
template <class Sig, class Self = jobject>
using PrivateMethod = MethodSlot<Sig, Dispatch::Special, Self>;
template <class Sig>
using StaticMethod = MethodSlot<Sig, Dispatch::Static>;

// new C(P...), whose result is a C: Constructor<juri(jstring)>.
template <class Sig>
struct Constructor;
template <class C, class... P>
struct Constructor<C(P...)> : MethodSlot<void(P...), Dispatch::Special, C> {
  explicit Constructor(ClassRef& owner) : MethodSlot<void(P...), Dispatch::Special, C>(owner, "<init>") {}
};

class FixedExpression;
// A Pattern or RegexValidator the library made from one of its own
// expressions, as a field declared with that expression gives it out
// (matching.h).
template <class T>
class Compiled;

namespace detail {
// The JNI type of a field's value.
template <class T>
struct JavaType {
  using type = T;
};
template <class T>
struct JavaType<Compiled<T>> {
  using type = T;
};
template <class T>
constexpr bool is_compiled = !std::is_same_v<T, typename JavaType<T>::type>;
}  // namespace detail

// A field identifier slot of a field of type T, on receivers of type Self.
// A field the library fills with what it compiled from one of its own
// expressions is declared with that expression, and typed Compiled<T>: calls
// on what it holds may then be matched natively.
template <class T, bool IsStatic, class Self = jobject>
struct FieldSlot {
  ClassRef& owner;
  const char* name;
  const char* descriptor;
  MemberId<jfieldID> id;
  const FixedExpression* expression = nullptr;

  FieldSlot(ClassRef& owner, const char* name)
      : owner(owner), name(name), descriptor(signature::descriptor<typename detail::JavaType<T>::type>) {}
  FieldSlot(ClassRef& owner, const char* name, const FixedExpression& expression)
    requires detail::is_compiled<T>
      : FieldSlot(owner, name) {
    this->expression = &expression;
  }
};

template <class T, class Self = jobject>
using Field = FieldSlot<T, false, Self>;
template <class T>
using StaticField = FieldSlot<T, true>;

}  // namespace native0
