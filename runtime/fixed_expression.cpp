#include "fixed_expression.h"

#include "jdk.h"
#include "string_chars.h"

namespace native0 {

bool FixedExpression::is(JNIEnv* env, jobject pattern) const {
  for (const std::atomic<jweak>& slot : verified_) {
    jweak weak = slot.load(std::memory_order_acquire);
    if (weak == nullptr) break;
    if (env->IsSameObject(pattern, weak)) return true;
  }
  if (!verify(env, pattern)) return false;
  std::lock_guard<std::mutex> guard(remember_lock_);
  for (std::atomic<jweak>& slot : verified_) {
    if (slot.load(std::memory_order_acquire) != nullptr) continue;
    jweak weak = env->NewWeakGlobalRef(pattern);
    if (weak == nullptr || env->ExceptionCheck()) throw JavaPending{};
    slot.store(weak, std::memory_order_release);
    break;
  }
  return true;
}

// pattern.pattern() equals the text and pattern.flags() is 0. Both are final
// methods of a final class, but they are called, not read: this happens once.
bool FixedExpression::verify(JNIEnv* env, jobject pattern) const {
  Frame f(env);
  if (f.at(0).call(pattern, jdk::Pattern_flags) != 0) return false;
  Local<jstring> text = f.at(0).call(pattern, jdk::Pattern_pattern);
  if (text == nullptr) return false;
  const StringChars chars = f.chars(text);
  if (static_cast<std::size_t>(chars.size()) != regex_.size()) return false;
  for (std::size_t i = 0; i < regex_.size(); ++i)
    if (chars[static_cast<jsize>(i)] != static_cast<unsigned char>(regex_[i])) return false;
  return true;
}

void FixedExpression::release(JNIEnv* env) {
  for (std::atomic<jweak>& slot : verified_)
    if (jweak weak = slot.exchange(nullptr)) env->DeleteWeakGlobalRef(weak);
}

}  // namespace native0
