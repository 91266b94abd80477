#include "fixed_expression.h"

#include <thread>

#include "body.h"
#include "jdk.h"
#include "string_chars.h"

namespace native0 {
namespace {

std::atomic<int> next_stripe{0};
constinit thread_local int reader_stripe = -1;

int stripe_of_this_thread(int stripes) {
  if (reader_stripe < 0) reader_stripe = next_stripe.fetch_add(1, std::memory_order_relaxed) % stripes;
  return reader_stripe;
}

}  // namespace

bool FixedExpression::is(JNIEnv* env, jpattern pattern) const {
  if (known(env, pattern)) return true;
  if (!verify(env, pattern)) return false;
  remember(env, pattern);
  return true;
}

bool FixedExpression::known(JNIEnv* env, jpattern pattern) const {
  std::atomic<int>& readers = readers_[stripe_of_this_thread(kReaderStripes)].count;
  readers.fetch_add(1, std::memory_order_seq_cst);
  bool found = false;
  for (const std::atomic<jweak>& slot : verified_) {
    const jweak weak = slot.load(std::memory_order_seq_cst);
    if (weak == nullptr) break;  // slots are taken in order and never emptied
    if (env->IsSameObject(pattern, weak)) {
      found = true;
      break;
    }
  }
  readers.fetch_sub(1, std::memory_order_release);
  return found;
}

void FixedExpression::remember(JNIEnv* env, jpattern pattern) const {
  // A cache: a thread that finds another remembering leaves it be.
  std::unique_lock<std::mutex> guard(remember_lock_, std::try_to_lock);
  if (!guard.owns_lock()) return;
  std::atomic<jweak>* chosen = nullptr;
  for (std::atomic<jweak>& slot : verified_) {
    const jweak weak = slot.load(std::memory_order_acquire);
    if (weak == nullptr) {
      if (chosen == nullptr) chosen = &slot;
      break;
    }
    // Another thread may have verified the same pattern meanwhile.
    if (env->IsSameObject(pattern, weak)) return;
    if (chosen == nullptr && env->IsSameObject(weak, nullptr)) chosen = &slot;
  }
  if (chosen == nullptr) return;
  const jweak weak = env->NewWeakGlobalRef(pattern);
  if (weak == nullptr) {
    if (env->ExceptionCheck()) throw JavaPending{};
    return;
  }
  const jweak replaced = chosen->exchange(weak, std::memory_order_seq_cst);
  if (replaced == nullptr) return;
  // A reader that loaded the replaced reference counted itself first.
  for (ReaderStripe& stripe : readers_)
    while (stripe.count.load(std::memory_order_acquire) != 0) std::this_thread::yield();
  env->DeleteWeakGlobalRef(replaced);
}

// pattern.pattern() equals the text and pattern.flags() is 0.
bool FixedExpression::verify(JNIEnv* env, jpattern pattern) const {
  BodyContext f(env);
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
