// A regular expression the library compiles itself, matched natively when
// the Pattern in hand is verified to be exactly it (same text, no flags).
// Patterns are immutable: a verified one is recognised by identity after.
#pragma once

#include <jni.h>

#include <atomic>
#include <mutex>
#include <string_view>

#include "translated_class.h"

namespace native0 {

class FixedExpression final : public GlobalRefHolder {
 public:
  // Whether the whole text matches, as Matcher.matches() decides.
  using WholeMatch = bool (*)(std::u16string_view text);

  FixedExpression(std::string_view regex, WholeMatch whole_match) : regex_(regex), whole_match_(whole_match) {}

  // Whether pattern (not null) is this expression; verified once per object.
  bool is(JNIEnv* env, jobject pattern);
  bool whole_match(std::u16string_view text) const { return whole_match_(text); }

 private:
  bool verify(JNIEnv* env, jobject pattern);
  void release(JNIEnv* env) override;

  static constexpr int kRemembered = 4;
  std::string_view regex_;
  WholeMatch whole_match_;
  std::atomic<jweak> verified_[kRemembered] = {};
  std::mutex remember_lock_;
};

}  // namespace native0
