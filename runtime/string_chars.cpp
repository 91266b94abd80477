#include "string_chars.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace native0 {
namespace {

// Worth remembering: below this, reading again costs less than looking up.
constexpr jsize kRemembered = 1024;
constexpr std::size_t kMostStrings = 8;

struct Remembered {
  jobject string;   // a global reference, deleted when the entry closes
  jchar* contents;  // freed then too
};

// Per thread, in one block so that a function finds all of it at once:
// whether an entry is open, and the strings it has read. Plain data only: a
// thread-local object with a destructor would keep the library from ever
// being unloaded.
struct Strings {
  bool entry_open;
  std::size_t remembered_count;
  Remembered remembered[kMostStrings];
};
constinit thread_local Strings strings{};

// Open addressing by the reference's address; a slot once taken keeps its
// reference until the unload. A text is published after its reference, so a
// reader that sees no text yet reads the string instead.
constexpr std::size_t kLiteralSlots = 256;
constexpr std::size_t kLongestKnownText = 128;
std::atomic<jstring> literal_refs[kLiteralSlots];
std::atomic<const char*> literal_text_of[kLiteralSlots];

std::size_t first_slot(jobject string) {
  return (reinterpret_cast<std::uintptr_t>(string) >> 3) % kLiteralSlots;
}

}  // namespace

namespace literal_texts {

void add(jstring literal, const char* text) {
  const std::size_t length = std::strlen(text);
  if (length > kLongestKnownText ||
      std::any_of(text, text + length, [](char c) { return static_cast<unsigned char>(c) > 0x7F; }))
    return;
  for (std::size_t i = 0, slot = first_slot(literal); i < kLiteralSlots; ++i, slot = (slot + 1) % kLiteralSlots) {
    jstring expected = nullptr;
    if (literal_refs[slot].compare_exchange_strong(expected, literal, std::memory_order_acq_rel)) {
      literal_text_of[slot].store(text, std::memory_order_release);
      return;
    }
  }
}

void remove(jstring literal) {
  for (std::size_t slot = 0; slot < kLiteralSlots; ++slot)
    if (literal_refs[slot].load(std::memory_order_acquire) == literal) literal_text_of[slot].store(nullptr);
}

const char* find(jobject string) {
  for (std::size_t i = 0, slot = first_slot(string); i < kLiteralSlots; ++i, slot = (slot + 1) % kLiteralSlots) {
    const jstring held = literal_refs[slot].load(std::memory_order_acquire);
    if (held == nullptr) return nullptr;
    if (held == string) return literal_text_of[slot].load(std::memory_order_acquire);
  }
  return nullptr;
}

}  // namespace literal_texts

StringChars::StringChars(JNIEnv* env, jstring string) {
  if (const char* text = literal_texts::find(string)) {
    size_ = static_cast<jsize>(std::strlen(text));
    std::copy(text, text + size_, inline_);
    data_ = inline_;
    return;
  }
  size_ = env->GetStringLength(string);
  Strings& s = strings;
  if (size_ >= kRemembered && s.entry_open) {
    for (std::size_t i = 0; i < s.remembered_count; ++i)
      if (env->IsSameObject(string, s.remembered[i].string)) {
        data_ = s.remembered[i].contents;
        return;
      }
    if (s.remembered_count < kMostStrings) {
      auto contents = std::make_unique<jchar[]>(static_cast<std::size_t>(size_));
      env->GetStringRegion(string, 0, size_, contents.get());
      if (jobject global = env->NewGlobalRef(string)) {
        data_ = contents.get();
        s.remembered[s.remembered_count++] = {global, contents.release()};
        return;
      }
    }
  }
  jchar* buffer = inline_;
  if (size_ > static_cast<jsize>(kInline)) {
    heap_ = std::make_unique<jchar[]>(static_cast<std::size_t>(size_));
    buffer = heap_.get();
  }
  env->GetStringRegion(string, 0, size_, buffer);
  data_ = buffer;
}

bool Text::region_equals(jsize begin, std::u16string_view part) const {
  if (known_ != nullptr) return known_->view().substr(static_cast<std::size_t>(begin)).starts_with(part);
  std::u16string region(part.size(), u'\0');
  env_->GetStringRegion(ref_, begin, static_cast<jsize>(part.size()), reinterpret_cast<jchar*>(region.data()));
  return region == part;
}

EntryStrings::EntryStrings(JNIEnv* env) : env_(env), outermost_(!strings.entry_open) { strings.entry_open = true; }

EntryStrings::~EntryStrings() {
  if (!outermost_) return;
  Strings& s = strings;
  s.entry_open = false;
  for (std::size_t i = 0; i < s.remembered_count; ++i) {
    env_->DeleteGlobalRef(s.remembered[i].string);
    delete[] s.remembered[i].contents;
  }
  s.remembered_count = 0;
}

}  // namespace native0
