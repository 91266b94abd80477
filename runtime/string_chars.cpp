#include "string_chars.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace native0 {
namespace {

// Worth remembering: below this, reading again costs less than looking up.
constexpr jsize kShortestRemembered = 1024;
constexpr std::size_t kFirstStrings = 8;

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
  // Grown as an entry reads more long strings, freed when it closes.
  std::size_t remembered_room;
  Remembered* remembered;
};
constinit thread_local Strings strings{};

// The characters of a long string (size of them) read during the open entry:
// read once, kept until the entry closes.
const jchar* remembered_contents(JNIEnv* env, jstring string, jsize size) {
  Strings& s = strings;
  for (std::size_t i = 0; i < s.remembered_count; ++i)
    if (env->IsSameObject(string, s.remembered[i].string)) return s.remembered[i].contents;
  if (s.remembered_count == s.remembered_room) {
    const std::size_t room = s.remembered_room == 0 ? kFirstStrings : 2 * s.remembered_room;
    auto grown = std::make_unique<Remembered[]>(room);
    std::copy(s.remembered, s.remembered + s.remembered_count, grown.get());
    delete[] s.remembered;
    s.remembered = grown.release();
    s.remembered_room = room;
  }
  auto contents = std::make_unique<jchar[]>(static_cast<std::size_t>(size));
  env->GetStringRegion(string, 0, size, contents.get());
  jobject global = env->NewGlobalRef(string);
  if (global == nullptr) throw std::bad_alloc();
  s.remembered[s.remembered_count++] = {global, contents.get()};
  return contents.release();
}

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
    // A reference released before (at an unload) may be handed out again.
    if (literal_refs[slot].compare_exchange_strong(expected, literal, std::memory_order_acq_rel) ||
        expected == literal) {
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
  const char* literal = literal_texts::find(string);
  size_ = literal != nullptr ? static_cast<jsize>(std::strlen(literal)) : env->GetStringLength(string);
  if (literal == nullptr && size_ >= kShortestRemembered && strings.entry_open) {
    data_ = remembered_contents(env, string, size_);
    return;
  }
  jchar* buffer = inline_;
  if (size_ > static_cast<jsize>(kInline)) {
    heap_ = std::make_unique<jchar[]>(static_cast<std::size_t>(size_));
    buffer = heap_.get();
  }
  if (literal != nullptr) std::copy(literal, literal + size_, buffer);
  else env->GetStringRegion(string, 0, size_, buffer);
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
  delete[] s.remembered;
  s.remembered = nullptr;
  s.remembered_room = 0;
}

}  // namespace native0
