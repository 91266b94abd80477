// A regular expression the library compiles itself, matched natively when
// the Pattern in hand is verified to be exactly it (same text, no flags).
// Patterns are immutable: a verified one is recognised by identity after.
// A group that takes no part in a match is an absent view (a null data()).
#pragma once

#include <jni.h>

#include <atomic>
#include <mutex>
#include <string_view>

#include "jdk_types.h"
#include "translated_class.h"

namespace native0 {

class FixedExpression final : public GlobalRefHolder {
 public:
  // The groups a native match can hold (Matching keeps that many).
  static constexpr int kMostGroups = 4;
  // An expression's group count, refused at compile time beyond kMostGroups:
  // an expression with more could be verified and matched into too few.
  struct GroupCount {
    consteval GroupCount(int count) : value(count) {
      if (count < 0 || count > kMostGroups) throw "a native match holds no more than kMostGroups groups";
    }
    int value;
  };
  // Whether the whole text matches, as Matcher.matches() decides; if it
  // does, groups[0 .. group_count) receive groups 1 to group_count.
  using Match = bool (*)(std::u16string_view text, std::u16string_view* groups);

  FixedExpression(std::string_view regex, GroupCount group_count, Match match)
      : regex_(regex), group_count_(group_count.value), match_(match) {}

  // Whether pattern (not null) is this expression. A pattern seen before is
  // known by identity while a slot holds it; any other is verified, which
  // reads two fields where the platform's getters are known to return them.
  bool is(JNIEnv* env, jpattern pattern) const;
  int group_count() const { return group_count_; }
  bool match(std::u16string_view text, std::u16string_view* groups) const { return match_(text, groups); }

 private:
  bool verify(JNIEnv* env, jpattern pattern) const;
  bool known(JNIEnv* env, jpattern pattern) const;
  // Puts a verified pattern in a free slot, or in one whose pattern was
  // collected, unless a slot holds it already.
  void remember(JNIEnv* env, jpattern pattern) const;
  void release(JNIEnv* env) override;

  static constexpr int kSlots = 8;
  // Threads that may be reading the slots, counted apart by thread so that
  // the count costs them no contention. A slot's replaced reference is
  // deleted only once every stripe has been seen empty after the swap.
  static constexpr int kReaderStripes = 16;
  struct alignas(64) ReaderStripe {
    std::atomic<int> count{0};
  };

  std::string_view regex_;
  int group_count_;
  Match match_;
  mutable std::atomic<jweak> verified_[kSlots] = {};
  mutable std::mutex remember_lock_;
  mutable ReaderStripe readers_[kReaderStripes];
};

}  // namespace native0
