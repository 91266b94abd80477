// The helpers every native body is written with. A body reads like its Java
// method: one line per operation, the failure line beside it, e.g.
//
//   index = f.at(506).call(target, String_indexOf, token, index);
//
// Each helper makes sure of the class and member it needs (cached), makes the
// operation's null or size check, calls JNI, tracks a reference result and
// checks for a pending exception. A pending exception unwinds the body with
// JavaPending; the entry wrapper turns that into the default result.
#pragma once

#include <jni.h>

#include <initializer_list>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "services.h"
#include "translated_class.h"

namespace native0 {

namespace detail {

template <class R>
constexpr bool is_reference = std::is_pointer_v<R>;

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

template <class R>
constexpr R default_result() {
  if constexpr (!std::is_void_v<R>) return R{};
}

}  // namespace detail

class Frame;

// One operation at a Java source line: the place its failure is reported at.
class Site {
 public:
  Site(Frame& frame, jint line) : f_(frame), line_(line) {}

  // A virtual, interface or private call, by the slot's dispatch.
  template <class R, Dispatch D, class... A>
  R call(jobject receiver, const MethodSlot<R, D>& method, A... args);

  // new C(args): AllocObject, then the constructor, non-virtually.
  template <class... A>
  jobject construct(const Constructor& constructor, A... args);

  template <class T>
  T get(jobject object, const Field<T>& field);

  jint length(jarray array);
  jobject aaload(jobjectArray array, jint index);
  void aastore(jobjectArray array, jint index, jobject value);
  jint iaload(jintArray array, jint index);
  void iastore(jintArray array, jint index, jint value);
  jobjectArray new_object_array(ClassRef& element_class, jint size);
  jintArray new_int_array(jint size);

  // A checked cast; null passes.
  template <class T = jobject>
  T cast(jobject value, ClassRef& target);

  [[noreturn]] void athrow(jobject throwable);

 private:
  [[noreturn]] void raise(const char* exception_class, const char* message);
  [[noreturn]] void npe(const char* message) { raise("java/lang/NullPointerException", message); }
  template <class R, Dispatch D>
  [[noreturn]] void npe_for_call();

  Frame& f_;
  jint line_;
};

class Frame {
 public:
  explicit Frame(JNIEnv* env) : env_(env) {}
  Frame(const Frame&) = delete;

  JNIEnv* env() const { return env_; }

  Site at(jint line) { return Site(*this, line); }

  // Unwinds when the last JNI step left an exception pending.
  void check() {
    if (env_->ExceptionCheck()) throw JavaPending{};
  }

  template <class T>
  T track(T ref) {
    refs_.add(ref);
    return ref;
  }
  const TrackedRefs& tracked() const { return refs_; }

  // A local reference to a class reached by name; the caller deletes it.
  jclass pin(ClassRef& clazz, const ClassRef::Fill** fill = nullptr) { return clazz.pin(env_, fill); }

  template <class R, Dispatch D>
  jmethodID id(const MethodSlot<R, D>& method);
  template <class T, bool S>
  jfieldID id(const FieldSlot<T, S>& field);

  template <class R, class... A>
  R call(const StaticMethod<R>& method, A... args);
  template <class T>
  T get(const StaticField<T>& field);
  template <class T>
  void set(const StaticField<T>& field, T value);

  // Entry step of a method with a handler: its exception class is resolved
  // before anything else runs.
  void catches(ClassRef& exception_class) { env_->DeleteLocalRef(pin(exception_class)); }

  // A protected region with one handler for one exception class. An
  // exception of another class is thrown again and unwinds the body. Returns
  // whether the handler ran.
  template <class Region, class Handler>
  bool guarded(ClassRef& exception_class, Region&& region, Handler&& handler);

  // The start of a branch target or handler: every tracked local reference
  // that no variable still holds is deleted.
  void release_point(std::initializer_list<jobject> held);

 private:
  friend class Site;
  template <class R, Dispatch D, class... A>
  R invoke(jobject target, jclass clazz, jmethodID id, A... args);

  JNIEnv* env_;
  TrackedRefs refs_;
};

// ---- entry wrapper --------------------------------------------------------

namespace detail {

// Turns a C++ failure into a Java one, unless a Java exception is pending.
void raise_native_failure(JNIEnv* env, const char* exception_class, const char* what) noexcept;

template <class R, class Body>
R run_body(JNIEnv* env, jobject self, std::initializer_list<jobject> args, Body&& body) noexcept {
  try {
    // JNI promises only 16 local references; bodies may hold more between
    // release points.
    if (env->EnsureLocalCapacity(64) != JNI_OK) return default_result<R>();
    Frame frame(env);
    if (self != nullptr) frame.track(self);
    for (jobject arg : args) frame.track(arg);
    return body(frame);
  } catch (const JavaPending&) {
  } catch (const std::bad_alloc&) {
    raise_native_failure(env, "java/lang/OutOfMemoryError", "native_library: out of native memory");
  } catch (const std::exception& e) {
    raise_native_failure(env, "java/lang/Error", e.what());
  } catch (...) {
    raise_native_failure(env, "java/lang/Error", "native_library: unexpected native failure");
  }
  return default_result<R>();
}

}  // namespace detail

// The body of a static native. Every class name a body uses is resolved
// through the loader of the translated class that owns the native, never
// through the receiver's class.
template <class R, class Body>
R static_body(JNIEnv* env, jclass /*clazz*/, std::initializer_list<jobject> args, Body&& body) noexcept {
  return detail::run_body<R>(env, nullptr, args, std::forward<Body>(body));
}

template <class R, class Body>
R instance_body(JNIEnv* env, jobject self, std::initializer_list<jobject> args, Body&& body) noexcept {
  return detail::run_body<R>(env, self, args, std::forward<Body>(body));
}

// A static-initialiser hook: it runs once, as a static initialiser does; a
// later call (through reflection) has no effect.
template <class Body>
void static_initialiser(JNIEnv* env, TranslatedClass& owner, Body&& body) noexcept {
  if (!owner.claim_static_initialiser()) return;
  detail::run_body<void>(env, nullptr, {}, std::forward<Body>(body));
}

// ---- Frame ----------------------------------------------------------------

// An identifier is looked up on the class its owner's cache holds, and used
// only while the cache still holds that class.
template <class R, Dispatch D>
jmethodID Frame::id(const MethodSlot<R, D>& method) {
  jmethodID id = method.id.get(method.owner.current());
  if (id != nullptr) return id;
  const ClassRef::Fill* fill = nullptr;
  jclass clazz = pin(method.owner, &fill);
  id = D == Dispatch::Static ? env_->GetStaticMethodID(clazz, method.name, method.descriptor)
                             : env_->GetMethodID(clazz, method.name, method.descriptor);
  env_->DeleteLocalRef(clazz);
  check();
  method.id.set(fill, id);
  return id;
}

template <class T, bool S>
jfieldID Frame::id(const FieldSlot<T, S>& field) {
  jfieldID id = field.id.get(field.owner.current());
  if (id != nullptr) return id;
  const ClassRef::Fill* fill = nullptr;
  jclass clazz = pin(field.owner, &fill);
  id = S ? env_->GetStaticFieldID(clazz, field.name, field.descriptor)
         : env_->GetFieldID(clazz, field.name, field.descriptor);
  env_->DeleteLocalRef(clazz);
  check();
  field.id.set(fill, id);
  return id;
}

template <class R, Dispatch D, class... A>
R Frame::invoke(jobject target, jclass clazz, jmethodID id, A... args) {
  JNIEnv* e = env_;
  auto done = [&](auto result) {
    if (clazz != nullptr) e->DeleteLocalRef(clazz);
    check();
    return result;
  };
  if constexpr (std::is_void_v<R>) {
    if constexpr (D == Dispatch::Static) e->CallStaticVoidMethod(clazz, id, args...);
    else if constexpr (D == Dispatch::Special) e->CallNonvirtualVoidMethod(target, clazz, id, args...);
    else e->CallVoidMethod(target, id, args...);
    done(0);
  } else if constexpr (std::is_same_v<R, jboolean>) {
    if constexpr (D == Dispatch::Static) return done(e->CallStaticBooleanMethod(clazz, id, args...));
    else if constexpr (D == Dispatch::Special) return done(e->CallNonvirtualBooleanMethod(target, clazz, id, args...));
    else return done(e->CallBooleanMethod(target, id, args...));
  } else if constexpr (std::is_same_v<R, jchar>) {
    if constexpr (D == Dispatch::Static) return done(e->CallStaticCharMethod(clazz, id, args...));
    else if constexpr (D == Dispatch::Special) return done(e->CallNonvirtualCharMethod(target, clazz, id, args...));
    else return done(e->CallCharMethod(target, id, args...));
  } else if constexpr (std::is_same_v<R, jint>) {
    if constexpr (D == Dispatch::Static) return done(e->CallStaticIntMethod(clazz, id, args...));
    else if constexpr (D == Dispatch::Special) return done(e->CallNonvirtualIntMethod(target, clazz, id, args...));
    else return done(e->CallIntMethod(target, id, args...));
  } else if constexpr (std::is_same_v<R, jlong>) {
    if constexpr (D == Dispatch::Static) return done(e->CallStaticLongMethod(clazz, id, args...));
    else if constexpr (D == Dispatch::Special) return done(e->CallNonvirtualLongMethod(target, clazz, id, args...));
    else return done(e->CallLongMethod(target, id, args...));
  } else {
    jobject result;
    if constexpr (D == Dispatch::Static) result = e->CallStaticObjectMethod(clazz, id, args...);
    else if constexpr (D == Dispatch::Special) result = e->CallNonvirtualObjectMethod(target, clazz, id, args...);
    else result = e->CallObjectMethod(target, id, args...);
    return static_cast<R>(track(done(result)));
  }
}

template <class R, class... A>
R Frame::call(const StaticMethod<R>& method, A... args) {
  jmethodID method_id = id(method);
  return invoke<R, Dispatch::Static>(nullptr, pin(method.owner), method_id, args...);
}

template <class T>
T Frame::get(const StaticField<T>& field) {
  jfieldID field_id = id(field);
  jclass clazz = pin(field.owner);
  T value;
  if constexpr (std::is_same_v<T, jboolean>) value = env_->GetStaticBooleanField(clazz, field_id);
  else if constexpr (std::is_same_v<T, jint>) value = env_->GetStaticIntField(clazz, field_id);
  else if constexpr (std::is_same_v<T, jlong>) value = env_->GetStaticLongField(clazz, field_id);
  else value = static_cast<T>(env_->GetStaticObjectField(clazz, field_id));
  env_->DeleteLocalRef(clazz);
  check();
  if constexpr (detail::is_reference<T>) track(value);
  return value;
}

template <class T>
void Frame::set(const StaticField<T>& field, T value) {
  jfieldID field_id = id(field);
  jclass clazz = pin(field.owner);
  if constexpr (std::is_same_v<T, jboolean>) env_->SetStaticBooleanField(clazz, field_id, value);
  else if constexpr (std::is_same_v<T, jint>) env_->SetStaticIntField(clazz, field_id, value);
  else if constexpr (std::is_same_v<T, jlong>) env_->SetStaticLongField(clazz, field_id, value);
  else env_->SetStaticObjectField(clazz, field_id, value);
  env_->DeleteLocalRef(clazz);
  check();
}

template <class Region, class Handler>
bool Frame::guarded(ClassRef& exception_class, Region&& region, Handler&& handler) {
  try {
    region();
    return false;
  } catch (const JavaPending&) {
    jthrowable caught = env_->ExceptionOccurred();
    if (caught == nullptr) throw;
    env_->ExceptionClear();
    track(caught);
    jclass clazz = pin(exception_class);
    const bool matches = env_->IsInstanceOf(caught, clazz);
    env_->DeleteLocalRef(clazz);
    if (!matches) {
      env_->Throw(caught);
      throw;
    }
    check();
    handler(caught);
    return true;
  }
}

// ---- Site -----------------------------------------------------------------

template <class R, Dispatch D>
void Site::npe_for_call() {
  std::string message = std::string(detail::opcode(D)) + " " + detail::kind_word<R>() + " npe";
  npe(message.c_str());
}

template <class R, Dispatch D, class... A>
R Site::call(jobject receiver, const MethodSlot<R, D>& method, A... args) {
  static_assert(D != Dispatch::Static, "static calls have no receiver: use Frame::call");
  jmethodID id = f_.id(method);
  if (receiver == nullptr) npe_for_call<R, D>();
  jclass clazz = D == Dispatch::Special ? f_.pin(method.owner) : nullptr;
  return f_.invoke<R, D>(receiver, clazz, id, args...);
}

template <class... A>
jobject Site::construct(const Constructor& constructor, A... args) {
  jmethodID id = f_.id(constructor);
  jclass clazz = f_.pin(constructor.owner);
  jobject object = f_.env_->AllocObject(clazz);
  if (f_.env_->ExceptionCheck()) {
    f_.env_->DeleteLocalRef(clazz);
    throw JavaPending{};
  }
  f_.track(object);
  if (object == nullptr) {
    f_.env_->DeleteLocalRef(clazz);
    npe("INVOKESPECIAL Void npe");
  }
  f_.invoke<void, Dispatch::Special>(object, clazz, id, args...);
  return object;
}

template <class T>
T Site::get(jobject object, const Field<T>& field) {
  jfieldID id = f_.id(field);
  if (object == nullptr) npe((std::string("GETFIELD ") + detail::kind_word<T>() + " npe").c_str());
  JNIEnv* e = f_.env_;
  T value;
  if constexpr (std::is_same_v<T, jboolean>) value = e->GetBooleanField(object, id);
  else if constexpr (std::is_same_v<T, jint>) value = e->GetIntField(object, id);
  else if constexpr (std::is_same_v<T, jlong>) value = e->GetLongField(object, id);
  else value = static_cast<T>(e->GetObjectField(object, id));
  f_.check();
  if constexpr (detail::is_reference<T>) f_.track(value);
  return value;
}

template <class T>
T Site::cast(jobject value, ClassRef& target) {
  if (value == nullptr) return nullptr;
  jclass clazz = f_.pin(target);
  const bool instance = f_.env_->IsInstanceOf(value, clazz);
  f_.env_->DeleteLocalRef(clazz);
  f_.check();
  if (!instance) raise("java/lang/ClassCastException", ("cannot cast to " + target.internal_name()).c_str());
  return static_cast<T>(value);
}

}  // namespace native0
