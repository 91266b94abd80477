#include "body.h"

#include <atomic>
#include <new>
#include <string>

#include "fixed_expression.h"
#include "jdk.h"

namespace native0 {

namespace {
// What the virtual machine grants an entry: learnt by the first refusal.
// HotSpot refuses any capacity above -XX:MaxJNILocalCapacity and throws
// nothing, but its count is not a limit: a body runs correctly past it, and
// only -Xcheck:jni's accounting asks that the references stay within what
// was granted. So an entry takes the most it can have, and keeps nothing.
std::atomic<jint> granted_capacity{detail::kEntryCapacity};
// JNI's promise to every native, granted without asking.
constexpr jint kPromisedCapacity = 16;
constexpr jint kCapacityStep = 16;

// Asked through reflection; where it cannot be told, the method counts as
// synchronized, so that its call stays the virtual machine's.
bool is_synchronized(JNIEnv* env, jclass clazz, jmethodID method, bool is_static) {
  constexpr jint kSynchronized = 0x20;
  Local<jobject> reflected(env, env->ToReflectedMethod(clazz, method, is_static ? JNI_TRUE : JNI_FALSE));
  if (reflected == nullptr || env->ExceptionCheck()) return true;
  Local<jclass> executable(env, env->GetObjectClass(reflected));
  jmethodID get_modifiers = env->GetMethodID(executable, "getModifiers", signature::descriptor<jint()>);
  if (env->ExceptionCheck()) return true;
  const jint modifiers = env->CallIntMethod(reflected, get_modifiers);
  return env->ExceptionCheck() || (modifiers & kSynchronized) != 0;
}
}  // namespace

int detail::reserve_entry_capacity(JNIEnv* env) noexcept {
  jint capacity = granted_capacity.load(std::memory_order_relaxed);
  while (capacity > kPromisedCapacity && env->EnsureLocalCapacity(capacity) != JNI_OK) {
    // A virtual machine that throws on a refusal (as JNI allows) threw for
    // this request: nothing else can be pending at a native's entry.
    env->ExceptionClear();
    capacity -= kCapacityStep;
    granted_capacity.store(capacity, std::memory_order_relaxed);
  }
  return capacity == kEntryCapacity ? kKeptLocals : 0;
}

void detail::find_direct_body(JNIEnv* env, const DirectBody& direct, const ClassRef& owner, jclass clazz,
                              jmethodID id, bool is_static, const char* name, const char* descriptor) {
  const TranslatedClass* translated = owner.translated();
  const Native* native = translated != nullptr ? translated->native(name, descriptor) : nullptr;
  // A synchronized method must take its monitor, which only the virtual
  // machine's call does.
  if (native != nullptr && !is_synchronized(env, clazz, id, is_static)) {
    direct.function.store(native->function, std::memory_order_relaxed);
    direct.owner.store(translated, std::memory_order_relaxed);
    direct.state.store(DirectBody::Found, std::memory_order_release);
  } else if (!env->ExceptionCheck()) {
    direct.state.store(DirectBody::None, std::memory_order_release);
  }
  if (env->ExceptionCheck()) throw JavaPending{};
}

const ClassRef::Fill* BodyContext::exact_class(jobject receiver, const ClassRef& owner) {
  const ClassRef::Fill* declared = owner.current();
  if (declared == nullptr) return nullptr;
  const bool is_self = receiver == self_ && self_ != nullptr;
  if (is_self && self_exact_ == declared) return declared;
  // Against the weak reference itself: a cleared one compares unequal.
  Local<jclass> actual = own_reachable(env_->GetObjectClass(receiver));
  if (!env_->IsSameObject(actual, declared->clazz)) return nullptr;
  if (is_self) self_exact_ = declared;
  return declared;
}

Local<jthrowable> BodyContext::take_pending_of(std::initializer_list<ClassRef*> classes) {
  Local<jthrowable> caught = own(env_->ExceptionOccurred());
  if (caught == nullptr) return caught;
  env_->ExceptionClear();
  for (ClassRef* clazz : classes) {
    ClassForOperation resolved = class_for_operation(*clazz);
    if (env_->IsInstanceOf(caught, resolved)) return caught;
  }
  env_->Throw(caught);
  return Local<jthrowable>();
}

void AtLine::raise(Thrown exception_class, const char* message) {
  throw_new(f_.env_, exception_class, message_at_line(message, line_).c_str());
  throw JavaPending{};
}

bool AtLine::call(Borrow<jstring> text, const Method<jboolean(jstring), jstring>& matches, const FixedExpression& regex) {
  if (!shortcuts_on()) return call(text, matches, regex.interned_text(f_.env()));
  if (text == nullptr) npe_for_call<jboolean, Dispatch::Virtual>();
  std::u16string_view groups[FixedExpression::kMostGroups];
  return regex.match(f_.chars(text).view(), groups);
}

Matching::Matching(AtLine at, Borrow<jpattern> pattern, Borrow<jstring> input, const FixedExpression* expression) {
  JNIEnv* env = at.context().env();
  if (shortcuts_on() && expression != nullptr && pattern != nullptr && input != nullptr && expression->is(at.context(), pattern)) {
    expression_ = expression;
    input_ = input;
    chars_.emplace(env, input.ref);
  } else {
    java_ = at.call(pattern, jdk::Pattern_matcher, input.ref);
  }
}

jint Matching::group_count(AtLine at) {
  return expression_ != nullptr ? expression_->group_count() : at.call(java_, jdk::Matcher_groupCount);
}

bool Matching::matches(AtLine at) {
  if (expression_ == nullptr) return at.call(java_, jdk::Matcher_matches);
  matched_ = expression_->match(chars_->view(), groups_);
  return matched_;
}

Local<jstring> Matching::group(AtLine at, jint n) {
  if (expression_ == nullptr) return at.call(java_, jdk::Matcher_group, n);
  BodyContext& f = at.context();
  // As Matcher.group fails.
  if (!matched_ || n < 0 || n > expression_->group_count()) {
    if (!matched_) throw_new(f.env(), Thrown::IllegalStateException, "No match found");
    else throw_new(f.env(), Thrown::IndexOutOfBoundsException, ("No group " + std::to_string(n)).c_str());
    throw JavaPending{};
  }
  const std::u16string_view whole = chars_->view();
  const std::u16string_view group = n == 0 ? whole : groups_[n - 1];
  if (group.data() == nullptr) return nullptr;
  return f.substring(input_, whole.size(), group);
}

namespace {
// The interned "", which String hands out for every empty part of a string:
// interned on first use, held until the unload.
class EmptyString final : public GlobalRefHolder {
 public:
  jstring get(JNIEnv* env) {
    if (jstring held = held_.load(std::memory_order_acquire)) return held;
    Local<jstring> made(env, env->NewString(nullptr, 0));
    if (made == nullptr) throw JavaPending{};
    Local<jstring> interned(env, intern_jstring(env, made));
    if (interned == nullptr) throw JavaPending{};
    const jstring global = new_global_ref(env, interned.get());
    jstring expected = nullptr;
    if (held_.compare_exchange_strong(expected, global, std::memory_order_acq_rel)) return global;
    env->DeleteGlobalRef(global);
    return expected;
  }

 private:
  void release(JNIEnv* env) override {
    if (jstring held = held_.exchange(nullptr)) env->DeleteGlobalRef(held);
  }
  std::atomic<jstring> held_{nullptr};
};
EmptyString empty_string;
}  // namespace

Local<jstring> BodyContext::new_string(std::u16string_view text) {
  Local<jstring> made =
      text.empty() ? own_new(static_cast<jstring>(env_->NewLocalRef(empty_string.get(env_))))
                   : own_new(env_->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size())));
  StringChars::made(reads(), made.get(), text);
  return made;
}

Local<jstring> BodyContext::substring(jstring whole, std::size_t whole_size, std::u16string_view part) {
  if (part.size() != whole_size) return new_string(part);
  Local<jstring> same = own(static_cast<jstring>(env_->NewLocalRef(whole)));
  StringChars::same(reads(), whole, same.get());
  return same;
}

jint AtLine::length(Borrow<jarray> array) {
  if (array == nullptr) npe("ARRAYLENGTH npe");
  return f_.env_->GetArrayLength(array);  // cannot throw on an array in hand
}

Local<jobject> AtLine::aaload_object(Borrow<jobjectArray> array, jint index) {
  if (array == nullptr) npe("AALOAD npe");
  return f_.own_new(f_.env_->GetObjectArrayElement(array, index));
}

void AtLine::aastore(Borrow<jobjectArray> array, jint index, Borrow<jobject> value) {
  if (array == nullptr) npe("AASTORE npe");
  f_.env_->SetObjectArrayElement(array, index, value);
  f_.check();
}

jint AtLine::iaload(Borrow<jintArray> array, jint index) {
  if (array == nullptr) npe("IALOAD npe");
  jint value = 0;
  f_.env_->GetIntArrayRegion(array, index, 1, &value);
  f_.check();
  return value;
}

void AtLine::iastore(Borrow<jintArray> array, jint index, jint value) {
  if (array == nullptr) npe("IASTORE npe");
  f_.env_->SetIntArrayRegion(array, index, 1, &value);
  f_.check();
}

Local<jobjectArray> AtLine::new_object_array(ClassRef& element_class, jint size) {
  if (size < 0) raise(Thrown::NegativeArraySizeException, "ANEWARRAY array size < 0");
  ClassForOperation clazz = f_.class_for_operation(element_class);
  return f_.own_new(f_.env_->NewObjectArray(size, clazz, nullptr));
}

Local<jintArray> AtLine::new_int_array(jint size) {
  if (size < 0) raise(Thrown::NegativeArraySizeException, "NEWARRAY Int array size < 0");
  return f_.own_new(f_.env_->NewIntArray(size));
}

void AtLine::athrow(Borrow<jobject> throwable) {
  if (throwable == nullptr) npe("ATHROW npe");
  f_.env_->Throw(static_cast<jthrowable>(throwable.ref));
  throw JavaPending{};
}

}  // namespace native0
