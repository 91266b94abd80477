// A local reference that deletes itself: when it goes out of scope, when it
// is assigned another, never twice. Arguments and interned literals are
// borrowed raw references and never pass through one of these.
#pragma once

#include <jni.h>

#include <type_traits>
#include <utility>

namespace native0 {

template <class T>
class Local {
  static_assert(std::is_convertible_v<T, jobject>, "a local reference holds a JNI reference type");

 public:
  Local() = default;
  // Takes over a new local reference (or null).
  Local(JNIEnv* env, T ref) noexcept : env_(env), ref_(ref) {}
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

  // Borrowed: valid while this handle lives.
  T get() const noexcept { return ref_; }
  operator T() const noexcept { return ref_; }
  JNIEnv* env() const noexcept { return env_; }

  // Hands the reference over (to Java, as a native's result) undeleted.
  T release() noexcept { return std::exchange(ref_, nullptr); }

  void reset() noexcept {
    if (ref_ != nullptr) env_->DeleteLocalRef(std::exchange(ref_, nullptr));
  }

 private:
  JNIEnv* env_ = nullptr;
  T ref_ = nullptr;
};

}  // namespace native0
