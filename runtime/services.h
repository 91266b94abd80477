// The few JNI services that every registrar and native body shares.
#pragma once

#include <jni.h>

#include <cstddef>
#include <vector>

namespace native0 {

// The references one call of a body has collected since its last release point.
// A set: adding a reference already present changes nothing. Most bodies hold
// a handful, so the first ones live inline and a call allocates nothing.
class TrackedRefs {
 public:
  void add(jobject ref) {
    if (contains(ref)) return;
    if (inline_size_ < kInline) {
      inline_[inline_size_++] = ref;
    } else {
      overflow_.push_back(ref);
    }
  }
  bool remove(jobject ref) {
    for (std::size_t i = 0; i < inline_size_; ++i)
      if (inline_[i] == ref) {
        inline_[i] = inline_[--inline_size_];
        return true;
      }
    for (auto it = overflow_.begin(); it != overflow_.end(); ++it)
      if (*it == ref) {
        *it = overflow_.back();
        overflow_.pop_back();
        return true;
      }
    return false;
  }
  bool contains(jobject ref) const {
    for (std::size_t i = 0; i < inline_size_; ++i)
      if (inline_[i] == ref) return true;
    for (jobject held : overflow_)
      if (held == ref) return true;
    return false;
  }
  std::size_t size() const { return inline_size_ + overflow_.size(); }
  void clear() {
    inline_size_ = 0;
    overflow_.clear();
  }
  template <class F>
  void for_each(F&& f) const {
    for (std::size_t i = 0; i < inline_size_; ++i) f(inline_[i]);
    for (jobject held : overflow_) f(held);
  }

 private:
  static constexpr std::size_t kInline = 24;
  jobject inline_[kInline];
  std::size_t inline_size_ = 0;
  std::vector<jobject> overflow_;
};

// Looks up the platform classes and methods the services need. Leaves the
// virtual machine's exception pending when one is missing.
void init_core_refs(JNIEnv* env);

// ClassLoader.loadClass(name), or Class.forName(name, false, null) when the
// loader is null (the bootstrap loader); a null answer or any failure becomes a pending
// NoClassDefFoundError carrying the loader's exception as its cause.
jclass resolve_class(JNIEnv* env, jobject loader, jstring name);

jclass class_of(JNIEnv* env, jobject object);
// Class.getName(), e.g. "int" or "[Ljava.lang.String;".
jstring class_name(JNIEnv* env, jclass clazz);
jobject loader_of_class(JNIEnv* env, jclass clazz);
jstring intern_jstring(JNIEnv* env, jstring string);

// Throws a new exception_class whose message is "\"text\" on line".
void raise_java(JNIEnv* env, const char* exception_class, const char* text, jint line);

// Throws a new exception_class with the message as it stands.
void throw_new(JNIEnv* env, const char* exception_class, const char* message);

// Deletes the local references in the set and empties it.
void release_local_refs(JNIEnv* env, TrackedRefs& refs);

// The one-byte flag telling which linkCallSite form the virtual machine has.
unsigned char call_site_form();

}  // namespace native0
