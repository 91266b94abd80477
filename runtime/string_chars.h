// The one reader of a java.lang.String's characters and length. Strings are
// immutable, so what is read stays true for as long as the reference names
// the string; each is asked of the virtual machine at most once per native
// entry, whoever asks:
//   - an interned literal of the library is known by its reference, text and
//     length alike, and never asked;
//   - during a native entry, whatever was read through a reference (an
//     argument, a field's value, a result) is remembered by that reference
//     until the reference is deleted, so that the bodies it runs directly,
//     which get the same references, read nothing again; a String the
//     library makes, or hands back unchanged under a new reference, is known
//     the same way;
//   - a long string is also remembered by identity until the outermost entry
//     returns, however many references name it.
#pragma once

#include <jni.h>

#include <memory>
#include <string_view>

namespace native0 {

class StringChars {
 public:
  // What the thread's native entries have read. Found at the thread's first
  // entry and handed to the readers its bodies make, so that reading a String
  // costs no look-up of the thread's state.
  struct Reads;
  static Reads& thread_reads() noexcept;

  // string must not be null, and must be a String. Nothing is read yet.
  StringChars(JNIEnv* env, jstring string, Reads& reads) : env_(env), ref_(string), reads_(&reads) {}
  // Outside a body, where no entry hands the reads over.
  StringChars(JNIEnv* env, jstring string) : StringChars(env, string, thread_reads()) {}
  StringChars(const StringChars&) = delete;

  jstring ref() const { return ref_; }
  Reads& reads() const { return *reads_; }
  // length(): known, or asked once.
  jsize size() const;
  // All the characters, read once. Neither JNI function can throw for an
  // in-range region of a live string, so no exception check follows them.
  std::u16string_view view() const;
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
  // is about to be deleted (its value may then name another object).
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

    Reads& reads() const { return reads_; }

   private:
    JNIEnv* env_;
    Reads& reads_;
    bool run_directly_;
    bool outermost_;
    std::size_t outer_reads_;
  };

 private:
  void find() const;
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

}  // namespace native0
