// The UTF-16 contents of a java.lang.String, read once with GetStringRegion.
// Strings are immutable, so what is read stays true for the whole call.
#pragma once

#include <jni.h>

#include <memory>
#include <optional>
#include <string_view>

namespace native0 {

// The interned literals the bodies pass, by their global references: their
// texts are known, so reading one takes no JNI call. Filled when literals are
// interned, emptied as they are released at the unload.
namespace literal_texts {
// Only an ASCII text of up to 128 characters is kept; others are read.
void add(jstring literal, const char* text);
void remove(jstring literal);
// The text of a literal, or null.
const char* find(jobject string);
}  // namespace literal_texts

class StringChars {
 public:
  // string must not be null. Neither JNI function can throw for an in-range
  // region of a live string, so no exception check follows them. A long
  // string is read once per call into the library (see EntryStrings).
  StringChars(JNIEnv* env, jstring string);
  StringChars(const StringChars&) = delete;

  jsize size() const { return size_; }
  const jchar* data() const { return data_; }
  jchar operator[](jsize i) const { return data_[i]; }
  std::u16string_view view() const {
    return {reinterpret_cast<const char16_t*>(data_), static_cast<std::size_t>(size_)};
  }

 private:
  static constexpr std::size_t kInline = 96;
  jsize size_;
  jchar inline_[kInline];
  std::unique_ptr<jchar[]> heap_;
  const jchar* data_ = nullptr;
};

// The String receiver of a fast path: its reference and its characters,
// known already when the body holds the string read (StringReadOnce), else
// read on first use.
class Text {
 public:
  Text(JNIEnv* env, jobject string, const StringChars* known = nullptr)
      : env_(env), ref_(static_cast<jstring>(string)), known_(known) {}
  Text(const Text&) = delete;

  jstring ref() const { return ref_; }
  jsize length() const { return known_ != nullptr ? known_->size() : env_->GetStringLength(ref_); }
  const StringChars& chars() const {
    if (known_ == nullptr) known_ = &read_.emplace(env_, ref_);
    return *known_;
  }
  // Whether the characters from begin (in range) on start with part; reads
  // only those, unless all are known.
  bool region_equals(jsize begin, std::u16string_view part) const;
  jchar char_at(jsize index) const {
    jchar c = 0;
    if (known_ != nullptr) c = (*known_)[index];
    else env_->GetStringRegion(ref_, index, 1, &c);
    return c;
  }

 private:
  JNIEnv* env_;
  jstring ref_;
  mutable const StringChars* known_;
  mutable std::optional<StringChars> read_;
};

// The long strings read during one call into the library, by identity, so
// that the bodies it runs directly read each of them once. Opened by the
// outermost native entry of a thread and closed (its references deleted)
// when that entry returns.
class EntryStrings {
 public:
  explicit EntryStrings(JNIEnv* env);
  ~EntryStrings();
  EntryStrings(const EntryStrings&) = delete;

 private:
  JNIEnv* env_;
  bool outermost_;
};

}  // namespace native0
