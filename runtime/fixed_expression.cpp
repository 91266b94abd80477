/*
 * Decides whether a Pattern is the library's fixed expression. is() first looks for it among the
 * weak references already remembered, else verifies its flags and text and then remembers it. The
 * remembered slots and the interned text are atomics filled by compare-and-swap, so concurrent
 * callers settle on one value and each loser deletes its own reference; release() empties both at
 * the unload.
 */
#include "fixed_expression.h"

#include "body.h"
#include "jdk.h"
#include "string_chars.h"

namespace native0 {

bool FixedExpression::is(BodyContext& f, jpattern pattern) const {
  if (remembered(f.env(), pattern)) return true;
  if (!verify(f, pattern)) return false;
  remember(f.env(), pattern);
  return true;
}

bool FixedExpression::remembered(JNIEnv* env, jpattern pattern) const {
  for (int i = 0; i < remembered_count_; ++i) {
    const jweak weak = remembered_[i].load(std::memory_order_acquire);
    if (weak == nullptr) return false;  // slots are filled in order
    if (env->IsSameObject(pattern, weak)) return true;
  }
  return false;
}

// Threads that verified the same pattern at once leave it in one slot.
void FixedExpression::remember(JNIEnv* env, jpattern pattern) const {
  // Slots fill in order, so once the last is taken every slot is, and no weak reference is made
  // that would find no room.
  if (remembered_[remembered_count_ - 1].load(std::memory_order_acquire) != nullptr) return;
  const jweak weak = env->NewWeakGlobalRef(pattern);
  if (weak == nullptr) return;  // a memory, not a need
  for (int i = 0; i < remembered_count_; ++i) {
    jweak held = nullptr;
    if (remembered_[i].compare_exchange_strong(held, weak, std::memory_order_acq_rel)) return;
    // A failed swap leaves the slot's holder in held; if that is this same pattern, another thread
    // remembered it first, and the copy made here is deleted.
    if (env->IsSameObject(held, weak)) break;
  }
  env->DeleteWeakGlobalRef(weak);
}

// pattern.flags() is 0 and pattern.pattern() is this text.
bool FixedExpression::verify(BodyContext& f, jpattern pattern) const {
  JNIEnv* env = f.env();
  if (f.at(0).call(pattern, jdk::Pattern_flags) != 0) return false;
  Local<jstring> text = f.at(0).call(pattern, jdk::Pattern_pattern);
  if (text == nullptr) return false;
  if (env->IsSameObject(text, interned_text(env))) return true;
  const StringChars chars = f.chars(text);
  // Lengths must agree first; then each UTF-16 unit is compared with the byte of regex_ at its
  // place, read as unsigned.
  if (static_cast<std::size_t>(chars.size()) != regex_.size()) return false;
  for (std::size_t i = 0; i < regex_.size(); ++i)
    if (chars[static_cast<jsize>(i)] != static_cast<unsigned char>(regex_[i])) return false;
  return true;
}

jstring FixedExpression::interned_text(JNIEnv* env) const {
  if (jstring held = interned_.load(std::memory_order_acquire)) return held;
  BodyContext f(env);
  const std::u16string wide(regex_.begin(), regex_.end());
  Local<jstring> made = f.new_string(wide);
  Local<jstring> interned = f.own_new(intern_jstring(env, made));
  const jstring global = new_global_ref(env, interned.get());
  jstring expected = nullptr;
  // When two threads intern at once, the loser deletes its global reference and returns the one
  // that won.
  if (interned_.compare_exchange_strong(expected, global, std::memory_order_acq_rel)) return global;
  env->DeleteGlobalRef(global);
  return expected;
}

void FixedExpression::release(JNIEnv* env) {
  for (std::atomic<jweak>& slot : remembered_)
    if (jweak weak = slot.exchange(nullptr)) env->DeleteWeakGlobalRef(weak);
  if (jstring held = interned_.exchange(nullptr)) env->DeleteGlobalRef(held);
}

}  // namespace native0
