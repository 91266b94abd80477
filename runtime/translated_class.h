// Per-class static state of a translated class: its interned literal table,
// its class ref caches and member-ID caches, and its registrar.
#pragma once

#include <jni.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <span>
#include <string>

namespace native0 {

// Unwinds a native body: a Java exception is pending. Only the body wrapper
// (body.h) catches it.
struct JavaPending {};

// One entry of a natives table: name, descriptor and body, each written once.
struct Native {
  const char* name;
  const char* descriptor;
  void* function;

  template <class R, class... A>
  Native(const char* name, const char* descriptor, R(JNICALL* body)(JNIEnv*, A...))
      : name(name), descriptor(descriptor), function(reinterpret_cast<void*>(body)) {}
};

class TranslatedClass {
 public:
  // literals[slot] is the text of each interned literal; creation_order lists
  // the slots in the order the registrar interns them.
  template <std::size_t N>
  TranslatedClass(const char* binary_name, const std::array<const char*, N>& literals,
                  const std::array<int, N>& creation_order)
      : binary_name_(binary_name),
        texts_(literals.data()),
        order_(creation_order.data()),
        count_(N),
        interned_(std::make_unique<std::atomic<jstring>[]>(N)) {}

  const char* binary_name() const { return binary_name_; }
  std::size_t literal_count() const { return count_; }

  // The interned java.lang.String of a slot (a global reference).
  jstring literal(int slot) const { return interned_[slot].load(std::memory_order_acquire); }
  const char* literal_text(int slot) const { return texts_[slot]; }

  // Interns the literals, binds the natives on clazz (unless null) and
  // reports a pending exception on standard error, leaving none pending.
  void register_natives(JNIEnv* env, jclass clazz, std::span<const Native> natives);

 private:
  const char* binary_name_;
  const char* const* texts_;
  const int* order_;
  std::size_t count_;
  std::unique_ptr<std::atomic<jstring>[]> interned_;
};

// A class that bodies reach by name: a weak global reference, refilled under
// its own mutex whenever it is empty or the collector has cleared it.
class ClassRef {
 public:
  // An ordinary class: its binary name is an interned literal of the owner.
  ClassRef(const TranslatedClass& owner, int name_slot) : owner_(&owner), name_slot_(name_slot) {}
  // An array class, found by its descriptor.
  explicit ClassRef(const char* array_descriptor) : descriptor_(array_descriptor) {}

  ClassRef(const ClassRef&) = delete;
  ClassRef& operator=(const ClassRef&) = delete;

  // A new local reference to the class, resolving it through loader if
  // needed. Unwinds with the loading failure pending.
  jclass pin(JNIEnv* env, jobject loader);

  // How the class file writes the type: internal name or array descriptor.
  std::string internal_name() const;

  // The slot, for tests: the weak reference, or null before the first use.
  jweak cached() const { return slot_.load(std::memory_order_acquire); }

 private:
  const TranslatedClass* owner_ = nullptr;
  int name_slot_ = -1;
  const char* descriptor_ = nullptr;
  std::atomic<jweak> slot_{nullptr};
  std::mutex lock_;
};

enum class Dispatch { Virtual, Interface, Special, Static };

// A method identifier slot: filled on first use, never cleared. R is the
// JNI type of the result (void, jboolean, jchar, jint, jlong or a reference).
template <class R, Dispatch D>
struct MethodSlot {
  using Result = R;
  static constexpr Dispatch dispatch = D;

  ClassRef& owner;
  const char* name;
  const char* descriptor;
  mutable std::atomic<jmethodID> id{nullptr};

  MethodSlot(ClassRef& owner, const char* name, const char* descriptor)
      : owner(owner), name(name), descriptor(descriptor) {}
};

template <class R>
using Method = MethodSlot<R, Dispatch::Virtual>;
template <class R>
using InterfaceMethod = MethodSlot<R, Dispatch::Interface>;
template <class R>
using PrivateMethod = MethodSlot<R, Dispatch::Special>;
template <class R>
using StaticMethod = MethodSlot<R, Dispatch::Static>;

struct Constructor : MethodSlot<void, Dispatch::Special> {
  Constructor(ClassRef& owner, const char* descriptor) : MethodSlot(owner, "<init>", descriptor) {}
};

template <class T, bool IsStatic>
struct FieldSlot {
  using Type = T;
  ClassRef& owner;
  const char* name;
  const char* descriptor;
  mutable std::atomic<jfieldID> id{nullptr};

  FieldSlot(ClassRef& owner, const char* name, const char* descriptor)
      : owner(owner), name(name), descriptor(descriptor) {}
};

template <class T>
using Field = FieldSlot<T, false>;
template <class T>
using StaticField = FieldSlot<T, true>;

}  // namespace native0
