// The few JNI services that every registrar and native body shares.
#pragma once

#include <jni.h>

#include <cstddef>
#include <vector>

namespace native0 {

// The references one call of a body has collected since its last release point.
// A set: adding a reference already present changes nothing.
class TrackedRefs {
 public:
  void add(jobject ref) {
    for (jobject held : refs_)
      if (held == ref) return;
    refs_.push_back(ref);
  }
  bool remove(jobject ref) {
    for (auto it = refs_.begin(); it != refs_.end(); ++it)
      if (*it == ref) {
        refs_.erase(it);
        return true;
      }
    return false;
  }
  bool contains(jobject ref) const {
    for (jobject held : refs_)
      if (held == ref) return true;
    return false;
  }
  std::size_t size() const { return refs_.size(); }
  void clear() { refs_.clear(); }
  auto begin() const { return refs_.begin(); }
  auto end() const { return refs_.end(); }

 private:
  std::vector<jobject> refs_;
};

// Looks up the platform classes and methods the services need. Leaves the
// virtual machine's exception pending when one is missing.
void init_core_refs(JNIEnv* env);

// ClassLoader.loadClass(name); any failure becomes a pending
// NoClassDefFoundError carrying the loader's exception as its cause.
jclass resolve_class(JNIEnv* env, jobject loader, jstring name);

jclass class_of(JNIEnv* env, jobject object);
jobject loader_of_class(JNIEnv* env, jclass clazz);
jstring intern_jstring(JNIEnv* env, jstring string);

// Throws a new exception_class whose message is "\"text\" on line".
void raise_java(JNIEnv* env, const char* exception_class, const char* text, jint line);

// Deletes the local references in the set and empties it.
void release_local_refs(JNIEnv* env, TrackedRefs& refs);

// The one-byte flag telling which linkCallSite form the virtual machine has.
unsigned char call_site_form();

}  // namespace native0
