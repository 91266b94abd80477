// The library's own expressions as a body meets them: what a field declared
// with one holds (Compiled), and the Matcher a Pattern.matcher call on it
// gives (Matching).
#pragma once

#include <jni.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "fixed_expression.h"
#include "local.h"
#include "signature.h"
#include "string_chars.h"
#include "translated_class.h"

namespace native0 {

class AtLine;

// What a field declared with one of the library's expressions holds (a
// Pattern, or a RegexValidator made from the expression), as the body reads
// it: the reference, and the expression it is expected to be. A
// Pattern.matcher call on it gives a Matching; a call of the library's own
// body on it hands the body the expression (BodyContext::self_expression).
// It is not a plain Local, so that reading the field into one, which would
// lose the expression, does not compile.
template <class T>
class Compiled {
 public:
  Compiled(Local<T>&& value, const FixedExpression* expression)
      : value_(std::move(value)), expression_(expression) {}

  T get() const& noexcept { return value_.get(); }
  T get() const&& = delete;
  const FixedExpression* expression() const noexcept { return expression_; }
  friend bool operator==(const Compiled& held, std::nullptr_t) noexcept { return held.value_ == nullptr; }

 private:
  Local<T> value_;
  const FixedExpression* expression_;
};

// What pattern.matcher(input) gives a body where the pattern is Compiled:
// the Matcher the call makes, or, where the pattern is verified to be the
// expression (FixedExpression::is) and the input is not null, a match worked
// out natively. The body calls Matcher's methods on it as on any Matcher
// (AtLine::call); anything unusual is the real call.
class Matching {
 public:
  Matching(AtLine at, Borrow<jpattern> pattern, Borrow<jstring> input, const FixedExpression* expression);
  Matching(const Matching&) = delete;

 private:
  friend class AtLine;
  bool matches(AtLine at);
  jint group_count(AtLine at);
  // After a match: null for a group that took no part; the input itself for
  // a group that is all of it, as substring gives it.
  Local<jstring> group(AtLine at, jint n);

  Local<jmatcher> java_;
  // Natively: the input, its characters and the groups found in them.
  const FixedExpression* expression_ = nullptr;
  jstring input_ = nullptr;
  std::optional<StringChars> chars_;
  bool matched_ = false;
  std::u16string_view groups_[FixedExpression::kMostGroups];
};

}  // namespace native0
