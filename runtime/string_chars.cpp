#include "string_chars.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "direct_call.h"
#include "services.h"

namespace native0 {

// A long string read during the open entry, by identity.
struct StringChars::Reads::LongString {
  jobject global;  // deleted when the outermost entry returns
  jsize size;
  const char16_t* chars;
};

// Characters are kept in blocks that stay put until the outermost entry
// returns, so that a view handed out stays valid for all of it.
struct StringChars::Reads::Block {
  Block* next;
  std::size_t used;
  std::size_t room;
  char16_t* data;
};

namespace {

using Reads = StringChars::Reads;
using Read = StringChars::Read;
using LongString = Reads::LongString;
using Block = Reads::Block;

// Worth remembering by identity too: below this, reading again costs less
// than looking it up among other references.
constexpr jsize kShortestRemembered = 1024;
constexpr std::size_t kFirstReads = Reads::kFirstReads;
constexpr std::size_t kFirstChars = Reads::kFirstChars;
constexpr std::size_t kBlockChars = 8192;

Read* reads_begin(Reads& r) { return r.read_room == 0 ? r.first_reads : r.grown_reads; }

// The entry's record for ref, newest first; null where there is none.
Read* read_of(Reads& r, jobject ref) {
  if (ref == nullptr) return nullptr;
  Read* const begin = reads_begin(r);
  for (Read* at = begin + r.read_count; at != begin + r.first_visible;)
    if ((--at)->ref == ref) return at;
  return nullptr;
}

// Twice the room for records, once the room in hand is full.
void grow_reads(Reads& r) {
  const std::size_t room = r.read_room == 0 ? kFirstReads : r.read_room;
  const std::size_t grown_room = 2 * room;
  auto grown = std::make_unique<Read[]>(grown_room);
  std::copy(reads_begin(r), reads_begin(r) + r.read_count, grown.get());
  delete[] r.grown_reads;
  r.grown_reads = grown.release();
  r.read_room = grown_room;
}

Read& add_read(Reads& r, jobject ref, jsize size, const char16_t* chars) {
  if (r.read_count == (r.read_room == 0 ? kFirstReads : r.read_room)) grow_reads(r);
  Read& added = reads_begin(r)[r.read_count++];
  added = {ref, size, chars};
  return added;
}

// A new block that has room for size characters.
char16_t* room_in_new_block(Reads& r, std::size_t size) {
  const std::size_t block_room = std::max(size, kBlockChars);
  auto data = std::make_unique<char16_t[]>(block_room);
  r.blocks = new Block{r.blocks, size, block_room, data.release()};
  return r.blocks->data;
}

// Room for size characters that stays put until the outermost entry returns.
// Every first read of a String takes this path: it is kept inline.
[[gnu::always_inline]] inline char16_t* room_for(Reads& r, std::size_t size) {
  static char16_t nothing[1];
  if (size == 0) return nothing;
  if (r.blocks == nullptr) {
    if (kFirstChars - r.first_chars_used < size) return room_in_new_block(r, size);
    char16_t* at = r.first_chars + r.first_chars_used;
    r.first_chars_used += size;
    return at;
  }
  if (r.blocks->room - r.blocks->used < size) return room_in_new_block(r, size);
  char16_t* at = r.blocks->data + r.blocks->used;
  r.blocks->used += size;
  return at;
}

// A long string's characters, by identity: read before through another
// reference, or read now and remembered.
const char16_t* long_string_chars(JNIEnv* env, Reads& r, jstring string, jsize size) {
  for (std::size_t i = 0; i < r.long_count; ++i)
    if (env->IsSameObject(string, r.longs[i].global)) return r.longs[i].chars;
  if (r.long_count == r.long_room) {
    const std::size_t room = r.long_room == 0 ? 8 : 2 * r.long_room;
    auto grown = std::make_unique<LongString[]>(room);
    std::copy(r.longs, r.longs + r.long_count, grown.get());
    delete[] r.longs;
    r.longs = grown.release();
    r.long_room = room;
  }
  char16_t* chars = room_for(r, static_cast<std::size_t>(size));
  env->GetStringRegion(string, 0, size, reinterpret_cast<jchar*>(chars));
  const jobject global = new_global_ref(env, string);
  r.longs[r.long_count++] = {global, size, chars};
  return chars;
}

// The literals: open addressing by the reference's address; a slot once
// taken keeps its reference until the unload. A text is published after its
// reference and length, so a reader that sees no text yet reads the string.
constexpr std::size_t kLiteralSlots = 256;
std::atomic<jstring> literal_refs[kLiteralSlots];
std::atomic<std::size_t> literal_length_of[kLiteralSlots];
std::atomic<const char*> literal_text_of[kLiteralSlots];

std::size_t first_slot(jobject string) {
  return (reinterpret_cast<std::uintptr_t>(string) >> 3) % kLiteralSlots;
}

// The text of a literal and its length, or null.
const char* literal_text(jobject string, std::size_t& length) {
  if (string == nullptr) return nullptr;
  for (std::size_t i = 0, slot = first_slot(string); i < kLiteralSlots; ++i, slot = (slot + 1) % kLiteralSlots) {
    const jstring held = literal_refs[slot].load(std::memory_order_acquire);
    if (held == nullptr) return nullptr;
    if (held == string) {
      const char* text = literal_text_of[slot].load(std::memory_order_acquire);
      length = literal_length_of[slot].load(std::memory_order_relaxed);
      return text;
    }
  }
  return nullptr;
}

}  // namespace

void StringChars::add_literal(jstring literal, const char* text) {
  const std::size_t length = std::strlen(text);
  if (std::any_of(text, text + length, [](char c) { return static_cast<unsigned char>(c) > 0x7F; })) return;
  for (std::size_t i = 0, slot = first_slot(literal); i < kLiteralSlots; ++i, slot = (slot + 1) % kLiteralSlots) {
    jstring expected = nullptr;
    // A reference released before (at an unload) may be handed out again.
    if (literal_refs[slot].compare_exchange_strong(expected, literal, std::memory_order_acq_rel) ||
        expected == literal) {
      literal_length_of[slot].store(length, std::memory_order_relaxed);
      literal_text_of[slot].store(text, std::memory_order_release);
      return;
    }
  }
}

void StringChars::remove_literal(jstring literal) {
  for (std::size_t slot = 0; slot < kLiteralSlots; ++slot)
    if (literal_refs[slot].load(std::memory_order_acquire) == literal) literal_text_of[slot].store(nullptr);
}

// What is known without reading the characters: a literal's text, or what
// an earlier read through the same reference recorded (its record is
// returned), or else the length, asked now.
[[gnu::always_inline]] inline Read* StringChars::look_up() const {
  std::size_t length = 0;
  if ((literal_ = literal_text(ref_, length)) != nullptr) {
    size_ = static_cast<jsize>(length);
    return nullptr;
  }
  if (Read* read = read_of(*reads_, ref_)) {
    size_ = read->size;
    data_ = read->chars;
    return read;
  }
  size_ = env_->GetStringLength(ref_);
  return nullptr;
}

void StringChars::find() const {
  if (look_up() == nullptr && literal_ == nullptr && reads_->entries_open > 0) add_read(*reads_, ref_, size_, nullptr);
}

// Room for the characters that lives as long as the reader's view must.
char16_t* StringChars::room(std::size_t size) const {
  if (Reads& r = *reads_; r.entries_open > 0) return room_for(r, size);
  own_ = std::make_unique<char16_t[]>(size + 1);
  return own_.get();
}

// The first read of the characters through this reader; find()'s look-up
// too where nothing was asked before, so that the common case, a String read
// once, looks its reference up once and makes one record.
void StringChars::read() const {
  Reads& r = *reads_;
  Read* const record = size_ < 0 ? look_up() : literal_ == nullptr ? read_of(r, ref_) : nullptr;
  if (data_ != nullptr) return;
  const auto length = static_cast<std::size_t>(size_);
  if (literal_ != nullptr) {
    char16_t* chars = room(length);
    std::copy(literal_, literal_ + length, chars);
    data_ = chars;
    return;
  }
  if (r.entries_open == 0) {
    char16_t* chars = room(length);
    env_->GetStringRegion(ref_, 0, size_, reinterpret_cast<jchar*>(chars));
    data_ = chars;
    return;
  }
  if (size_ >= kShortestRemembered) {
    data_ = long_string_chars(env_, r, ref_, size_);
  } else {
    char16_t* chars = room_for(r, length);
    env_->GetStringRegion(ref_, 0, size_, reinterpret_cast<jchar*>(chars));
    data_ = chars;
  }
  if (record != nullptr) record->chars = data_;
  else add_read(r, ref_, size_, data_);
}

// A long string whose characters are not in hand yet.
bool StringChars::long_and_unread() const {
  return size() >= kShortestRemembered && data_ == nullptr && literal_ == nullptr;
}

bool StringChars::region_equals(jsize begin, std::u16string_view part) const {
  if (long_and_unread()) {
    auto region = std::make_unique<char16_t[]>(part.size() + 1);
    env_->GetStringRegion(ref_, begin, static_cast<jsize>(part.size()), reinterpret_cast<jchar*>(region.get()));
    return std::u16string_view(region.get(), part.size()) == part;
  }
  return view().substr(static_cast<std::size_t>(begin)).starts_with(part);
}

jchar StringChars::char_at(jsize index) const {
  if (long_and_unread()) {
    jchar c = 0;
    env_->GetStringRegion(ref_, index, 1, &c);
    return c;
  }
  return view()[static_cast<std::size_t>(index)];
}

bool StringChars::known_string(Reads& r, jobject ref) {
  std::size_t length = 0;
  return literal_text(ref, length) != nullptr || read_of(r, ref) != nullptr;
}

void StringChars::made(Reads& r, jstring made, std::u16string_view text) {
  if (r.entries_open == 0 || made == nullptr || text.size() >= static_cast<std::size_t>(kShortestRemembered)) return;
  char16_t* chars = room_for(r, text.size());
  std::copy(text.begin(), text.end(), chars);
  add_read(r, made, static_cast<jsize>(text.size()), chars);
}

void StringChars::same(Reads& r, jobject original, jobject same) {
  if (r.entries_open == 0 || same == nullptr) return;
  // A new reference like any other: a record left by a String its value named
  // before must go now, or forgetting this one would bring that one back.
  forget(r, same);
  if (const Read* read = read_of(r, original)) {
    const Read known = *read;  // adding may move the records
    add_read(r, same, known.size, known.chars);
  }
}

void StringChars::forget(Reads& r, jobject ref) noexcept {
  if (r.read_count == 0) return;
  if (Read* read = read_of(r, ref)) read->ref = nullptr;
  Read* begin = reads_begin(r);
  while (r.read_count > r.first_visible && begin[r.read_count - 1].ref == nullptr) --r.read_count;
}

StringChars::Reads& StringChars::thread_reads() noexcept { return detail::this_thread.reads; }

void StringChars::Reads::forget_grown(JNIEnv* env) noexcept {
  for (std::size_t i = 0; i < long_count; ++i) env->DeleteGlobalRef(longs[i].global);
  delete[] longs;
  delete[] grown_reads;
  while (Block* block = blocks) {
    blocks = block->next;
    delete[] block->data;
    delete block;
  }
  read_room = long_count = long_room = 0;
  grown_reads = nullptr;
  longs = nullptr;
}

}  // namespace native0
