// What a body works with beside its single operations: the class and member
// identifiers it looks up, static members, and Java's try/catch.
#pragma once

#include <jni.h>

#include <atomic>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "direct_call.h"
#include "local.h"
#include "method_slots.h"
#include "services.h"
#include "shortcut.h"
#include "string_chars.h"
#include "translated_class.h"

namespace native0 {

class AtLine;
class FixedExpression;

namespace detail {
// The JNI look-up of a member's identifier, by the kind of its slot.
template <class Sig, Dispatch D, class Self>
constexpr auto lookup_of(const MethodSlot<Sig, D, Self>&) {
  return D == Dispatch::Static ? &JNIEnv::GetStaticMethodID : &JNIEnv::GetMethodID;
}
template <class T, bool S, class Self>
constexpr auto lookup_of(const FieldSlot<T, S, Self>&) {
  return S ? &JNIEnv::GetStaticFieldID : &JNIEnv::GetFieldID;
}
}  // namespace detail

// A class for one operation: borrowed from its cache where the class is
// permanent, else a local reference of its own.
class ClassForOperation {
 public:
  ClassForOperation() : ref_(nullptr) {}  // none: an instance field's read
  ClassForOperation(JNIEnv* env, ClassRef& clazz) {
    bool local = false;
    ref_ = clazz.for_operation(env, local);
    if (local) owned_ = Local<jclass>(env, ref_);
  }
  jclass get() const { return ref_; }
  operator jclass() const& { return ref_; }
  operator jclass() const&& = delete;

 private:
  jclass ref_;
  Local<jclass> owned_;
};

// What a running body works with: its environment, its receiver and what
// its caller handed it. Not a JNI local frame: a body run directly shares
// its caller's.
class BodyContext {
 public:
  explicit BodyContext(JNIEnv* env) : env_(env) {}
  // A body's context: `self` is its receiver (null for a static body), whose
  // class is known to be exactly `exact`'s class when that is not null.
  // thread is the thread's context, as its entry found it: it counts what
  // the native entry may still keep (see own_reachable), holds the thread's
  // reads, and is what a body run directly from this one takes its
  // arguments from.
  BodyContext(JNIEnv* env, jobject self, const ClassRef::Fill* exact, const FixedExpression* expected,
              detail::ThreadContext& thread)
      : env_(env),
        self_(self),
        self_exact_(exact),
        expected_(expected),
        thread_(&thread),
        kept_left_(&thread.handoff.kept_left) {}

  // The expression of the field this body's receiver was read from, where
  // that field is declared with one (see Compiled); else null.
  const FixedExpression* self_expression() const { return expected_; }
  BodyContext(const BodyContext&) = delete;

  JNIEnv* env() const { return env_; }

  AtLine at(jint line);

  // Unwinds when the last JNI step left an exception pending.
  void check() {
    if (env_->ExceptionCheck()) throw JavaPending{};
  }

  // Takes over a new local reference.
  template <class T>
  Local<T> own(T ref) {
    return Local<T>(env_, fresh(ref));
  }
  // Takes over the reference a JNI function made (a new String or array, an
  // array element). Each gives null when it fails, so a reference in hand is
  // proof that nothing is pending: only null needs the exception check.
  template <class T>
  Local<T> own_new(T ref) {
    Local<T> held = own(ref);
    if (held == nullptr) check();
    return held;
  }
  // Takes over a new local reference to a value reachable anyway while the
  // native runs (a class, a field's value), so that holding it longer costs
  // no memory: it is left for the native's return to free, while the
  // entry's allowance lasts, else deleted as any other.
  template <class T>
  Local<T> own_reachable(T ref) {
    if (kept_left_ == nullptr || *kept_left_ == 0) return own(ref);
    --*kept_left_;
    return Local<T>::kept(fresh(ref));
  }
  // A new reference may take the value of one deleted in this entry: what
  // was read through that one is forgotten. Only a jstring or a jobject can
  // name a String.
  template <class T>
  T fresh(T ref) {
    if constexpr (std::is_same_v<T, jstring> || std::is_same_v<T, jobject>) StringChars::forget(reads(), ref);
    return ref;
  }

  // The characters of a String in hand (not null), through the one reader: a
  // loop over them needs no length() or in-range charAt(i) call, neither of
  // which can fail on a String.
  StringChars chars(jstring string) { return StringChars(env_, string, reads()); }

  // A new String of these characters.
  Local<jstring> new_string(std::u16string_view text);
  // part (of whole's characters, whole_size of them) as String.substring
  // gives it: whole itself where part is all of it, else a new String.
  Local<jstring> substring(jstring whole, std::size_t whole_size, std::u16string_view part);

  // A class reached by name, for one operation.
  ClassForOperation class_for_operation(ClassRef& clazz) { return ClassForOperation(env_, clazz); }
  // A class reached by name, as a local reference of the body's.
  Local<jclass> new_local(ClassRef& clazz, const ClassRef::Fill** fill = nullptr) { return own(clazz.new_local(env_, fill)); }

  // A method's or a field's identifier, looked up once for its class.
  template <class Slot>
  auto id(const Slot& slot) {
    // Every call and field access asks: the answer in hand is kept inline.
    if (auto known = slot.id.get(slot.owner.current())) return known;
    return look_up_member_id(slot, detail::lookup_of(slot));
  }

  // The library's own C++ body of the method, if it is a native of a
  // translated class that is not synchronized and whose static initialiser
  // has run; else null.
  template <class Sig, Dispatch D, class Self>
  void* direct_body(const MethodSlot<Sig, D, Self>& method, jmethodID id);

  // Whether a call of the method would run the library's own body directly
  // (for an instance method: on a receiver of exactly its class).
  template <class Sig, Dispatch D, class Self>
  bool runs_directly(const MethodSlot<Sig, D, Self>& method) {
    return direct_body(method, id(method)) != nullptr;
  }
  // The same for a virtual call on this receiver (not null).
  template <class Sig, class Self>
  bool runs_directly_on(Self receiver, const MethodSlot<Sig, Dispatch::Virtual, Self>& method) {
    return runs_directly(method) && exact_class(receiver, method.owner) != nullptr;
  }

  // GETSTATIC, or GETFIELD of object as AtLine::get reads it, whose line a
  // null object fails at once the field is resolved. Reading a field with
  // its own identifier cannot throw; what a reference field holds stays
  // reachable while the native runs. An object's field has no form without
  // the line: it is read through f.at(N).get.
  template <class T, class Self>
  detail::Result<T> get(const FieldSlot<T, true, Self>& field) {
    return get(field, nullptr, nullptr);
  }
  template <class T, bool S, class Self>
  detail::Result<T> get(const FieldSlot<T, S, Self>& field, jobject object, AtLine* at);
  // Borrowed: the held global reference.
  template <class T>
  T get(const StaticConstant<T>& constant);
  template <class T>
  void set(const StaticField<T>& field, detail::Arg<typename detail::JavaType<T>::type> value);

  // Entry step of a method with a handler: its exception class is resolved
  // before anything else runs.
  void catches(ClassRef& exception_class) { ClassForOperation resolved = class_for_operation(exception_class); }

  // A protected region with one handler for one exception class. An
  // exception of another class is thrown again and unwinds the body. The
  // handler gets the caught exception, borrowed. Returns whether it ran.
  template <class Region, class Handler>
  bool guarded(ClassRef& exception_class, Region&& region, Handler&& handler);
  template <class Region>
  bool guarded(ClassRef& exception_class, Region&& region) {
    return guarded(exception_class, std::forward<Region>(region), [](jthrowable) {});
  }

  // After a JavaPending: the pending exception, taken (cleared) where it is
  // of one of these classes; else null, and it stays pending.
  Local<jthrowable> take_pending_of(std::initializer_list<ClassRef*> classes);

 private:
  friend class AtLine;
  template <class R, Dispatch D, class... A>
  detail::Result<R> invoke(jobject target, jclass clazz, jmethodID id, A... args);

  template <class Slot, class Id>
  [[gnu::noinline]] Id look_up_member_id(const Slot& slot, Id (JNIEnv::*lookup)(jclass, const char*, const char*));
  // direct_body's first time for a slot: its state once found.
  template <class Sig, Dispatch D, class Self>
  [[gnu::noinline]] int look_up_direct_body(const MethodSlot<Sig, D, Self>& method, jmethodID id);

  // Whether the receiver's class is exactly owner's. The receiver's own
  // handle stays valid for the whole body, so its answer is kept.
  const ClassRef::Fill* exact_class(jobject receiver, const ClassRef& owner);

  // Found when first needed by a context made outside a body.
  detail::ThreadContext& thread() {
    if (thread_ == nullptr) thread_ = &detail::this_thread;
    return *thread_;
  }
  StringChars::Reads& reads() { return thread().reads; }
  detail::DirectHandoff& handoff() { return thread().handoff; }

  JNIEnv* env_;
  jobject self_ = nullptr;
  const ClassRef::Fill* self_exact_ = nullptr;
  const FixedExpression* expected_ = nullptr;
  detail::ThreadContext* thread_ = nullptr;
  int* kept_left_ = nullptr;
};

// An identifier is looked up on the class its owner's cache holds, and used
// only while the cache still holds that class.
template <class Slot, class Id>
Id BodyContext::look_up_member_id(const Slot& slot, Id (JNIEnv::*lookup)(jclass, const char*, const char*)) {
  const ClassRef::Fill* fill = nullptr;
  Local<jclass> clazz = new_local(slot.owner, &fill);
  Id id = (env_->*lookup)(clazz, slot.name, slot.descriptor);
  check();
  slot.id.set(fill, id);
  return id;
}

template <class Sig, Dispatch D, class Self>
void* BodyContext::direct_body(const MethodSlot<Sig, D, Self>& method, jmethodID id) {
  if (!shortcuts_on()) return nullptr;
  const DirectBody& direct = method.direct;
  int state = direct.state.load(std::memory_order_acquire);
  if (state == DirectBody::Unknown) state = look_up_direct_body(method, id);
  if (state != DirectBody::Found || !direct.owner.load(std::memory_order_acquire)->initialised()) return nullptr;
  return direct.function.load(std::memory_order_acquire);
}

template <class Sig, Dispatch D, class Self>
int BodyContext::look_up_direct_body(const MethodSlot<Sig, D, Self>& method, jmethodID id) {
  ClassForOperation clazz = class_for_operation(method.owner);
  detail::find_direct_body(env_, method.direct, method.owner, clazz, id, D == Dispatch::Static, method.name,
                           method.descriptor);
  return method.direct.state.load(std::memory_order_acquire);
}

template <class R, Dispatch D, class... A>
detail::Result<R> BodyContext::invoke(jobject target, jclass clazz, jmethodID id, A... args) {
  JNIEnv* e = env_;
  if constexpr (std::is_void_v<R>) {
    if constexpr (D == Dispatch::Static) e->CallStaticVoidMethod(clazz, id, args...);
    else if constexpr (D == Dispatch::Special) e->CallNonvirtualVoidMethod(target, clazz, id, args...);
    else e->CallVoidMethod(target, id, args...);
    check();
  } else if constexpr (detail::is_reference<R>) {
    jobject result;
    if constexpr (D == Dispatch::Static) result = e->CallStaticObjectMethod(clazz, id, args...);
    else if constexpr (D == Dispatch::Special) result = e->CallNonvirtualObjectMethod(target, clazz, id, args...);
    else result = e->CallObjectMethod(target, id, args...);
    // After a call into Java the check is made whatever the result, as
    // -Xcheck:jni wants.
    Local<R> held = own(static_cast<R>(result));
    check();
    return held;
  } else {
    R result;
#define NATIVE0_CALL(Type)                                                                      \
  if constexpr (D == Dispatch::Static) result = e->CallStatic##Type##Method(clazz, id, args...); \
  else if constexpr (D == Dispatch::Special) result = e->CallNonvirtual##Type##Method(target, clazz, id, args...); \
  else result = e->Call##Type##Method(target, id, args...);
    if constexpr (std::is_same_v<R, jboolean>) { NATIVE0_CALL(Boolean) }
    else if constexpr (std::is_same_v<R, jchar>) { NATIVE0_CALL(Char) }
    else if constexpr (std::is_same_v<R, jint>) { NATIVE0_CALL(Int) }
    else if constexpr (std::is_same_v<R, jlong>) { NATIVE0_CALL(Long) }
    else static_assert(std::is_same_v<R, jlong>, "unsupported result type");
#undef NATIVE0_CALL
    check();
    return result;
  }
}

template <class T>
T BodyContext::get(const StaticConstant<T>& constant) {
  if (T held = constant.held.load(std::memory_order_acquire)) return held;
  const StaticField<T>& field = constant;
  Local<T> value = get(field);
  if (value == nullptr) return nullptr;  // not set yet: nothing to hold
  const T global = new_global_ref(env_, value.get());
  T expected = nullptr;
  if (!constant.held.compare_exchange_strong(expected, global)) {
    env_->DeleteGlobalRef(global);
    return expected;
  }
  return global;
}

template <class T>
void BodyContext::set(const StaticField<T>& field, detail::Arg<typename detail::JavaType<T>::type> value) {
  jfieldID field_id = id(field);
  ClassForOperation clazz = class_for_operation(field.owner);
  if constexpr (std::is_same_v<T, jboolean>) env_->SetStaticBooleanField(clazz, field_id, value);
  else if constexpr (std::is_same_v<T, jint>) env_->SetStaticIntField(clazz, field_id, value);
  else if constexpr (std::is_same_v<T, jlong>) env_->SetStaticLongField(clazz, field_id, value);
  else env_->SetStaticObjectField(clazz, field_id, value);
  check();
}

template <class Region, class Handler>
bool BodyContext::guarded(ClassRef& exception_class, Region&& region, Handler&& handler) {
  try {
    region();
    return false;
  } catch (const JavaPending&) {
    Local<jthrowable> caught = take_pending_of({&exception_class});
    if (caught == nullptr) throw;
    handler(caught.get());
    return true;
  }
}

// A fact about the virtual machine found out once, by asking it, and held in
// `answer` (0 while undecided). A refusal of one of the expected classes
// answers `refused` and is cleared; any other exception (an
// OutOfMemoryError, a StackOverflowError) stays pending and unwinds the
// caller, as it would the Java code, and the question is asked again later.
template <class Ask>
int decide_once(BodyContext& f, std::atomic<int>& answer, std::initializer_list<ClassRef*> refusals, int refused,
                Ask&& ask) {
  if (int known = answer.load(std::memory_order_acquire)) return known;
  int decided = refused;
  try {
    decided = ask(f);
  } catch (const JavaPending&) {
    if (f.take_pending_of(refusals) == nullptr) throw;
  }
  answer.store(decided, std::memory_order_release);
  return decided;
}

}  // namespace native0
