// The one reader of a java.lang.String's characters and length. Strings are
// immutable, so what is read stays true for as long as the reference names
// the string; each is asked of the virtual machine at most once per native
// entry, whoever asks:
//   - an interned literal of the library is known by its reference, text and
//     length alike, and never asked;
//   - during a native entry, whatever was read through a reference (an
//     argument, a field's value, a result) is remembered by that reference
//     until its value comes back as a new reference, so that the bodies it runs directly,
//     which get the same references, read nothing again; a String the
//     library makes, or hands back unchanged under a new reference, is known
//     the same way;
//   - a long string is also remembered by identity until the outermost entry
//     returns, however many references name it.
#pragma once

#include <jni.h>

#include <memory>
#include <string_view>
#include <utility>

namespace native0 {

class StringChars {
 public:
  // What the thread's native entries have read. Found at the thread's first
  // entry and handed to the readers its bodies make, so that reading a String
  // costs no look-up of the thread's state.
  struct Reads;
  static Reads& thread_reads() noexcept;
  // What was read through one reference during the open entry.
  struct Read;

  // string must not be null, and must be a String. Nothing is read yet.
  StringChars(JNIEnv* env, jstring string, Reads& reads) : env_(env), ref_(string), reads_(&reads) {}
  // Outside a body, where no entry hands the reads over.
  StringChars(JNIEnv* env, jstring string) : StringChars(env, string, thread_reads()) {}
  StringChars(const StringChars&) = delete;

  jstring ref() const { return ref_; }
  Reads& reads() const { return *reads_; }
  // length(): known, or asked once.
  jsize size() const {
    if (size_ < 0) find();
    return size_;
  }
  // All the characters, read once. Neither JNI function can throw for an
  // in-range region of a live string, so no exception check follows them.
  std::u16string_view view() const {
    if (data_ == nullptr) read();
    return {data_, static_cast<std::size_t>(size_)};
  }
  const jchar* data() const { return reinterpret_cast<const jchar*>(view().data()); }
  jchar operator[](jsize i) const { return data()[i]; }
  // Whether the characters from begin (in range) on start with part. A long
  // string not read yet is asked only for that part.
  bool region_equals(jsize begin, std::u16string_view part) const;
  // The character at index (in range); of a long string not read yet, only it.
  jchar char_at(jsize index) const;

  // Whether ref is known to be a String without asking: a literal, or a
  // reference read or made as one in this entry.
  static bool known_string(Reads& reads, jobject ref);

  // What the runtime tells the reader. `made` was just made of these
  // characters; `same` is a new reference to what `original` names; `ref`
  // is a new reference. The value of a new reference (`same` and `ref`) may
  // have named another object before, read through a deleted reference.
  static void made(Reads& reads, jstring made, std::u16string_view text);
  static void same(Reads& reads, jobject original, jobject same);
  static void forget(Reads& reads, jobject ref) noexcept;

  // The interned literals, by their global references. Only an ASCII text is
  // kept; others are read as any String. Filled at registration, emptied as
  // they are released at the unload.
  static void add_literal(jstring literal, const char* text);
  static void remove_literal(jstring literal);

  // Opened by every body. The outermost native entry of a thread starts the
  // remembering and, when it returns, forgets everything (deleting the long
  // strings' references); a nested one (a call into Java that calls the
  // library again) forgets, when it returns, what it read through its own
  // references, whose values its return frees. A body run directly shares
  // its caller's references, and so what was read through them.
  class Entry {
   public:
    Entry(JNIEnv* env, bool run_directly, Reads& reads);
    ~Entry();
    Entry(const Entry&) = delete;

   private:
    JNIEnv* env_;
    Reads& reads_;
    bool run_directly_;
    bool outermost_;
    std::size_t outer_reads_;
    std::size_t outer_visible_;
  };

 private:
  Read* look_up() const;
  void find() const;
  void read() const;
  char16_t* room(std::size_t size) const;
  bool long_and_unread() const;

  JNIEnv* env_;
  jstring ref_;
  Reads* reads_;
  mutable jsize size_ = -1;
  mutable const char16_t* data_ = nullptr;
  // A literal's known text.
  mutable const char* literal_ = nullptr;
  // Read outside any entry, or nowhere to remember it: the reader's own.
  mutable std::unique_ptr<char16_t[]> own_;
};

// Its length, and its characters once read (null before).
struct StringChars::Read {
  jobject ref;  // null once forgotten
  jsize size;
  const char16_t* chars;
};

// Per thread, in one block so that a function finds all of it at once.
// Plain data only: a thread-local object with a destructor would keep the
// library from ever being unloaded.
struct StringChars::Reads {
  struct LongString;
  struct Block;
  // Most entries read a few short strings: those fit in the thread's own
  // first blocks and cost no allocation.
  static constexpr std::size_t kFirstReads = 32;
  static constexpr std::size_t kFirstChars = 2048;

  int entries_open;
  std::size_t read_count;
  // The records of the open entry begin here. A native entry nested in
  // another receives new references only, in a frame of its own: what its
  // outer entries read is no help to it, and a value they deleted may come
  // back as one of its references, so it sees none of their records.
  std::size_t first_visible;
  std::size_t read_room;  // 0: the first reads in use
  Read* grown_reads;
  std::size_t long_count;
  std::size_t long_room;
  LongString* longs;
  std::size_t first_chars_used;
  Block* blocks;  // beyond the first chars, the newest first
  Read first_reads[kFirstReads];
  char16_t first_chars[kFirstChars];

  // Whether the entries made anything to free: most make nothing.
  bool grew() const { return longs != nullptr || grown_reads != nullptr || blocks != nullptr; }
  // Frees what the entries made, once the outermost returns.
  void forget_grown(JNIEnv* env) noexcept;
};

// Every body opens one, a body run directly too: the entry's bookkeeping is
// a few counts, kept here where every body inlines it.
inline StringChars::Entry::Entry(JNIEnv* env, bool run_directly, Reads& reads)
    : env_(env), reads_(reads), run_directly_(run_directly), outermost_(false), outer_reads_(0), outer_visible_(0) {
  if (run_directly_) return;
  outermost_ = reads_.entries_open++ == 0;
  outer_reads_ = reads_.read_count;
  outer_visible_ = std::exchange(reads_.first_visible, outer_reads_);
}

inline StringChars::Entry::~Entry() {
  if (run_directly_) return;
  --reads_.entries_open;
  reads_.first_visible = outer_visible_;
  if (!outermost_) {
    if (reads_.read_count > outer_reads_) reads_.read_count = outer_reads_;
    return;
  }
  reads_.read_count = 0;
  reads_.first_chars_used = 0;
  if (reads_.grew()) reads_.forget_grown(env_);
}

}  // namespace native0
