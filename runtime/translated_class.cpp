#include "translated_class.h"

#include <cstdio>
#include <vector>

#include "services.h"

namespace native0 {

void TranslatedClass::register_natives(JNIEnv* env, jclass clazz, std::span<const Native> natives) {
  for (std::size_t i = 0; i < count_; ++i) {
    const int slot = order_[i];
    jstring created = env->NewStringUTF(texts_[slot]);
    if (created == nullptr) continue;
    jstring interned = intern_jstring(env, created);
    if (interned == nullptr) continue;
    interned_[slot].store(static_cast<jstring>(env->NewGlobalRef(interned)), std::memory_order_release);
    env->DeleteLocalRef(created);
    env->DeleteLocalRef(interned);
  }

  if (clazz != nullptr && !env->ExceptionCheck()) {
    std::vector<JNINativeMethod> table;
    table.reserve(natives.size());
    for (const Native& native : natives)
      table.push_back({const_cast<char*>(native.name), const_cast<char*>(native.descriptor), native.function});
    env->RegisterNatives(clazz, table.data(), static_cast<jint>(table.size()));
  }

  if (env->ExceptionCheck()) {
    std::fprintf(stderr, "Exception occured while registering native_jvm for %s\n", binary_name_);
    std::fflush(stderr);
    env->ExceptionDescribe();
    env->ExceptionClear();
  }
}

jclass ClassRef::pin(JNIEnv* env, jobject loader) {
  // NewLocalRef both tests the weak reference and keeps the class alive for
  // the operation, so a collection between test and use cannot clear it.
  if (jweak weak = slot_.load(std::memory_order_acquire)) {
    if (jobject strong = env->NewLocalRef(weak)) return static_cast<jclass>(strong);
  }
  std::lock_guard<std::mutex> guard(lock_);
  if (jweak weak = slot_.load(std::memory_order_acquire)) {
    if (jobject strong = env->NewLocalRef(weak)) return static_cast<jclass>(strong);
  }
  jclass loaded = descriptor_ != nullptr ? env->FindClass(descriptor_)
                                         : resolve_class(env, loader, owner_->literal(name_slot_));
  if (loaded == nullptr || env->ExceptionCheck()) throw JavaPending{};
  jweak weak = env->NewWeakGlobalRef(loaded);
  if (weak == nullptr || env->ExceptionCheck()) {
    env->DeleteLocalRef(loaded);
    throw JavaPending{};
  }
  // A cleared reference is left in place rather than deleted: another thread
  // may still be reading it.
  slot_.store(weak, std::memory_order_release);
  return loaded;
}

std::string ClassRef::internal_name() const {
  if (descriptor_ != nullptr) return descriptor_;
  std::string name = owner_->literal_text(name_slot_);
  for (char& c : name)
    if (c == '.') c = '/';
  return name;
}

}  // namespace native0
