// The kinds of member slot beyond translated_class.h's plain ones: each
// says what the runtime may know about its member so as to skip the call.
#pragma once

#include <jni.h>

#include <atomic>
#include <optional>

#include "body_types.h"
#include "jdk_types.h"
#include "string_chars.h"
#include "translated_class.h"

namespace native0 {

// A method slot that may be carried out natively. `fast` returns the result
// when it is certain to equal the real call's, and nothing otherwise (anything
// unusual): then the real call is made through the virtual machine, which
// gives the genuine result or exception. It only ever sees a non-null receiver.
template <class Sig>
struct FastMethod;
template <class R, class... P>
struct FastMethod<R(P...)> : MethodSlot<R(P...), Dispatch::Virtual, jstring> {
  using Fast = std::optional<detail::Result<R>> (*)(JNIEnv* env, const StringChars& receiver, P... args);
  Fast fast;
  FastMethod(ClassRef& owner, const char* name, Descriptor<R(P...)> descriptor, Fast fast)
      : MethodSlot<R(P...), Dispatch::Virtual, jstring>(owner, name, descriptor), fast(fast) {}
};

// A getter of a final platform class that hands back one of its fields as
// it stands (java.net.URI's getRawAuthority and the like). Where the platform
// is known to do exactly that (platform_known, asked once), the field is read
// instead of calling; elsewhere, or where the field is not there, the call is made.
template <class T, class Self = jobject>
struct FieldGetter : MethodSlot<T(), Dispatch::Virtual, Self> {
  FieldGetter(ClassRef& owner, const char* name, Descriptor<T()> descriptor, const char* field_name,
              Descriptor<T> field_descriptor, bool (*platform_known)(JNIEnv*))
      : MethodSlot<T(), Dispatch::Virtual, Self>(owner, name, descriptor),
        field(owner, field_name, field_descriptor),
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
  StaticConstant(ClassRef& owner, const char* name, Descriptor<T> descriptor)
      : StaticField<T>(owner, name, descriptor) {}
  mutable std::atomic<T> held{nullptr};

 private:
  void release(JNIEnv* env) override {
    if (T value = held.exchange(nullptr)) env->DeleteGlobalRef(value);
  }
};

// A static method of a final platform class on a String first (parseInt):
// `fast` sees that String (not null) through the reader.
template <class Sig>
struct FastStaticMethod;
template <class R, class... P>
struct FastStaticMethod<R(jstring, P...)> : MethodSlot<R(jstring, P...), Dispatch::Static> {
  using Fast = std::optional<detail::Result<R>> (*)(JNIEnv* env, const StringChars& text, P... args);
  Fast fast;
  FastStaticMethod(ClassRef& owner, const char* name, Descriptor<R(jstring, P...)> descriptor, Fast fast)
      : MethodSlot<R(jstring, P...), Dispatch::Static>(owner, name, descriptor), fast(fast) {}
};

}  // namespace native0
