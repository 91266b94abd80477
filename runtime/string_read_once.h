// A String a body reads the characters of once however often it works on it.
#pragma once

#include <jni.h>

#include <cstddef>
#include <optional>
#include <utility>

#include "local.h"
#include "string_chars.h"

namespace native0 {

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

}  // namespace native0
