// A call of a method whose body is the library's own runs that body as a
// plain C++ call, without crossing into the virtual machine and back. The
// caller and the body it runs hand each other what each knows through the
// thread's context.
#pragma once

#include <jni.h>

#include <type_traits>
#include <utility>

#include "local.h"
#include "string_chars.h"
#include "translated_class.h"

namespace native0 {

class FixedExpression;

namespace detail {

// What a body run directly and its caller hand each other, per thread and
// in one block, so that each side finds all of it at once.
struct DirectHandoff {
  // Set just before a body is run directly, taken by its entry wrapper: it
  // tells a direct call from one the virtual machine makes.
  bool entering;
  // Set with it for an instance body whose receiver's class is known to be
  // exactly this class (the fill's), so that the body need not ask again.
  const ClassRef::Fill* exact;
  // Set with it where the receiver came from a field declared with one of
  // the library's own expressions (see Compiled).
  const FixedExpression* expected;
  // Set by the entry wrapper of a body run directly that ends with a Java
  // exception pending: its caller then unwinds without asking the VM.
  bool failed;
  // Set by the entry wrapper of a body run directly with a reference result:
  // whether the body made it (a local reference its caller takes over) or
  // lent it (an argument, a literal: the caller needs a reference of its own).
  bool result_made;
  // How many more references the current native entry may keep (see
  // BodyContext::own_reachable); each entry from the virtual machine has its own.
  int kept_left;
};

// Everything the library keeps per thread, in its one thread-local block:
// found once by each native entry and handed on (see BodyContext). Plain
// data only: a thread-local object with a destructor would keep the library
// from ever being unloaded.
struct ThreadContext {
  DirectHandoff handoff;
  StringChars::Reads reads;
  // How many class fills the thread is inside (see ClassRef::fill): a loader
  // may call back into the library while it loads.
  int fills_in_progress;
  // The C++ ABI's exception globals, where the library carries its own C++
  // runtime (see exception_state.cpp); zero is their empty state.
  struct {
    void* caught_exceptions;
    unsigned int uncaught_exceptions;
    void* propagating_exceptions;
  } exception_globals;
};
inline constinit thread_local ThreadContext this_thread{};

// Finds a method's own body (see BodyContext::direct_body); once per slot.
void find_direct_body(JNIEnv* env, const DirectBody& direct, const ClassRef& owner, jclass clazz, jmethodID id,
                      bool is_static, const char* name, const char* descriptor);

// A body run directly that failed left its exception pending: the caller
// unwinds too.
inline void unwind_if_direct_body_failed(DirectHandoff& handoff) {
  if (std::exchange(handoff.failed, false)) throw JavaPending{};
}

// What the caller knows that the body may use: see DirectHandoff.
struct Known {
  const ClassRef::Fill* exact = nullptr;
  const FixedExpression* expected = nullptr;
};

// Runs a body found by find_direct_body as the virtual machine would have
// called it: the receiver (or the class) first, then the arguments. It
// shares the caller's local frame and its allowance of kept references:
// every other reference the body makes it deletes itself, except a reference
// result it made, which the caller takes over; a borrowed result (an
// argument, a literal) gets a new local reference. handoff is the thread's,
// as the caller's entry found it.
template <class R, class Receiver, class... P>
Result<R> run_direct(DirectHandoff& handoff, JNIEnv* env, void* body, Receiver receiver, Known known, P... args) {
  using Body = std::conditional_t<is_reference<R>, jobject, R>(JNICALL*)(JNIEnv*, Receiver, P...);
  // Taken by the body's run_body, its first step.
  handoff.entering = true;
  handoff.exact = known.exact;
  handoff.expected = known.expected;
  if constexpr (std::is_void_v<R>) {
    reinterpret_cast<Body>(body)(env, receiver, args...);
    unwind_if_direct_body_failed(handoff);
  } else if constexpr (is_reference<R>) {
    jobject returned = reinterpret_cast<Body>(body)(env, receiver, args...);
    unwind_if_direct_body_failed(handoff);
    if (returned != nullptr && !handoff.result_made) {
      jobject same = env->NewLocalRef(returned);
      StringChars::same(this_thread.reads, returned, same);
      returned = same;
    }
    return Local<R>(env, static_cast<R>(returned));
  } else {
    R result = reinterpret_cast<Body>(body)(env, receiver, args...);
    unwind_if_direct_body_failed(handoff);
    return result;
  }
}

}  // namespace detail
}  // namespace native0
