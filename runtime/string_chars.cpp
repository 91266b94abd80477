#include "string_chars.h"

#include <cstddef>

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

}  // namespace

StringChars::StringChars(JNIEnv* env, jstring string) : size_(env->GetStringLength(string)) {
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
