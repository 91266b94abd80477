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

// Per thread: whether an entry is open, and the strings it has read. Plain
// data only: a thread-local object with a destructor would keep the library
// from ever being unloaded.
thread_local bool entry_open = false;
thread_local Remembered remembered[kMostStrings];
thread_local std::size_t remembered_count = 0;

}  // namespace

StringChars::StringChars(JNIEnv* env, jstring string) : size_(env->GetStringLength(string)) {
  if (size_ >= kRemembered && entry_open) {
    for (std::size_t i = 0; i < remembered_count; ++i)
      if (env->IsSameObject(string, remembered[i].string)) {
        data_ = remembered[i].contents;
        return;
      }
    if (remembered_count < kMostStrings) {
      auto contents = std::make_unique<jchar[]>(static_cast<std::size_t>(size_));
      env->GetStringRegion(string, 0, size_, contents.get());
      if (jobject global = env->NewGlobalRef(string)) {
        data_ = contents.get();
        remembered[remembered_count++] = {global, contents.release()};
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

EntryStrings::EntryStrings(JNIEnv* env) : env_(env), outermost_(!entry_open) { entry_open = true; }

EntryStrings::~EntryStrings() {
  if (!outermost_) return;
  entry_open = false;
  for (std::size_t i = 0; i < remembered_count; ++i) {
    env_->DeleteGlobalRef(remembered[i].string);
    delete[] remembered[i].contents;
  }
  remembered_count = 0;
}

}  // namespace native0
