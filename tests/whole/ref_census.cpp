// Test-only: counts the JNI references the process holds, for leak checks.
// Global references are counted as heap roots through JVMTI; weak global
// references through counting wrappers around the JNI function table.
#include <jni.h>
#include <jvmti.h>

#include <atomic>

namespace {

// Set once in JNI_OnLoad; roots() walks the heap through it.
jvmtiEnv* jvmti = nullptr;
// The JVM's own function table, which both wrappers forward to.
const JNINativeInterface_* original = nullptr;
// A copy of the original table with only the two weak-reference entries replaced.
JNINativeInterface_ counting;
// The counters only grow; their difference is the weak references made and not yet deleted since
// the table was swapped.
std::atomic<long> weak_created{0};
std::atomic<long> weak_deleted{0};

// Only a non-null result is counted, so a failed creation leaves the count as it was.
jweak JNICALL counted_NewWeakGlobalRef(JNIEnv* env, jobject object) {
  jweak weak = original->NewWeakGlobalRef(env, object);
  if (weak != nullptr) ++weak_created;
  return weak;
}

// Counted before forwarding; a null weak reference is passed on uncounted.
void JNICALL counted_DeleteWeakGlobalRef(JNIEnv* env, jweak weak) {
  if (weak != nullptr) ++weak_deleted;
  original->DeleteWeakGlobalRef(env, weak);
}

// Heap-reference callback for FollowReferences: adds up JNI global and local roots in the two-slot
// array passed as user data.
jint JNICALL count_root(jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo*, jlong, jlong, jlong, jlong*,
                        jlong*, jint, void* user_data) {
  auto* counts = static_cast<jlong*>(user_data);
  if (kind == JVMTI_HEAP_REFERENCE_JNI_GLOBAL) ++counts[0];
  if (kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL) ++counts[1];
  // Returning 0 without JVMTI_VISIT_OBJECTS stops the walk at each root, so nothing reachable from
  // a root is visited.
  return 0;  // roots only: do not follow
}

// Walks the roots afresh on each call; which is 0 for globals, 1 for locals, and the result is -1
// when FollowReferences fails.
jlong roots(int which) {
  jlong counts[2] = {0, 0};
  jvmtiHeapCallbacks callbacks{};
  callbacks.heap_reference_callback = count_root;
  if (jvmti->FollowReferences(0, nullptr, nullptr, &callbacks, counts) != JVMTI_ERROR_NONE) return -1;
  return counts[which];
}

jlong JNICALL globalRefs(JNIEnv*, jclass) { return roots(0); }
jlong JNICALL localRefs(JNIEnv*, jclass) { return roots(1); }
jlong JNICALL weakGlobalRefs(JNIEnv*, jclass) { return weak_created.load() - weak_deleted.load(); }
jlong JNICALL weakGlobalRefsCreated(JNIEnv*, jclass) { return weak_created.load(); }

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) != JNI_OK) return JNI_ERR;
  // JVMTI is taken from the same VM; can_tag_objects is the capability FollowReferences needs.
  if (vm->GetEnv(reinterpret_cast<void**>(&jvmti), JVMTI_VERSION_1_2) != JNI_OK) return JNI_ERR;
  jvmtiCapabilities capabilities{};
  capabilities.can_tag_objects = 1;
  if (jvmti->AddCapabilities(&capabilities) != JVMTI_ERROR_NONE) return JNI_ERR;
  jniNativeInterface* table = nullptr;
  if (jvmti->GetJNIFunctionTable(&table) != JVMTI_ERROR_NONE) return JNI_ERR;
  // The table is swapped before the natives are registered, so weak references made by later JNI
  // calls are counted and earlier ones never are.
  original = table;
  counting = *table;
  counting.NewWeakGlobalRef = counted_NewWeakGlobalRef;
  counting.DeleteWeakGlobalRef = counted_DeleteWeakGlobalRef;
  if (jvmti->SetJNIFunctionTable(&counting) != JVMTI_ERROR_NONE) return JNI_ERR;

  jclass census = env->FindClass("org/vornix/kelvari/validator/routines/RefCensus");
  if (census == nullptr) return JNI_ERR;
  JNINativeMethod methods[] = {
      {const_cast<char*>("globalRefs"), const_cast<char*>("()J"), reinterpret_cast<void*>(globalRefs)},
      {const_cast<char*>("localRefs"), const_cast<char*>("()J"), reinterpret_cast<void*>(localRefs)},
      {const_cast<char*>("weakGlobalRefs"), const_cast<char*>("()J"), reinterpret_cast<void*>(weakGlobalRefs)},
      {const_cast<char*>("weakGlobalRefsCreated"), const_cast<char*>("()J"),
       reinterpret_cast<void*>(weakGlobalRefsCreated)},
  };
  if (env->RegisterNatives(census, methods, 4) != 0) return JNI_ERR;
  env->DeleteLocalRef(census);
  return JNI_VERSION_1_8;
}
