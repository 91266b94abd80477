// The helpers every native body is written with. A body reads like its Java
// method: one line per operation, the failure line beside it, e.g.
//
//   token_index = f.at(506).call(target, String_indexOf_from, token, token_index);
//
// Each helper makes sure of the class and member it needs (cached), makes the
// operation's null or size check, calls JNI with arguments of the slot's own
// C++ types, and checks for a pending exception. A reference result comes
// back as a Local, which deletes it when it goes out of scope or is
// reassigned. A pending exception unwinds the body with JavaPending; the
// entry wrapper turns that into the default result.
#pragma once

#include <jni.h>

#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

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

// What a body run directly and its caller hand each other, per thread and
// in one block, so that each side finds all of it at once.
struct DirectHandoff {
  // Set just before a body is run directly, taken by its entry wrapper: it
  // tells a direct call from one the virtual machine makes.
  bool entering;
  // Set with it for an instance body whose receiver's class is known to be
  // exactly this class (the fill's), so that the body need not ask again.
  const ClassRef::Fill* exact;
  // Set with it where the caller expects the receiver to hold one of the
  // library's own expressions (see Expecting).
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
inline constinit thread_local DirectHandoff handoff{};

template <class R>
constexpr bool is_reference = std::is_pointer_v<R>;

// What an operation with a JNI result type R gives the body.
template <class R>
using Result = std::conditional_t<is_reference<R>, Local<R>, R>;

// How an operation takes a parameter of JNI type P.
template <class P>
using Arg = std::conditional_t<is_reference<P>, Borrow<P>, P>;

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

class BodyContext;

// A class for one operation: borrowed from its cache where the class is
// permanent, else a local reference of its own.
class ClassForOperation {
 public:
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

// A method slot that may be carried out natively. `fast` returns the result
// when it is certain to equal the real call's, and nothing otherwise (anything
// unusual): then the real call is made through the virtual machine, which
// gives the genuine result or exception. It only ever sees a non-null receiver.
template <class Sig>
struct FastMethod;
template <class R, class... P>
struct FastMethod<R(P...)> : MethodSlot<R(P...), Dispatch::Virtual> {
  using Fast = std::optional<detail::Result<R>> (*)(JNIEnv* env, const Text& receiver, P... args);
  Fast fast;
  FastMethod(ClassRef& owner, const char* name, Descriptor<R(P...)> descriptor, Fast fast)
      : MethodSlot<R(P...), Dispatch::Virtual>(owner, name, descriptor), fast(fast) {}
};

// A getter of a final platform class that hands back one of its fields as
// it stands (java.net.URI's getRawAuthority and the like). Where the platform
// is known to do exactly that (platform_known, asked once), the field is read
// instead of calling; elsewhere, or where the field is not there, the call is made.
template <class T>
struct FieldGetter : MethodSlot<T(), Dispatch::Virtual> {
  FieldGetter(ClassRef& owner, const char* name, Descriptor<T()> descriptor, const char* field_name,
              Descriptor<T> field_descriptor, bool (*platform_known)(JNIEnv*))
      : MethodSlot<T(), Dispatch::Virtual>(owner, name, descriptor),
        field(owner, field_name, field_descriptor),
        platform_known(platform_known) {}
  Field<T> field;
  bool (*platform_known)(JNIEnv*);
  enum State : int { Unknown, Read, Called };
  mutable std::atomic<int> state{Unknown};
};

// A String the body holds and works on several times: its characters are
// read once, on first use, and the fast paths on it use them.
class StringReadOnce {
 public:
  explicit StringReadOnce(Local<jstring>&& string) : string_(std::move(string)) {}
  StringReadOnce(const StringReadOnce&) = delete;
  jstring get() const { return string_.get(); }
  friend bool operator==(const StringReadOnce& held, std::nullptr_t) { return held.string_ == nullptr; }
  // Not null.
  const StringChars& chars(JNIEnv* env) const {
    if (!chars_) chars_.emplace(env, string_.get());
    return *chars_;
  }

 private:
  Local<jstring> string_;
  mutable std::optional<StringChars> chars_;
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
// `fast` sees that String as a Text, which may be null.
template <class Sig>
struct FastStaticMethod;
template <class R, class... P>
struct FastStaticMethod<R(jstring, P...)> : MethodSlot<R(jstring, P...), Dispatch::Static> {
  using Fast = std::optional<detail::Result<R>> (*)(JNIEnv* env, const Text& text, P... args);
  Fast fast;
  FastStaticMethod(ClassRef& owner, const char* name, Descriptor<R(jstring, P...)> descriptor, Fast fast)
      : MethodSlot<R(jstring, P...), Dispatch::Static>(owner, name, descriptor), fast(fast) {}
};

// A call of a method whose receiver the caller expects to match with one of
// the library's own expressions (a RegexValidator it made): where the call
// runs the library's body directly, that body may match natively any
// pattern verified to be that expression (BodyContext::expected_expression).
// Anything else (an override, another pattern) goes on as the plain call.
template <class Sig, Dispatch D>
struct Expecting {
  const MethodSlot<Sig, D>& method;
  const FixedExpression& expression;
};
template <class Sig, Dispatch D>
Expecting<Sig, D> expecting(const MethodSlot<Sig, D>& method, const FixedExpression& expression) {
  return {method, expression};
}

class AtLine;

// A Matcher of a pattern over a String: Java's, or, where the pattern is one
// of the library's own expressions, matched natively (AtLine::matcher).
class Matching {
 public:
  // pattern.matcher(input) at a site; natively where expression is given,
  // the pattern verified to be it and the input not null.
  Matching(AtLine at, Borrow<jobject> pattern, Borrow<jstring> input, const FixedExpression* expression);
  Matching(const Matching&) = delete;
  // matcher.matches()
  bool matches(AtLine at);
  // matcher.groupCount()
  jint group_count(AtLine at);
  // matcher.group(n), after a match: null for a group that took no part;
  // the input itself for a group that is all of it, as substring gives it.
  Local<jstring> group(AtLine at, jint n);

 private:

  Local<jobject> java_;
  // Natively: the input, its characters and the groups found in them.
  const FixedExpression* expression_ = nullptr;
  jstring input_ = nullptr;
  std::optional<StringChars> chars_;
  bool matched_ = false;
  std::u16string_view groups_[4];
};

// One operation at a Java source line: the place its failure is reported at.
class AtLine {
 public:
  AtLine(BodyContext& frame, jint line) : f_(frame), line_(line) {}

  // A virtual, interface or private call, by the slot's dispatch.
  template <class R, class... P, Dispatch D>
  detail::Result<R> call(Borrow<jobject> receiver, const MethodSlot<R(P...), D>& method, detail::Arg<P>... args);

  template <class R, class... P>
  detail::Result<R> call(Borrow<jobject> receiver, const FastMethod<R(P...)>& method, detail::Arg<P>... args);
  template <class R, class... P>
  detail::Result<R> call(const StringReadOnce& receiver, const FastMethod<R(P...)>& method, detail::Arg<P>... args);
  template <class T>
  detail::Result<T> call(Borrow<jobject> receiver, const FieldGetter<T>& getter);

  template <class R, class... P, Dispatch D>
  detail::Result<R> call(Borrow<jobject> receiver, Expecting<R(P...), D> expecting, detail::Arg<P>... args) {
    return call_expecting(receiver, expecting.method, &expecting.expression, args...);
  }

  // pattern.matcher(input).matches(), natively when pattern is the fixed
  // expression (verified) and input is not null; else those two calls.
  bool matches(Borrow<jobject> pattern, Borrow<jstring> input, FixedExpression& expression);
  // pattern.matcher(input): matched natively, groups included, when pattern
  // is the fixed expression (verified) and input is not null; else the
  // Matcher the call gives.
  Matching matcher(Borrow<jobject> pattern, Borrow<jstring> input, const FixedExpression& expression);

  // new C(args): AllocObject, then the constructor, non-virtually.
  template <class... P>
  Local<jobject> construct(const Constructor<P...>& constructor, detail::Arg<P>... args);

  template <class T>
  detail::Result<T> get(Borrow<jobject> object, const Field<T>& field);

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
  Local<jobject> aaload_object(Borrow<jobjectArray> array, jint index);
  [[noreturn]] void raise(const char* exception_class, const char* message);
  [[noreturn]] void npe(const char* message) { raise("java/lang/NullPointerException", message); }
  template <class R, Dispatch D>
  [[noreturn]] void npe_for_call();
  template <class R, class... P, Dispatch D>
  detail::Result<R> call_expecting(Borrow<jobject> receiver, const MethodSlot<R(P...), D>& method,
                                   const FixedExpression* expected, detail::Arg<P>... args);

  BodyContext& f_;
  jint line_;
};

// What a running body works with: its environment, its receiver and what
// its caller handed it. Not a JNI local frame: a body run directly shares
// its caller's.
class BodyContext {
 public:
  explicit BodyContext(JNIEnv* env) : env_(env) {}
  // A body's context: `self` is its receiver (null for a static body), whose
  // class is known to be exactly `exact`'s class when that is not null.
  // kept_left counts what the native entry may still keep (see own_reachable).
  BodyContext(JNIEnv* env, jobject self, const ClassRef::Fill* exact, const FixedExpression* expected, int* kept_left)
      : env_(env), self_(self), self_exact_(exact), expected_(expected), kept_left_(kept_left) {}

  // The expression the caller expects this body's receiver to match with,
  // if any (see Expecting).
  const FixedExpression* expected_expression() const { return expected_; }
  BodyContext(const BodyContext&) = delete;

  JNIEnv* env() const { return env_; }

  AtLine at(jint line) { return AtLine(*this, line); }

  // Unwinds when the last JNI step left an exception pending.
  void check() {
    if (env_->ExceptionCheck()) throw JavaPending{};
  }

  // Takes over a new local reference.
  template <class T>
  Local<T> own(T ref) {
    return Local<T>(env_, ref);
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
    return Local<T>::kept(ref);
  }

  // The characters of a String in hand (not null), read once: a loop over
  // them needs no length() or in-range charAt(i) call, neither of which can
  // fail on a String.
  StringChars chars(jstring string) { return StringChars(env_, string); }

  // A new String of these characters.
  Local<jstring> new_string(std::u16string_view text);
  // part (of whole's characters, whole_size of them) as String.substring
  // gives it: whole itself where part is all of it, else a new String.
  Local<jstring> substring(jstring whole, std::size_t whole_size, std::u16string_view part);

  // A class reached by name, for one operation.
  ClassForOperation class_for_operation(ClassRef& clazz) { return ClassForOperation(env_, clazz); }
  // A class reached by name, as a local reference of the body's.
  Local<jclass> new_local(ClassRef& clazz, const ClassRef::Fill** fill = nullptr) { return own(clazz.new_local(env_, fill)); }

  template <class Sig, Dispatch D>
  jmethodID id(const MethodSlot<Sig, D>& method);

  // The library's own C++ body of the method, if it is a native of a
  // translated class that is not synchronized and whose static initialiser
  // has run; else null.
  template <class Sig, Dispatch D>
  void* direct_body(const MethodSlot<Sig, D>& method, jmethodID id);
  template <class T, bool S>
  jfieldID id(const FieldSlot<T, S>& field);

  // Whether a call of the method would run the library's own body directly
  // (for an instance method: on a receiver of exactly its class).
  template <class Sig, Dispatch D>
  bool runs_directly(const MethodSlot<Sig, D>& method) {
    return direct_body(method, id(method)) != nullptr;
  }
  // The same for a virtual call on this receiver (not null).
  template <class Sig>
  bool runs_directly_on(jobject receiver, const MethodSlot<Sig, Dispatch::Virtual>& method) {
    return runs_directly(method) && exact_class(receiver, method.owner) != nullptr;
  }

  template <class R, class... P>
  detail::Result<R> call(const StaticMethod<R(P...)>& method, detail::Arg<P>... args);
  template <class R, class... P>
  detail::Result<R> call(const FastStaticMethod<R(jstring, P...)>& method, Borrow<jstring> text,
                         detail::Arg<P>... args) {
    if (auto result = method.fast(env_, Text(env_, text), static_cast<P>(args)...)) return std::move(*result);
    const StaticMethod<R(jstring, P...)>& slow = method;
    return call(slow, text, args...);
  }
  template <class R, class... P>
  detail::Result<R> call(const FastStaticMethod<R(jstring, P...)>& method, const StringReadOnce& text,
                         detail::Arg<P>... args) {
    if (text != nullptr)
      if (auto result = method.fast(env_, Text(env_, text.get(), &text.chars(env_)), static_cast<P>(args)...))
        return std::move(*result);
    const StaticMethod<R(jstring, P...)>& slow = method;
    return call(slow, text, args...);
  }
  template <class T>
  detail::Result<T> get(const StaticField<T>& field);
  // Borrowed: the held global reference.
  template <class T>
  T get(const StaticConstant<T>& constant);
  template <class T>
  void set(const StaticField<T>& field, detail::Arg<T> value);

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

 private:
  friend class AtLine;
  template <class R, Dispatch D, class... A>
  detail::Result<R> invoke(jobject target, jclass clazz, jmethodID id, A... args);

  // Whether the receiver's class is exactly owner's. The receiver's own
  // handle stays valid for the whole body, so its answer is kept.
  const ClassRef::Fill* exact_class(jobject receiver, const ClassRef& owner);

  JNIEnv* env_;
  jobject self_ = nullptr;
  const ClassRef::Fill* self_exact_ = nullptr;
  const FixedExpression* expected_ = nullptr;
  int* kept_left_ = nullptr;
};

// ---- entry wrapper --------------------------------------------------------

namespace detail {

// Finds a method's own body (see BodyContext::direct_body); once per slot.
void find_direct_body(JNIEnv* env, const DirectBody& direct, const ClassRef& owner, jclass clazz, jmethodID id,
                      bool is_static, const char* name, const char* descriptor);

// A body run directly that failed left its exception pending: the caller
// unwinds too.
inline void unwind_if_direct_body_failed() {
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
// argument, a literal) gets a new local reference.
template <class R, class Receiver, class... P>
Result<R> run_direct(BodyContext& f, void* body, Receiver receiver, Known known, P... args) {
  using Body = std::conditional_t<is_reference<R>, jobject, R>(JNICALL*)(JNIEnv*, Receiver, P...);
  JNIEnv* env = f.env();
  // Taken by the body's run_body, its first step.
  handoff.entering = true;
  handoff.exact = known.exact;
  handoff.expected = known.expected;
  if constexpr (std::is_void_v<R>) {
    reinterpret_cast<Body>(body)(env, receiver, args...);
    unwind_if_direct_body_failed();
  } else if constexpr (is_reference<R>) {
    jobject returned = reinterpret_cast<Body>(body)(env, receiver, args...);
    unwind_if_direct_body_failed();
    if (returned != nullptr && !handoff.result_made) returned = env->NewLocalRef(returned);
    return f.own(static_cast<R>(returned));
  } else {
    R result = reinterpret_cast<Body>(body)(env, receiver, args...);
    unwind_if_direct_body_failed();
    return result;
  }
}

// Reserves a native entry's local capacity, the most the virtual machine
// grants up to kEntryCapacity, and returns how many references the entry may
// keep for its return to free: none unless all of it was granted.
int reserve_entry_capacity(JNIEnv* env) noexcept;

// Turns a C++ failure into a Java one, unless a Java exception is pending.
void raise_native_failure(JNIEnv* env, const char* exception_class, const char* what) noexcept;

// What the body returned, as the native hands it to Java: a Local is
// released to the caller, a borrowed reference passes as it is (and a body
// run directly tells its caller which it was).
template <class R, class V>
R to_java(V&& value, bool direct) {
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
  DirectHandoff& taken = handoff;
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
    EntryStrings strings(env);
    BodyContext frame(env, self, exact, expected, &taken.kept_left);
    if constexpr (std::is_void_v<R>) {
      body(frame);
      return;
    } else {
      return to_java<R>(body(frame), direct);
    }
  } catch (const JavaPending&) {
    // A step that unwinds has left its exception pending; should one ever
    // not have, the caller must still not take the default for an answer.
    raise_native_failure(env, "java/lang/Error", "native_library: a native failed without raising an exception");
  } catch (const std::bad_alloc&) {
    raise_native_failure(env, "java/lang/OutOfMemoryError", "native_library: out of native memory");
  } catch (const std::exception& e) {
    raise_native_failure(env, "java/lang/Error", e.what());
  } catch (...) {
    raise_native_failure(env, "java/lang/Error", "native_library: unexpected native failure");
  }
  if (direct) handoff.failed = true;
  return default_result<R>();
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

// ---- BodyContext ----------------------------------------------------------------

// An identifier is looked up on the class its owner's cache holds, and used
// only while the cache still holds that class.
template <class Sig, Dispatch D>
jmethodID BodyContext::id(const MethodSlot<Sig, D>& method) {
  jmethodID id = method.id.get(method.owner.current());
  if (id != nullptr) return id;
  const ClassRef::Fill* fill = nullptr;
  Local<jclass> clazz = new_local(method.owner, &fill);
  id = D == Dispatch::Static ? env_->GetStaticMethodID(clazz, method.name, method.descriptor)
                             : env_->GetMethodID(clazz, method.name, method.descriptor);
  check();
  method.id.set(fill, id);
  return id;
}

template <class T, bool S>
jfieldID BodyContext::id(const FieldSlot<T, S>& field) {
  jfieldID id = field.id.get(field.owner.current());
  if (id != nullptr) return id;
  const ClassRef::Fill* fill = nullptr;
  Local<jclass> clazz = new_local(field.owner, &fill);
  id = S ? env_->GetStaticFieldID(clazz, field.name, field.descriptor)
         : env_->GetFieldID(clazz, field.name, field.descriptor);
  check();
  field.id.set(fill, id);
  return id;
}

template <class Sig, Dispatch D>
void* BodyContext::direct_body(const MethodSlot<Sig, D>& method, jmethodID id) {
  const DirectBody& direct = method.direct;
  int state = direct.state.load(std::memory_order_acquire);
  if (state == DirectBody::Unknown) {
    ClassForOperation clazz = class_for_operation(method.owner);
    detail::find_direct_body(env_, direct, method.owner, clazz, id, D == Dispatch::Static, method.name,
                             method.descriptor);
    state = direct.state.load(std::memory_order_acquire);
  }
  if (state != DirectBody::Found || !direct.owner.load(std::memory_order_acquire)->initialised()) return nullptr;
  return direct.function.load(std::memory_order_acquire);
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

template <class R, class... P>
detail::Result<R> BodyContext::call(const StaticMethod<R(P...)>& method, detail::Arg<P>... args) {
  jmethodID method_id = id(method);
  // The class argument of a static body is the class's weak reference, held
  // by its cache: the class is loaded and reachable while its natives run.
  if (void* body = direct_body(method, method_id))
    return detail::run_direct<R, jclass, P...>(*this, body, static_cast<jclass>(method.owner.current()->clazz),
                                               detail::Known{}, static_cast<P>(args)...);
  ClassForOperation clazz = class_for_operation(method.owner);
  return invoke<R, Dispatch::Static>(nullptr, clazz, method_id, args...);
}

template <class T>
detail::Result<T> BodyContext::get(const StaticField<T>& field) {
  jfieldID field_id = id(field);
  ClassForOperation clazz = class_for_operation(field.owner);
  // Reading a field with its own identifier cannot throw.
  if constexpr (detail::is_reference<T>) {
    return own_reachable(static_cast<T>(env_->GetStaticObjectField(clazz, field_id)));
  } else {
    if constexpr (std::is_same_v<T, jboolean>) return env_->GetStaticBooleanField(clazz, field_id);
    else if constexpr (std::is_same_v<T, jint>) return env_->GetStaticIntField(clazz, field_id);
    else if constexpr (std::is_same_v<T, jlong>) return env_->GetStaticLongField(clazz, field_id);
    else static_assert(std::is_same_v<T, jlong>, "unsupported field type");
  }
}

template <class T>
T BodyContext::get(const StaticConstant<T>& constant) {
  if (T held = constant.held.load(std::memory_order_acquire)) return held;
  const StaticField<T>& field = constant;
  Local<T> value = get(field);
  if (value == nullptr) return nullptr;  // not set yet: nothing to hold
  auto global = static_cast<T>(env_->NewGlobalRef(value));
  if (global == nullptr) {
    throw_new(env_, "java/lang/OutOfMemoryError", "native_library: no global reference left");
    throw JavaPending{};
  }
  T expected = nullptr;
  if (!constant.held.compare_exchange_strong(expected, global)) {
    env_->DeleteGlobalRef(global);
    return expected;
  }
  return global;
}

template <class T>
void BodyContext::set(const StaticField<T>& field, detail::Arg<T> value) {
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
    Local<jthrowable> caught = own(env_->ExceptionOccurred());
    if (caught == nullptr) throw;
    env_->ExceptionClear();
    ClassForOperation clazz = class_for_operation(exception_class);
    const bool matches = env_->IsInstanceOf(caught, clazz);
    if (!matches) {
      env_->Throw(caught);
      throw;
    }
    check();
    handler(caught.get());
    return true;
  }
}

// ---- AtLine -----------------------------------------------------------------

template <class R, Dispatch D>
void AtLine::npe_for_call() {
  std::string message = std::string(detail::opcode(D)) + " " + detail::kind_word<R>() + " npe";
  npe(message.c_str());
}

template <class R, class... P>
detail::Result<R> AtLine::call(Borrow<jobject> receiver, const FastMethod<R(P...)>& method, detail::Arg<P>... args) {
  if (receiver != nullptr)
    if (auto result = method.fast(f_.env(), Text(f_.env(), receiver), static_cast<P>(args)...))
      return std::move(*result);
  const MethodSlot<R(P...), Dispatch::Virtual>& slow = method;
  return call(receiver, slow, args...);
}

template <class T>
detail::Result<T> AtLine::call(Borrow<jobject> receiver, const FieldGetter<T>& getter) {
  int state = getter.state.load(std::memory_order_acquire);
  if (state == FieldGetter<T>::Unknown) {
    bool readable = getter.platform_known(f_.env());
    if (readable) {
      try {
        f_.id(getter.field);
      } catch (const JavaPending&) {
        f_.env()->ExceptionClear();  // NoSuchFieldError: not the code we know
        readable = false;
      }
    }
    state = readable ? FieldGetter<T>::Read : FieldGetter<T>::Called;
    getter.state.store(state, std::memory_order_release);
  }
  if (receiver != nullptr && state == FieldGetter<T>::Read) return get(receiver, getter.field);
  const MethodSlot<T(), Dispatch::Virtual>& slow = getter;
  return call(receiver, slow);
}

template <class R, class... P>
detail::Result<R> AtLine::call(const StringReadOnce& receiver, const FastMethod<R(P...)>& method,
                             detail::Arg<P>... args) {
  if (receiver != nullptr)
    if (auto result = method.fast(f_.env(), Text(f_.env(), receiver.get(), &receiver.chars(f_.env())),
                                  static_cast<P>(args)...))
      return std::move(*result);
  const MethodSlot<R(P...), Dispatch::Virtual>& slow = method;
  return call(receiver, slow, args...);
}

template <class R, class... P, Dispatch D>
detail::Result<R> AtLine::call(Borrow<jobject> receiver, const MethodSlot<R(P...), D>& method, detail::Arg<P>... args) {
  return call_expecting(receiver, method, nullptr, args...);
}

template <class R, class... P, Dispatch D>
detail::Result<R> AtLine::call_expecting(Borrow<jobject> receiver, const MethodSlot<R(P...), D>& method,
                                       const FixedExpression* expected, detail::Arg<P>... args) {
  static_assert(D != Dispatch::Static, "static calls have no receiver: use BodyContext::call");
  jmethodID id = f_.id(method);
  if (receiver == nullptr) npe_for_call<R, D>();
  // The library's own body runs directly where nothing else could: a private
  // method, or a receiver whose class is exactly the method's (no override).
  if (void* body = f_.direct_body(method, id)) {
    if constexpr (D == Dispatch::Special) {
      const ClassRef::Fill* exact = receiver.ref == f_.self_ ? f_.self_exact_ : nullptr;
      return detail::run_direct<R, jobject, P...>(f_, body, receiver.ref, {exact, expected}, static_cast<P>(args)...);
    } else if (const ClassRef::Fill* exact = f_.exact_class(receiver, method.owner)) {
      return detail::run_direct<R, jobject, P...>(f_, body, receiver.ref, {exact, expected}, static_cast<P>(args)...);
    }
  }
  if constexpr (D == Dispatch::Special) {
    ClassForOperation clazz = f_.class_for_operation(method.owner);
    return f_.invoke<R, D>(receiver, clazz, id, args...);
  } else {
    return f_.invoke<R, D>(receiver, nullptr, id, args...);
  }
}

template <class... P>
Local<jobject> AtLine::construct(const Constructor<P...>& constructor, detail::Arg<P>... args) {
  jmethodID id = f_.id(constructor);
  ClassForOperation clazz = f_.class_for_operation(constructor.owner);
  Local<jobject> object = f_.own_new(f_.env_->AllocObject(clazz));
  if (object == nullptr) npe("INVOKESPECIAL Void npe");
  f_.invoke<void, Dispatch::Special>(object, clazz, id, args...);
  return object;
}

template <class T>
detail::Result<T> AtLine::get(Borrow<jobject> object, const Field<T>& field) {
  jfieldID id = f_.id(field);
  if (object == nullptr) npe((std::string("GETFIELD ") + detail::kind_word<T>() + " npe").c_str());
  // Reading a field of an object in hand cannot throw.
  JNIEnv* e = f_.env_;
  if constexpr (detail::is_reference<T>) {
    return f_.own_reachable(static_cast<T>(e->GetObjectField(object, id)));
  } else {
    if constexpr (std::is_same_v<T, jboolean>) return e->GetBooleanField(object, id);
    else if constexpr (std::is_same_v<T, jint>) return e->GetIntField(object, id);
    else if constexpr (std::is_same_v<T, jlong>) return e->GetLongField(object, id);
    else static_assert(std::is_same_v<T, jlong>, "unsupported field type");
  }
}

template <class T>
Local<T> AtLine::aaload(Borrow<jobjectArray> array, jint index) {
  return Local<T>(f_.env(), static_cast<T>(aaload_object(array, index).release()));
}

template <class T, class U>
Local<T> AtLine::cast(Local<U>&& value, ClassRef& target) {
  cast<T>(Borrow<jobject>(value), target);
  return Local<T>(f_.env(), static_cast<T>(value.release()));
}

template <class T>
T AtLine::cast(Borrow<jobject> value, ClassRef& target) {
  if (value == nullptr) return nullptr;
  const bool instance = f_.env_->IsInstanceOf(value, f_.class_for_operation(target).get());
  f_.check();
  if (!instance) raise("java/lang/ClassCastException", ("cannot cast to " + target.internal_name()).c_str());
  return static_cast<T>(value.ref);
}

}  // namespace native0
