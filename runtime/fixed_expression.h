// A regular expression the library compiles itself, matched natively when
// the Pattern in hand is verified to be exactly it (same text, no flags).
// Patterns are immutable: what is verified of one stays true.
// A group that takes no part in a match is an absent view (a null data()).
#pragma once

#include <jni.h>

#include <atomic>
#include <string_view>

#include "signature.h"
#include "translated_class.h"

namespace native0 {

class BodyContext;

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

  // How many patterns of it the library's shared validators hold: as many
  // are remembered, and any other pattern is told apart from them by as many
  // identity tests before it is verified.
  static constexpr int kMostRemembered = 2;
  struct Remembered {
    consteval Remembered(int count) : value(count) {
      if (count < 1 || count > kMostRemembered) throw "an expression remembers 1 to kMostRemembered patterns";
    }
    int value;
  };

  FixedExpression(const char* regex, GroupCount group_count, Match match, Remembered remembered = 1)
      : regex_(regex), group_count_(group_count.value), match_(match), remembered_count_(remembered.value) {}

  // Whether pattern (not null) is this expression: its flags are 0 and its
  // text is this one, the very interned String where it was compiled from the
  // library's constant, else compared character by character. Costs the same
  // however many validators hold a Pattern of it; the first patterns
  // verified, as many as it remembers, are known by identity after.
  bool is(BodyContext& f, jpattern pattern) const;
  int group_count() const { return group_count_; }
  // The expression's text, for the literal the Java code compiles it from.
  const char* text() const { return regex_.data(); }
  bool match(std::u16string_view text, std::u16string_view* groups) const { return match_(text, groups); }
  // The expression's text as an interned String, held until the unload.
  jstring interned_text(JNIEnv* env) const;

 private:
  bool remembered(JNIEnv* env, jpattern pattern) const;
  bool verify(BodyContext& f, jpattern pattern) const;
  void remember(JNIEnv* env, jpattern pattern) const;
  void release(JNIEnv* env) override;

  std::string_view regex_;
  int group_count_;
  Match match_;
  // Filled once each, in order, and emptied only at the unload, so that a
  // reader never meets a deleted reference: the shared validators'
  // patterns, in practice. Only the first remembered_count_ are used.
  int remembered_count_;
  mutable std::atomic<jweak> remembered_[kMostRemembered] = {};
  mutable std::atomic<jstring> interned_{nullptr};
};

}  // namespace native0
