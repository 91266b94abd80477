#include "translated_class.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "direct_call.h"
#include "local.h"
#include "services.h"
#include "string_chars.h"

namespace native0 {
namespace {

// Both lists are built while the library's static objects are constructed
// (holders) or under their caches' own synchronisation (nodes), and torn
// down only when the library is unloaded.
GlobalRefHolder* holders = nullptr;
std::atomic<CacheNode*> nodes{nullptr};

struct FillInProgress {
  FillInProgress() { ++detail::this_thread.fills_in_progress; }
  ~FillInProgress() { --detail::this_thread.fills_in_progress; }
};

}  // namespace

GlobalRefHolder::GlobalRefHolder() : next_(holders) { holders = this; }

void GlobalRefHolder::release_all(JNIEnv* env) {
  for (GlobalRefHolder* holder = holders; holder != nullptr; holder = holder->next_) holder->release(env);
  CacheNode::free_all();
}

CacheNode::CacheNode() : next_allocated_(nodes.load(std::memory_order_relaxed)) {
  while (!nodes.compare_exchange_weak(next_allocated_, this, std::memory_order_acq_rel)) {
  }
}

void CacheNode::free_all() {
  CacheNode* node = nodes.exchange(nullptr, std::memory_order_acq_rel);
  while (node != nullptr) {
    CacheNode* next = node->next_allocated_;
    delete node;
    node = next;
  }
}

TranslatedClass* TranslatedClass::numbered(jint number) {
  const std::span<TranslatedClass* const> classes = translated_classes();
  return number >= 0 && static_cast<std::size_t>(number) < classes.size() ? classes[number] : nullptr;
}

const Native* TranslatedClass::native(const char* name, const char* descriptor) const {
  for (const Native& native : natives_)
    if (std::strcmp(native.name, name) == 0 && std::strcmp(native.descriptor, descriptor) == 0) return &native;
  return nullptr;
}

Literal::Literal(TranslatedClass& owner, const char* text) : text_(text) {
  (owner.last_literal_ != nullptr ? owner.last_literal_->next_ : owner.first_literal_) = this;
  owner.last_literal_ = this;
}

void Literal::release(JNIEnv* env) {
  if (jstring interned = interned_.exchange(nullptr)) {
    StringChars::remove_literal(interned);
    env->DeleteGlobalRef(interned);
  }
}

bool TranslatedClass::intern_literals(JNIEnv* env) {
  for (Literal* literal = first_literal_; literal != nullptr; literal = literal->next_) {
    if (literal->get() != nullptr) continue;
    Local<jstring> created(env, env->NewStringUTF(literal->text_));
    if (created == nullptr || env->ExceptionCheck()) return false;
    Local<jstring> interned(env, intern_jstring(env, created));
    if (interned == nullptr) return false;
    const jstring global = new_global_ref(env, interned.get());
    literal->interned_.store(global, std::memory_order_release);
    if (literal->known_text_) StringChars::add_literal(global, literal->text_);
  }
  return true;
}

void TranslatedClass::register_natives(JNIEnv* env, jclass clazz) {
  {
    // A hook called from several threads at once interns each literal once.
    std::lock_guard<std::mutex> guard(registration_lock_);
    if (intern_literals(env) && clazz != nullptr && !natives_.empty()) {
      std::vector<JNINativeMethod> table;
      table.reserve(natives_.size());
      for (const Native& native : natives_)
        table.push_back({const_cast<char*>(native.name), const_cast<char*>(native.descriptor), native.function});
      env->RegisterNatives(clazz, table.data(), static_cast<jint>(table.size()));
    }
  }

  if (env->ExceptionCheck()) {
    std::fprintf(stderr, "native_library: exception while registering the natives of %s\n", binary_name_);
    std::fflush(stderr);
    env->ExceptionDescribe();
    env->ExceptionClear();
  }
}

jclass ClassRef::new_local_if_filled(JNIEnv* env, const Fill** fill) const {
  // NewLocalRef both tests the weak reference and keeps the class alive for
  // the operation, so a collection between test and use cannot clear it.
  const Fill* current = fill_.load(std::memory_order_acquire);
  if (current == nullptr) return nullptr;
  auto strong = static_cast<jclass>(env->NewLocalRef(current->clazz));
  if (strong != nullptr && fill != nullptr) *fill = current;
  return strong;
}

// Array classes come from FindClass, which resolves through the loader of
// the calling native's class: a translated class, defined by the library's
// loader.
jclass ClassRef::load(JNIEnv* env, jobject loader) {
  if (is_array()) return env->FindClass(name_);
  jstring name = env->NewStringUTF(name_);
  if (name == nullptr) return nullptr;
  jclass loaded = resolve_class(env, loader, name);
  env->DeleteLocalRef(name);
  return loaded;
}

jclass ClassRef::new_local(JNIEnv* env, const Fill** fill, std::optional<jobject> through) {
  if (jclass cached = new_local_if_filled(env, fill)) return cached;
  return this->fill(env, fill, [&]() -> jclass {
    if (through || is_array()) return load(env, through.value_or(nullptr));
    jobject loader = nullptr;
    if (!library_loader(env, loader)) return nullptr;
    jclass loaded = load(env, loader);
    if (loader != nullptr) env->DeleteLocalRef(loader);
    return loaded;
  });
}

// One thread resolves the class while the others wait for it, so that racing
// callers load it once. The lock is never held while Java code runs: a loader
// may call back into the library. Such a nested fill of the same class on the
// same thread is a circularity, as the virtual machine reports it; a nested
// fill of another class does not wait (its resolver may be waiting for us)
// but loads on its own.
template <class Load>
jclass ClassRef::fill(JNIEnv* env, const Fill** fill, Load&& load) {
  const std::thread::id self = std::this_thread::get_id();
  bool claimed = false;
  {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
      if (jclass cached = new_local_if_filled(env, fill)) return cached;
      if (!resolving_) {
        resolving_ = claimed = true;
        resolver_ = self;
        break;
      }
      if (resolver_ == self) {
        guard.unlock();
        throw_new(env, Thrown::ClassCircularityError, internal_name().c_str());
        throw JavaPending{};
      }
      if (detail::this_thread.fills_in_progress > 0) break;
      resolved_.wait(guard);
    }
  }

  jclass loaded = nullptr;
  jweak weak = nullptr;
  bool permanent = false;
  try {
    FillInProgress nested;
    loaded = load();
    if (loaded != nullptr && !env->ExceptionCheck()) {
      permanent = is_permanent(env, loaded);
      weak = env->NewWeakGlobalRef(loaded);
    }
  } catch (...) {
    std::lock_guard<std::mutex> guard(lock_);
    if (claimed) resolving_ = false;
    resolved_.notify_all();
    throw;
  }

  std::lock_guard<std::mutex> guard(lock_);
  if (claimed) resolving_ = false;
  resolved_.notify_all();
  if (weak == nullptr || env->ExceptionCheck()) {
    if (weak != nullptr) env->DeleteWeakGlobalRef(weak);
    if (loaded != nullptr) env->DeleteLocalRef(loaded);
    throw JavaPending{};
  }
  // A parallel nested fill may have published first; keep one class.
  if (jclass cached = new_local_if_filled(env, fill)) {
    env->DeleteWeakGlobalRef(weak);
    env->DeleteLocalRef(loaded);
    return cached;
  }
  // The previous fill, cleared by the collector, stays readable until the
  // unload; its identifiers no longer match.
  const Fill* published = new Fill(weak, permanent, fill_.load(std::memory_order_acquire));
  fill_.store(published, std::memory_order_release);
  if (fill != nullptr) *fill = published;
  return loaded;
}

// A probe only: where the loaders cannot be asked (a security manager may
// refuse), the class counts as one that may go.
bool ClassRef::is_permanent(JNIEnv* env, jclass clazz) {
  jobject defining = loader_of_class(env, clazz);
  jobject library = nullptr;
  const bool permanent =
      !env->ExceptionCheck() && (defining == nullptr || (library_loader(env, library) && env->IsSameObject(defining, library)));
  if (env->ExceptionCheck()) env->ExceptionClear();
  for (jobject loader : {defining, library})
    if (loader != nullptr) env->DeleteLocalRef(loader);
  return permanent;
}

void ClassRef::release(JNIEnv* env) {
  for (const Fill* fill = fill_.exchange(nullptr); fill != nullptr; fill = fill->previous)
    env->DeleteWeakGlobalRef(fill->clazz);
}

std::string ClassRef::internal_name() const {
  std::string name = name_;
  for (char& c : name)
    if (c == '.') c = '/';
  return name;
}

}  // namespace native0
