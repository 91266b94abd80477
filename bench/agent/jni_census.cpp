// Bench-only JVMTI agent (-agentpath): counts what native_library asks of the
// JVM while a workload runs: every JNI function it calls, how many of those
// call into Java, and how many times the JVM enters one of its native methods.
// Counts are the library's alone: a JNI call counts only when it returns into
// the library's code, so the JDK's own native code and this agent go uncounted.
// JniCensus (bench/src) starts, stops and reads it.
#include <jni.h>
#include <jvmti.h>
#include <link.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

jvmtiEnv* jvmti = nullptr;
const JNINativeInterface_* original = nullptr;
JNINativeInterface_ counting_table;
std::atomic<bool> table_installed{false};

std::atomic<bool> counting{false};
// The library's executable code, where a counted call returns to.
std::atomic<std::uintptr_t> code_begin{0};
std::atomic<std::uintptr_t> code_end{0};
std::atomic<long long> jni_calls{0};
std::atomic<long long> calls_into_java{0};
std::atomic<long long> native_entries{0};

// ---- the JNI function table ---------------------------------------------------

constexpr bool calls_into_java_by_name(std::string_view name) {
  return name == "NewObjectV" || name == "NewObjectA" ||
         (name.starts_with("Call") && (name.ends_with("MethodV") || name.ends_with("MethodA")));
}

// Indexes of the table's functions, for the per-function counts.
enum FunctionIndex : std::size_t {
#define JNI_FUNCTION(name) index_##name,
#include "jni_function_names.inc"
#undef JNI_FUNCTION
  function_count
};
constexpr const char* function_names[] = {
#define JNI_FUNCTION(name) #name,
#include "jni_function_names.inc"
#undef JNI_FUNCTION
};
std::atomic<long long> calls_by_function[function_count];

void tally(bool into_java, std::size_t function, const void* return_address) {
  if (!counting.load(std::memory_order_relaxed)) return;
  const auto at = reinterpret_cast<std::uintptr_t>(return_address);
  if (at < code_begin.load(std::memory_order_relaxed) || at >= code_end.load(std::memory_order_relaxed)) return;
  jni_calls.fetch_add(1, std::memory_order_relaxed);
  calls_by_function[function].fetch_add(1, std::memory_order_relaxed);
  if (into_java) calls_into_java.fetch_add(1, std::memory_order_relaxed);
}

template <auto Member, bool IntoJava, std::size_t Index,
          class Function = std::remove_cvref_t<decltype(std::declval<JNINativeInterface_&>().*Member)>>
struct Forward;

template <auto Member, bool IntoJava, std::size_t Index, class R, class... A>
struct Forward<Member, IntoJava, Index, R(JNICALL*)(A...)> {
  // Never inlined into a caller: it is only reached through the table, so its
  // return address is the caller's.
  static R JNICALL call(A... args) {
    tally(IntoJava, Index, __builtin_return_address(0));
    return (original->*Member)(args...);
  }
  static void install(JNINativeInterface_& table) { table.*Member = call; }
};

// The C-variadic entries cannot be forwarded; the library never calls them
// (jni.h's C++ wrappers it uses call the V forms), so they stay the JVM's.
template <auto Member, bool IntoJava, std::size_t Index, class R, class... A>
struct Forward<Member, IntoJava, Index, R(JNICALL*)(A..., ...)> {
  static void install(JNINativeInterface_&) {}
};

// jni_function_names.inc lists the table's functions, read from the JDK's jni.h
// by bench/bench.cmake.
constexpr std::size_t listed_functions = 0
#define JNI_FUNCTION(name) +1
#include "jni_function_names.inc"
#undef JNI_FUNCTION
    ;
constexpr std::size_t reserved_slots = 4;
static_assert(listed_functions + reserved_slots == sizeof(JNINativeInterface_) / sizeof(void*),
              "every function of the JNI table is wrapped");

void wrap_every_function(JNINativeInterface_& table) {
#define JNI_FUNCTION(name) \
  Forward<&JNINativeInterface_::name, calls_into_java_by_name(#name), index_##name>::install(table);
#include "jni_function_names.inc"
#undef JNI_FUNCTION
}

// ---- where the library's code is -----------------------------------------------

struct CodeRange {
  std::uintptr_t begin = UINTPTR_MAX;
  std::uintptr_t end = 0;
  int libraries = 0;
};

// By file name: the library is loaded from a temporary copy that is deleted
// right after, so no path or symbol lookup finds it, but the loader keeps the
// name it was opened by.
int find_library(dl_phdr_info* info, size_t, void* data) {
  const char* path = info->dlpi_name == nullptr ? "" : info->dlpi_name;
  const char* slash = std::strrchr(path, '/');
  if (std::strstr(slash == nullptr ? path : slash + 1, "native_library") == nullptr) return 0;
  auto* range = static_cast<CodeRange*>(data);
  ++range->libraries;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
    const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
    if (begin < range->begin) range->begin = begin;
    if (begin + segment.p_memsz > range->end) range->end = begin + segment.p_memsz;
  }
  return 0;
}

// ---- native entries ------------------------------------------------------------

constexpr std::string_view library_package = "Lorg/vornix/kelvari/validator/routines/";

std::mutex decisions_lock;
std::unordered_map<jmethodID, bool> decisions;  // is it one of the library's natives?

bool is_library_native(JNIEnv* env, jmethodID method) {
  jboolean is_native = JNI_FALSE;
  if (jvmti->IsMethodNative(method, &is_native) != JVMTI_ERROR_NONE || !is_native) return false;
  jclass owner = nullptr;
  if (jvmti->GetMethodDeclaringClass(method, &owner) != JVMTI_ERROR_NONE) return false;
  char* signature = nullptr;
  bool ours = false;
  if (jvmti->GetClassSignature(owner, &signature, nullptr) == JVMTI_ERROR_NONE) {
    const std::string_view name(signature);
    ours = name == "LHelloWorldClient;" ||
           (name.starts_with(library_package) &&
            name.find('/', library_package.size()) == std::string_view::npos);
    jvmti->Deallocate(reinterpret_cast<unsigned char*>(signature));
  }
  env->DeleteLocalRef(owner);
  return ours;
}

// While tracing: each Java method entered from one of the library's natives,
// with that native, in order.
std::atomic<bool> tracing{false};
std::vector<std::pair<jmethodID, jmethodID>> traced_calls;  // caller, callee; under decisions_lock

bool decided_library_native(JNIEnv* env, jmethodID method) {
  auto [decision, added] = decisions.try_emplace(method, false);
  if (added) decision->second = is_library_native(env, method);
  return decision->second;
}

void JNICALL on_method_entry(jvmtiEnv*, JNIEnv* env, jthread thread, jmethodID method) {
  std::lock_guard<std::mutex> lock(decisions_lock);
  if (decided_library_native(env, method)) native_entries.fetch_add(1, std::memory_order_relaxed);
  if (!tracing.load(std::memory_order_relaxed)) return;
  jmethodID caller = nullptr;
  jlocation location = 0;
  if (jvmti->GetFrameLocation(thread, 1, &caller, &location) != JVMTI_ERROR_NONE || caller == nullptr) return;
  if (decided_library_native(env, caller)) traced_calls.emplace_back(caller, method);
}

// "java.net.URI.getScheme" for a method.
std::string method_name(jmethodID method) {
  std::string text = "?";
  jclass owner = nullptr;
  char* signature = nullptr;
  if (jvmti->GetMethodDeclaringClass(method, &owner) == JVMTI_ERROR_NONE &&
      jvmti->GetClassSignature(owner, &signature, nullptr) == JVMTI_ERROR_NONE) {
    std::string_view name(signature);
    if (name.size() > 2 && name.front() == 'L') name = name.substr(1, name.size() - 2);
    text.assign(name);
    for (char& c : text)
      if (c == '/') c = '.';
    jvmti->Deallocate(reinterpret_cast<unsigned char*>(signature));
  }
  char* name = nullptr;
  if (jvmti->GetMethodName(method, &name, nullptr, nullptr) == JVMTI_ERROR_NONE) {
    text += '.';
    text += name;
    jvmti->Deallocate(reinterpret_cast<unsigned char*>(name));
  }
  return text;
}

// The table can be replaced once the VM is live.
void JNICALL on_vm_init(jvmtiEnv*, JNIEnv* env, jthread) {
  jniNativeInterface* table = nullptr;
  if (jvmti->GetJNIFunctionTable(&table) != JVMTI_ERROR_NONE) {
    env->FatalError("jni_census: cannot read the JNI function table");
  }
  original = table;
  counting_table = *table;
  wrap_every_function(counting_table);
  if (jvmti->SetJNIFunctionTable(&counting_table) != JVMTI_ERROR_NONE) {
    env->FatalError("jni_census: cannot replace the JNI function table");
  }
  table_installed = true;
}

void throw_illegal_state(JNIEnv* env, const char* message) {
  jclass exception = env->FindClass("java/lang/IllegalStateException");
  if (exception != nullptr) env->ThrowNew(exception, message);
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL Agent_OnLoad(JavaVM* vm, char*, void*) {
  if (vm->GetEnv(reinterpret_cast<void**>(&jvmti), JVMTI_VERSION_1_2) != JNI_OK) return JNI_ERR;
  jvmtiCapabilities capabilities{};
  capabilities.can_generate_method_entry_events = 1;
  jvmtiEventCallbacks callbacks{};
  callbacks.VMInit = on_vm_init;
  callbacks.MethodEntry = on_method_entry;
  if (jvmti->AddCapabilities(&capabilities) != JVMTI_ERROR_NONE ||
      jvmti->SetEventCallbacks(&callbacks, sizeof callbacks) != JVMTI_ERROR_NONE ||
      jvmti->SetEventNotificationMode(JVMTI_ENABLE, JVMTI_EVENT_VM_INIT, nullptr) != JVMTI_ERROR_NONE) {
    std::fprintf(stderr, "jni_census: JVMTI refused the capabilities or events it needs\n");
    return JNI_ERR;
  }
  return JNI_OK;
}

// org.vornix.kelvari.bench.JniCensus: the natives, found by their names in
// the agent library.

extern "C" JNIEXPORT void JNICALL Java_org_vornix_kelvari_bench_JniCensus_start(JNIEnv* env, jclass) {
  if (!table_installed) return throw_illegal_state(env, "jni_census: the JNI function table is not wrapped");
  CodeRange range;
  dl_iterate_phdr(find_library, &range);
  if (range.libraries != 1 || range.begin >= range.end) {
    return throw_illegal_state(env, range.libraries == 0 ? "jni_census: native_library is not loaded"
                                                         : "jni_census: more than one native_library is loaded");
  }
  jthread thread = nullptr;
  if (jvmti->GetCurrentThread(&thread) != JVMTI_ERROR_NONE ||
      jvmti->SetEventNotificationMode(JVMTI_ENABLE, JVMTI_EVENT_METHOD_ENTRY, thread) != JVMTI_ERROR_NONE) {
    return throw_illegal_state(env, "jni_census: cannot watch this thread's method entries");
  }
  env->DeleteLocalRef(thread);
  code_begin = range.begin;
  code_end = range.end;
  jni_calls = 0;
  calls_into_java = 0;
  native_entries = 0;
  for (auto& count : calls_by_function) count = 0;
  counting = true;
}

// With JNI_CENSUS_BY_FUNCTION set, each stretch also lists its calls by function on stderr.
static void print_calls_by_function() {
  if (std::getenv("JNI_CENSUS_BY_FUNCTION") == nullptr) return;
  std::fprintf(stderr, "JNI calls by function:\n");
  for (std::size_t i = 0; i < function_count; ++i) {
    if (const long long count = calls_by_function[i].load(); count != 0) {
      std::fprintf(stderr, "  %-32s %lld\n", function_names[i], count);
    }
  }
}

extern "C" JNIEXPORT void JNICALL Java_org_vornix_kelvari_bench_JniCensus_stop(JNIEnv* env, jclass) {
  counting = false;
  print_calls_by_function();
  jthread thread = nullptr;
  if (jvmti->GetCurrentThread(&thread) != JVMTI_ERROR_NONE ||
      jvmti->SetEventNotificationMode(JVMTI_DISABLE, JVMTI_EVENT_METHOD_ENTRY, thread) != JVMTI_ERROR_NONE) {
    return throw_illegal_state(env, "jni_census: cannot stop watching this thread's method entries");
  }
  env->DeleteLocalRef(thread);
}

extern "C" JNIEXPORT void JNICALL Java_org_vornix_kelvari_bench_JniCensus_trace(JNIEnv*, jclass, jboolean on) {
  std::lock_guard<std::mutex> lock(decisions_lock);
  if (on) traced_calls.clear();
  tracing = on;
}

// The traced calls, "caller -> callee" each.
extern "C" JNIEXPORT jobjectArray JNICALL Java_org_vornix_kelvari_bench_JniCensus_traced(JNIEnv* env, jclass) {
  std::vector<std::pair<jmethodID, jmethodID>> calls;
  {
    std::lock_guard<std::mutex> lock(decisions_lock);
    calls = traced_calls;
  }
  jclass string = env->FindClass("java/lang/String");
  if (string == nullptr) return nullptr;
  jobjectArray lines = env->NewObjectArray(static_cast<jsize>(calls.size()), string, nullptr);
  for (std::size_t i = 0; lines != nullptr && i < calls.size(); ++i) {
    const std::string line = method_name(calls[i].first) + " -> " + method_name(calls[i].second);
    jstring text = env->NewStringUTF(line.c_str());
    if (text == nullptr) return nullptr;
    env->SetObjectArrayElement(lines, static_cast<jsize>(i), text);
    env->DeleteLocalRef(text);
  }
  return lines;
}

extern "C" JNIEXPORT jlong JNICALL Java_org_vornix_kelvari_bench_JniCensus_jniCalls(JNIEnv*, jclass) {
  return jni_calls.load();
}

extern "C" JNIEXPORT jlong JNICALL Java_org_vornix_kelvari_bench_JniCensus_callsIntoJava(JNIEnv*, jclass) {
  return calls_into_java.load();
}

extern "C" JNIEXPORT jlong JNICALL Java_org_vornix_kelvari_bench_JniCensus_nativeEntries(JNIEnv*, jclass) {
  return native_entries.load();
}
