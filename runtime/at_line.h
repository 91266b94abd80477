// The operations a body makes, each at the Java line its failure is
// reported at.
#pragma once

#include <jni.h>

#include <string>
#include <utility>

#include "body_context.h"
#include "direct_call.h"
#include "jdk.h"
#include "local.h"
#include "matching.h"
#include "method_slots.h"
#include "shortcut.h"
#include "string_chars.h"
#include "translated_class.h"

namespace native0 {

class FixedExpression;

namespace detail {

// The word a failure message uses for a result or field type.
template <class R>
constexpr const char* kind_word() {
  if constexpr (std::is_void_v<R>) return "Void";
  else if constexpr (std::is_same_v<R, jboolean>) return "Boolean";
  else if constexpr (std::is_same_v<R, jchar>) return "Char";
  else if constexpr (std::is_same_v<R, jint>) return "Int";
  else if constexpr (std::is_same_v<R, jlong>) return "Long";
  else {
    static_assert(is_reference<R>, "unsupported JNI type");
    return "Object";
  }
}

constexpr const char* opcode(Dispatch dispatch) {
  switch (dispatch) {
    case Dispatch::Virtual: return "INVOKEVIRTUAL";
    case Dispatch::Interface: return "INVOKEINTERFACE";
    default: return "INVOKESPECIAL";
  }
}

}  // namespace detail

// One operation at a Java source line: the place its failure is reported at.
class AtLine {
 public:
  AtLine(BodyContext& frame, jint line) : f_(frame), line_(line) {}

  // A virtual, interface or private call, by the slot's dispatch, on a
  // receiver of the slot's class.
  template <class R, class... P, Dispatch D, class Self>
  detail::Result<R> call(std::type_identity_t<Borrow<Self>> receiver, const MethodSlot<R(P...), D, Self>& method,
                         detail::Arg<P>... args);
  // The same on what a field declared with one of the library's expressions
  // holds: the library's own body, run directly, is told the expression.
  template <class R, class... P, Dispatch D, class Self>
  detail::Result<R> call(const Compiled<Self>& receiver, const MethodSlot<R(P...), D, Self>& method,
                         detail::Arg<P>... args) {
    return call_expecting(receiver.get(), method, receiver.expression(), args...);
  }

  template <class R, class... P>
  detail::Result<R> call(Borrow<jstring> receiver, const FastMethod<R(P...)>& method, detail::Arg<P>... args);
  // A static call: the library's own body runs directly where the method is
  // one of its natives.
  template <class R, class... P>
  detail::Result<R> call(const StaticMethod<R(P...)>& method, detail::Arg<P>... args);
  template <class R, class... P>
  detail::Result<R> call(const FastMethod<R(jstring, P...), Dispatch::Static>& method, Borrow<jstring> text,
                         detail::Arg<P>... args);
  template <class T, class Self>
  detail::Result<T> call(std::type_identity_t<Borrow<Self>> receiver, const FieldGetter<T, Self>& getter);

  // pattern.matcher(input) on a pattern of the library's own expressions,
  // and Matcher's methods on what it gives (see Matching).
  Matching call(const Compiled<jpattern>& pattern, const Method<jmatcher(jcharsequence), jpattern>&,
                Borrow<jstring> input) {
    return Matching(*this, pattern, input, pattern.expression());
  }
  bool call(Matching& matcher, const Method<jboolean(), jmatcher>&) { return matcher.matches(*this); }
  bool call(Matching&& matcher, const Method<jboolean(), jmatcher>& matches) { return call(matcher, matches); }
  jint call(Matching& matcher, const Method<jint(), jmatcher>&) { return matcher.group_count(*this); }
  Local<jstring> call(Matching& matcher, const Method<jstring(jint), jmatcher>&, jint n) { return matcher.group(*this, n); }

  // text.matches(regex) where regex is one of the library's expressions, a
  // literal of the body: String is final, so the expression's own matcher
  // decides, as the call would.
  bool call(Borrow<jstring> text, const Method<jboolean(jstring), jstring>& matches, const FixedExpression& regex);

  // new C(args): AllocObject, then the constructor, non-virtually.
  template <class C, class... P>
  Local<C> construct(const Constructor<C(P...)>& constructor, detail::Arg<P>... args);

  template <class T, class Self>
  detail::Result<T> get(std::type_identity_t<Borrow<Self>> object, const FieldSlot<T, false, Self>& field) {
    return f_.get(field, object.ref, this);
  }

  jint length(Borrow<jarray> array);
  // An element, typed as the array's element type (String[] elements as jstring).
  template <class T = jobject>
  Local<T> aaload(Borrow<jobjectArray> array, jint index);
  void aastore(Borrow<jobjectArray> array, jint index, Borrow<jobject> value);
  jint iaload(Borrow<jintArray> array, jint index);
  void iastore(Borrow<jintArray> array, jint index, jint value);
  Local<jobjectArray> new_object_array(ClassRef& element_class, jint size);
  Local<jintArray> new_int_array(jint size);

  // A checked cast of a borrowed reference; null passes.
  template <class T = jobject>
  T cast(Borrow<jobject> value, ClassRef& target);
  // The same for a reference the body holds, which the result takes over.
  template <class T, class U>
  Local<T> cast(Local<U>&& value, ClassRef& target);

  [[noreturn]] void athrow(Borrow<jobject> throwable);

  BodyContext& context() const { return f_; }

 private:
  friend class BodyContext;
  Local<jobject> aaload_object(Borrow<jobjectArray> array, jint index);
  [[noreturn]] void raise(Thrown exception_class, const char* message);
  [[noreturn]] void npe(const char* message) { raise(Thrown::NullPointerException, message); }
  template <class R, Dispatch D>
  [[noreturn]] void npe_for_call();
  template <class R, class... P, Dispatch D, class Self>
  detail::Result<R> call_expecting(std::type_identity_t<Borrow<Self>> receiver,
                                   const MethodSlot<R(P...), D, Self>& method, const FixedExpression* expected,
                                   detail::Arg<P>... args);

  BodyContext& f_;
  jint line_;
};

inline AtLine BodyContext::at(jint line) { return AtLine(*this, line); }

template <class R, Dispatch D>
void AtLine::npe_for_call() {
  std::string message = std::string(detail::opcode(D)) + " " + detail::kind_word<R>() + " npe";
  npe(message.c_str());
}

template <class R, class... P>
detail::Result<R> AtLine::call(Borrow<jstring> receiver, const FastMethod<R(P...)>& method, detail::Arg<P>... args) {
  if (receiver != nullptr && shortcuts_on())
    if (auto result = method.fast(f_.env(), f_.chars(receiver.ref), static_cast<P>(args)...))
      return std::move(*result);
  const MethodSlot<R(P...), Dispatch::Virtual, jstring>& slow = method;
  return call(receiver, slow, args...);
}

template <class R, class... P>
detail::Result<R> AtLine::call(const StaticMethod<R(P...)>& method, detail::Arg<P>... args) {
  jmethodID id = f_.id(method);
  // The class argument of a static body is the class's weak reference, held
  // by its cache: the class is loaded and reachable while its natives run.
  if (void* body = f_.direct_body(method, id))
    return detail::run_direct<R, jclass, P...>(f_.handoff(), f_.env_, body,
                                               static_cast<jclass>(method.owner.current()->clazz), detail::Known{},
                                               static_cast<P>(args)...);
  ClassForOperation clazz = f_.class_for_operation(method.owner);
  return f_.invoke<R, Dispatch::Static>(nullptr, clazz, id, args...);
}

template <class R, class... P>
detail::Result<R> AtLine::call(const FastMethod<R(jstring, P...), Dispatch::Static>& method, Borrow<jstring> text,
                               detail::Arg<P>... args) {
  if (text != nullptr && shortcuts_on())
    if (auto result = method.fast(f_.env(), f_.chars(text.ref), static_cast<P>(args)...)) return std::move(*result);
  const StaticMethod<R(jstring, P...)>& slow = method;
  return call(slow, text, args...);
}

template <class T, class Self>
detail::Result<T> AtLine::call(std::type_identity_t<Borrow<Self>> receiver, const FieldGetter<T, Self>& getter) {
  using Getter = FieldGetter<T, Self>;
  // A platform that lacks the field reads through the call.
  const int state = !shortcuts_on() ? Getter::Called
                                     : decide_once(f_, getter.state, {&jdk::NoSuchFieldError}, Getter::Called,
                                                   [&](BodyContext& f) {
                                                     if (!getter.platform_known(f.env())) return Getter::Called;
                                                     f.id(getter.field);
                                                     return Getter::Read;
                                                   });
  if (receiver != nullptr && state == Getter::Read) return get(receiver, getter.field);
  const MethodSlot<T(), Dispatch::Virtual, Self>& slow = getter;
  return call(receiver, slow);
}

template <class R, class... P, Dispatch D, class Self>
detail::Result<R> AtLine::call(std::type_identity_t<Borrow<Self>> receiver, const MethodSlot<R(P...), D, Self>& method,
                               detail::Arg<P>... args) {
  return call_expecting(receiver, method, nullptr, args...);
}

template <class R, class... P, Dispatch D, class Self>
detail::Result<R> AtLine::call_expecting(std::type_identity_t<Borrow<Self>> receiver,
                                         const MethodSlot<R(P...), D, Self>& method, const FixedExpression* expected,
                                         detail::Arg<P>... args) {
  static_assert(D != Dispatch::Static, "a static call has no receiver: call(method, args...)");
  jmethodID id = f_.id(method);
  if (receiver == nullptr) npe_for_call<R, D>();
  // The library's own body runs directly where nothing else could: a private
  // method, or a receiver whose class is exactly the method's (no override).
  if (void* body = f_.direct_body(method, id)) {
    if constexpr (D == Dispatch::Special) {
      const ClassRef::Fill* exact = receiver.ref == f_.self_ ? f_.self_exact_ : nullptr;
      return detail::run_direct<R, Self, P...>(f_.handoff(), f_.env_, body, receiver.ref, {exact, expected},
                                                static_cast<P>(args)...);
    } else if (const ClassRef::Fill* exact = f_.exact_class(receiver, method.owner)) {
      return detail::run_direct<R, Self, P...>(f_.handoff(), f_.env_, body, receiver.ref, {exact, expected},
                                                static_cast<P>(args)...);
    }
  }
  if constexpr (D == Dispatch::Special) {
    ClassForOperation clazz = f_.class_for_operation(method.owner);
    return f_.invoke<R, D>(receiver, clazz, id, args...);
  } else {
    return f_.invoke<R, D>(receiver, nullptr, id, args...);
  }
}

template <class C, class... P>
Local<C> AtLine::construct(const Constructor<C(P...)>& constructor, detail::Arg<P>... args) {
  jmethodID id = f_.id(constructor);
  ClassForOperation clazz = f_.class_for_operation(constructor.owner);
  Local<C> object = f_.own_new(static_cast<C>(f_.env_->AllocObject(clazz)));
  if (object == nullptr) npe("INVOKESPECIAL Void npe");
  f_.invoke<void, Dispatch::Special>(object, clazz, id, args...);
  return object;
}

template <class T, bool S, class Self>
detail::Result<T> BodyContext::get(const FieldSlot<T, S, Self>& field, jobject object, AtLine* at) {
  using J = typename detail::JavaType<T>::type;
  jfieldID id = this->id(field);
  ClassForOperation clazz = S ? class_for_operation(field.owner) : ClassForOperation();
  if (!S && object == nullptr) at->npe((std::string("GETFIELD ") + detail::kind_word<J>() + " npe").c_str());
  JNIEnv* e = env_;
  if constexpr (detail::is_reference<J>) {
    Local<J> value = own_reachable(static_cast<J>(S ? e->GetStaticObjectField(clazz, id) : e->GetObjectField(object, id)));
    if constexpr (detail::is_compiled<T>) return T(std::move(value), field.expression);
    else return value;
  } else if constexpr (std::is_same_v<J, jboolean>) {
    return S ? e->GetStaticBooleanField(clazz, id) : e->GetBooleanField(object, id);
  } else if constexpr (std::is_same_v<J, jint>) {
    return S ? e->GetStaticIntField(clazz, id) : e->GetIntField(object, id);
  } else {
    static_assert(std::is_same_v<J, jlong>, "unsupported field type");
    return S ? e->GetStaticLongField(clazz, id) : e->GetLongField(object, id);
  }
}

template <class T>
Local<T> AtLine::aaload(Borrow<jobjectArray> array, jint index) {
  return Local<T>(f_.env(), static_cast<T>(aaload_object(array, index).release()));
}

template <class T, class U>
Local<T> AtLine::cast(Local<U>&& value, ClassRef& target) {
  cast<T>(Borrow<jobject>(value), target);
  return Local<T>(f_.env(), static_cast<T>(static_cast<jobject>(value.release())));
}

template <class T>
T AtLine::cast(Borrow<jobject> value, ClassRef& target) {
  if (value == nullptr) return nullptr;
  const bool instance = f_.env_->IsInstanceOf(value, f_.class_for_operation(target).get());
  f_.check();
  if (!instance) raise(Thrown::ClassCastException, ("cannot cast to " + target.internal_name()).c_str());
  return static_cast<T>(value.ref);
}

}  // namespace native0
