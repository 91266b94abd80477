// The entry wrapper every native runs its body in: it reserves the entry's
// local references, turns a body's unwinding into a Java exception and its
// result into what the native hands to Java.
#pragma once

#include <jni.h>

#include <exception>
#include <new>
#include <type_traits>
#include <utility>

#include "body_context.h"
#include "direct_call.h"
#include "local.h"
#include "services.h"
#include "string_chars.h"
#include "translated_class.h"

namespace native0 {

class FixedExpression;

namespace detail {

// The local references one body may hold at once.
constexpr jint kLocalCapacity = 64;
// How many references to values that are reachable anyway (a class, a
// field's value) a native entered from the virtual machine leaves for its
// return to free instead of deleting each, which is a JNI call.
constexpr jint kKeptLocals = 64;
// What a native entered from the virtual machine reserves: bodies it runs
// directly share its frame, a few deep (a URL's authority reaches the TLD
// checks through four of them), and the references it keeps.
constexpr jint kEntryCapacity = 4 * kLocalCapacity + kKeptLocals;

// Reserves a native entry's local capacity, the most the virtual machine
// grants up to kEntryCapacity, and returns how many references the entry may
// keep for its return to free: none unless all of it was granted.
int reserve_entry_capacity(JNIEnv* env) noexcept;

// Turns a C++ failure into a Java one, unless a Java exception is pending.
inline void raise_native_failure(JNIEnv* env, Thrown exception_class, const char* what) noexcept {
  if (!env->ExceptionCheck()) throw_new(env, exception_class, what);
}

// What the body returned, as the native hands it to Java: a Local is
// released to the caller, a borrowed reference passes as it is (and a body
// run directly tells its caller which it was).
template <class R, class V>
R to_java(V&& value, bool direct, DirectHandoff& handoff) {
  if constexpr (is_reference<R>) {
    const Returned<R> result(std::forward<V>(value));
    if (direct) handoff.result_made = result.made();
    return static_cast<R>(result.get());
  } else {
    return value;
  }
}

// A native entered from the virtual machine has a local frame of its own, and
// so an allowance of kept references of its own; the one it interrupted (a
// call into Java that calls the library again) gets its own back after.
class KeptAllowance {
 public:
  KeptAllowance(int& left, bool direct, int allowance)
      : left_(left), own_(!direct), outer_(own_ ? std::exchange(left, allowance) : 0) {}
  ~KeptAllowance() {
    if (own_) left_ = outer_;
  }
  KeptAllowance(const KeptAllowance&) = delete;

 private:
  int& left_;
  bool own_;
  int outer_;
};

template <class R, class Body>
R run_body(JNIEnv* env, jobject self, Body&& body) noexcept {
  ThreadContext& thread = this_thread;
  DirectHandoff& taken = thread.handoff;
  const bool direct = std::exchange(taken.entering, false);
  const ClassRef::Fill* exact = std::exchange(taken.exact, nullptr);
  const FixedExpression* expected = std::exchange(taken.expected, nullptr);
  try {
    // JNI promises only 16 local references; bodies may hold more at once.
    // A body run directly shares its caller's frame and capacity; a call
    // from the virtual machine, even one inside another call into the
    // library, reserves its own.
    const int keepable = direct ? 0 : reserve_entry_capacity(env);
    KeptAllowance allowance(taken.kept_left, direct, keepable);
    StringChars::Entry strings(env, direct, thread.reads);
    BodyContext frame(env, self, exact, expected, thread);
    if constexpr (std::is_void_v<R>) {
      body(frame);
      return;
    } else {
      return to_java<R>(body(frame), direct, taken);
    }
  } catch (const JavaPending&) {
    // A step that unwinds has left its exception pending; should one ever
    // not have, the caller must still not take the default for an answer.
    raise_native_failure(env, Thrown::Error, "native_library: a native failed without raising an exception");
  } catch (const std::bad_alloc&) {
    raise_native_failure(env, Thrown::OutOfMemoryError, "native_library: out of native memory");
  } catch (const std::exception& e) {
    raise_native_failure(env, Thrown::Error, e.what());
  } catch (...) {
    raise_native_failure(env, Thrown::Error, "native_library: unexpected native failure");
  }
  if (direct) taken.failed = true;
  if constexpr (!std::is_void_v<R>) return R{};
}

}  // namespace detail

// The body of a native. Every class name a body uses is resolved through
// the loader that defined the translated classes, never through the
// receiver's class.
template <class R, class Body>
R native_body(JNIEnv* env, Body&& body) noexcept {
  return detail::run_body<R>(env, nullptr, std::forward<Body>(body));
}
// The body of an instance native, given its receiver.
template <class R, class Body>
R native_body(JNIEnv* env, jobject self, Body&& body) noexcept {
  return detail::run_body<R>(env, self, std::forward<Body>(body));
}

// A static-initialiser hook: it runs once, as a static initialiser does; a
// later call (through reflection) has no effect.
template <class Body>
void static_initialiser(JNIEnv* env, TranslatedClass& owner, Body&& body) noexcept {
  if (!owner.claim_static_initialiser()) return;
  bool completed = false;
  detail::run_body<void>(env, nullptr, [&](BodyContext& f) {
    body(f);
    completed = true;
  });
  if (completed && !env->ExceptionCheck()) owner.mark_initialised();
}

}  // namespace native0
