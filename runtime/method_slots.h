// The kinds of member slot beyond translated_class.h's plain ones: each
// says what the runtime may know about its member so as to skip the call.
#pragma once

#include <jni.h>

#include <atomic>
#include <optional>

#include "local.h"
#include "signature.h"
#include "string_chars.h"
#include "translated_class.h"

namespace native0 {

namespace detail {
// What a fast method reads and what its native answer takes besides.
template <class Sig, Dispatch D>
struct FastShape;
template <class R, class... P>
struct FastShape<R(P...), Dispatch::Virtual> {
  using Slot = MethodSlot<R(P...), Dispatch::Virtual, jstring>;
  using Fast = std::optional<Result<R>> (*)(JNIEnv* env, const StringChars& receiver, P... args);
};
template <class R, class... P>
struct FastShape<R(jstring, P...), Dispatch::Static> {
  using Slot = MethodSlot<R(jstring, P...), Dispatch::Static>;
  using Fast = std::optional<Result<R>> (*)(JNIEnv* env, const StringChars& text, P... args);
};
}  // namespace detail

// A method of a final platform class that may be carried out natively on the
// String it reads: an instance method's receiver (String.length) or a static
// method's first argument (Integer.parseInt). `fast` sees that String (not
// null) through the reader and returns the result when it is certain to equal
// the real call's, and nothing otherwise (anything unusual): then the real
// call is made through the virtual machine, which gives the genuine result
// or exception.
template <class Sig, Dispatch D = Dispatch::Virtual>
struct FastMethod : detail::FastShape<Sig, D>::Slot {
  using Fast = typename detail::FastShape<Sig, D>::Fast;
  Fast fast;
  FastMethod(ClassRef& owner, const char* name, Fast fast)
      : detail::FastShape<Sig, D>::Slot(owner, name), fast(fast) {}
};

namespace jdk {
// What a platform without the field answers when its identifier is asked.
inline ClassRef NoSuchFieldError{"java.lang.NoSuchFieldError"};
}  // namespace jdk

// A getter of a final platform class that hands back one of its fields as
// it stands (java.net.URI's getRawAuthority and the like). Where the platform
// is known to do exactly that (platform_known, asked once), the field is read
// instead of calling; elsewhere, or where the field is not there, the call is made.
template <class T, class Self = jobject>
struct FieldGetter : MethodSlot<T(), Dispatch::Virtual, Self> {
  FieldGetter(ClassRef& owner, const char* name, const char* field_name, bool (*platform_known)(JNIEnv*))
      : MethodSlot<T(), Dispatch::Virtual, Self>(owner, name),
        field(owner, field_name),
        platform_known(platform_known) {}
  Field<T, Self> field;
  bool (*platform_known)(JNIEnv*);
  enum State : int { Unknown, Read, Called };
  mutable std::atomic<int> state{Unknown};
};

// A static final field of a final platform class (Locale.ENGLISH): it
// cannot change once read, so it is read once and held.
template <class T>
struct StaticConstant final : StaticField<T>, GlobalRefHolder {
  StaticConstant(ClassRef& owner, const char* name) : StaticField<T>(owner, name) {}
  mutable std::atomic<T> held{nullptr};

 private:
  void release(JNIEnv* env) override {
    if (T value = held.exchange(nullptr)) env->DeleteGlobalRef(value);
  }
};

}  // namespace native0
