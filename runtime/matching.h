// A Matcher as a body holds it (see AtLine::matcher).
#pragma once

#include <jni.h>

#include <optional>
#include <string_view>

#include "local.h"
#include "string_chars.h"

namespace native0 {

class AtLine;
class FixedExpression;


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

}  // namespace native0
