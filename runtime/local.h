// A local reference that deletes itself: when it goes out of scope, when it
// is assigned another, never twice. Arguments and interned literals are
// borrowed raw references and never pass through one of these.
#pragma once

#include <jni.h>

#include <concepts>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "signature.h"

namespace native0 {

template <class T>
class Local {
  static_assert(std::is_convertible_v<T, jobject>, "a local reference holds a JNI reference type");

 public:
  Local() = default;
  // Takes over a new local reference (or null).
  Local(JNIEnv* env, T ref) noexcept : env_(env), ref_(ref) {}
  // A local reference left for the native's return to free: never deleted
  // here (see BodyContext::own_reachable).
  static Local kept(T ref) noexcept { return Local(nullptr, ref); }
  Local(std::nullptr_t) noexcept {}
  Local(Local&& other) noexcept : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
  template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U, T>)
  Local(Local<U>&& other) noexcept : env_(other.env()), ref_(other.release()) {}
  Local& operator=(Local&& other) noexcept {
    if (this != &other) {
      reset();
      env_ = other.env_;
      ref_ = std::exchange(other.ref_, nullptr);
    }
    return *this;
  }
  template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U, T>)
  Local& operator=(Local<U>&& other) noexcept {
    reset();
    env_ = other.env();
    ref_ = other.release();
    return *this;
  }
  Local(const Local&) = delete;
  Local& operator=(const Local&) = delete;
  ~Local() { reset(); }

  // Borrowed: valid while this handle lives. A handle about to die lends
  // nothing, so that a body cannot return or keep a reference it deletes.
  T get() const noexcept { return ref_; }
  operator T() const& noexcept { return ref_; }
  operator T() const&& = delete;
  JNIEnv* env() const noexcept { return env_; }

  friend bool operator==(const Local& local, std::nullptr_t) noexcept { return local.ref_ == nullptr; }

  // Hands the reference over (to Java, as a native's result) undeleted.
  T release() noexcept { return std::exchange(ref_, nullptr); }

  void reset() noexcept {
    if (ref_ != nullptr && env_ != nullptr) env_->DeleteLocalRef(ref_);
    ref_ = nullptr;
  }

 private:
  // Null for a kept reference.
  JNIEnv* env_ = nullptr;
  T ref_ = nullptr;
};

// A reference an operation borrows for its duration: a raw reference the
// body was given (an argument, an interned literal), or one a Local holds,
// a temporary one included (it lives to the end of the full expression).
template <class T>
struct Borrow {
  T ref;
  Borrow(T ref) noexcept : ref(ref) {}
  Borrow(std::nullptr_t) noexcept : ref(nullptr) {}
  // A Java subtype where T names its supertype (a String as a CharSequence).
  template <class U>
    requires(!std::is_convertible_v<U, T> && signature::passes_as<U, T>)
  Borrow(U ref) noexcept : ref(static_cast<T>(static_cast<jobject>(ref))) {}
  template <class U>
    requires signature::passes_as<U, T>
  Borrow(const Local<U>& local) noexcept : Borrow(local.get()) {}
  template <class L>
    requires requires(const L& l) { { l.get() } -> std::convertible_to<jobject>; } &&
             signature::passes_as<decltype(std::declval<const L&>().get()), T>
  Borrow(const L& held) noexcept : Borrow(held.get()) {}
  operator T() const noexcept { return ref; }
};

// What a body hands back to Java: a Local's reference, released to the
// caller, or a borrowed one (an argument, a literal, null) as it is.
template <class T>
class Returned {
 public:
  Returned(std::nullptr_t) noexcept {}
  Returned(T borrowed) noexcept : ref_(borrowed) {}
  template <class U>
    requires signature::passes_as<U, T>
  Returned(Local<U>&& local) noexcept : ref_(static_cast<T>(static_cast<jobject>(local.release()))), made_(true) {}
  // A handle that stays alive would delete what it lent: move it in.
  template <class U>
  Returned(const Local<U>&) = delete;
  T get() const noexcept { return ref_; }
  // A local reference the body made (else borrowed: an argument, a literal).
  bool made() const noexcept { return made_; }

 private:
  T ref_ = nullptr;
  bool made_ = false;
};

// The C++ types a body's operations take and give for each JNI type: a
// reference result is a Local the body owns, a reference argument is
// borrowed.
namespace detail {
template <class R>
constexpr bool is_reference = std::is_pointer_v<R>;
template <class R>
using Result = std::conditional_t<is_reference<R>, Local<R>, R>;
template <class P>
using Arg = std::conditional_t<is_reference<P>, Borrow<P>, P>;
}  // namespace detail

}  // namespace native0
