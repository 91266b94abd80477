// Per-class static state of a translated class: its interned literal table,
// its class ref caches and member-ID caches, and its registrar.
#pragma once

#include <jni.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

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

class TranslatedClass final : public GlobalRefHolder {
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
        interned_(new std::atomic<jstring>[N]{}) {}

  const char* binary_name() const { return binary_name_; }
  std::size_t literal_count() const { return count_; }

  // The interned java.lang.String of a slot (a global reference).
  jstring literal(int slot) const { return interned_[slot].load(std::memory_order_acquire); }
  const char* literal_text(int slot) const { return texts_[slot]; }

  // Interns the literals (once: later calls reuse them), binds the natives
  // on clazz (unless null) and reports a pending exception on standard
  // error, leaving none pending. The first class given is the one whose
  // loader resolves every name the bodies use.
  void register_natives(JNIEnv* env, jclass clazz, std::span<const Native> natives);

  // The loader that resolves this class's names, as a new local reference,
  // or null for the bootstrap loader. Unwinds when no class was registered.
  jobject loader(JNIEnv* env) const;

  // True for the first caller only: a static initialiser runs once.
  bool claim_static_initialiser() { return !static_initialised_.exchange(true, std::memory_order_acq_rel); }

 private:
  void release(JNIEnv* env) override;
  // Interns every literal not yet interned; false once a step failed.
  bool intern_literals(JNIEnv* env);

  const char* binary_name_;
  const char* const* texts_;
  const int* order_;
  std::size_t count_;
  // Freed only when the library is unloaded: at process exit another
  // thread may still read it.
  std::atomic<jstring>* interned_;
  std::atomic<jweak> registered_{nullptr};
  std::atomic<bool> static_initialised_{false};
  std::mutex registration_lock_;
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

// A class that bodies reach by name: a weak global reference, refilled
// whenever it is empty or the collector has cleared it. Each fill is a node
// of its own, so that a member identifier can tell which class it was looked
// up on.
class ClassRef final : public GlobalRefHolder {
 public:
  struct Fill : CacheNode {
    Fill(jweak clazz, const Fill* previous) : clazz(clazz), previous(previous) {}
    jweak clazz;
    const Fill* previous;  // cleared by the collector; deleted at the unload
  };

  // An ordinary class: its binary name is an interned literal of the owner.
  ClassRef(const TranslatedClass& owner, int name_slot) : owner_(&owner), name_slot_(name_slot) {}
  // An array class, found by its descriptor.
  explicit ClassRef(const char* array_descriptor) : descriptor_(array_descriptor) {}

  // A new local reference to the class, resolved through the owner's loader
  // if needed. Unwinds with the loading failure pending. `fill` receives the
  // node the class came from.
  jclass pin(JNIEnv* env, const Fill** fill = nullptr);
  // The same through a given loader (null: the bootstrap loader).
  jclass pin_through(JNIEnv* env, jobject loader, const Fill** fill = nullptr);

  // The current fill; null before the first use.
  const Fill* current() const { return fill_.load(std::memory_order_acquire); }

  // How the class file writes the type: internal name or array descriptor.
  std::string internal_name() const;

  // The slot, for tests: the weak reference, or null before the first use.
  jweak cached() const {
    const Fill* fill = current();
    return fill != nullptr ? fill->clazz : nullptr;
  }

 private:
  jclass pin_cached(JNIEnv* env, const Fill** fill) const;
  template <class Load>
  jclass fill(JNIEnv* env, const Fill** fill, Load&& load);
  jclass load(JNIEnv* env, jobject loader);
  void release(JNIEnv* env) override;

  const TranslatedClass* owner_ = nullptr;
  int name_slot_ = -1;
  const char* descriptor_ = nullptr;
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

// A method identifier slot: filled on first use. R is the JNI type of the
// result (void, jboolean, jchar, jint, jlong or a reference).
template <class R, Dispatch D>
struct MethodSlot {
  using Result = R;
  static constexpr Dispatch dispatch = D;

  ClassRef& owner;
  const char* name;
  const char* descriptor;
  MemberId<jmethodID> id;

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
  MemberId<jfieldID> id;

  FieldSlot(ClassRef& owner, const char* name, const char* descriptor)
      : owner(owner), name(name), descriptor(descriptor) {}
};

template <class T>
using Field = FieldSlot<T, false>;
template <class T>
using StaticField = FieldSlot<T, true>;

}  // namespace native0
