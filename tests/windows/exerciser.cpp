// Test-only library for the replay's own check (replay_bites.sh): its natives
// (JniExercise.java) make every JNI call the replay handles, and what each
// returns or passes on depends on what the JVM handed it, so a recording
// altered in any of that makes the replay fail. Built for Linux, to record,
// and as a Windows DLL, to replay.
#include <jni.h>

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "jni_text.h"

namespace {

bool thrown(JNIEnv* env) { return env->ExceptionCheck() == JNI_TRUE; }

// Unsigned, so that long inputs wrap instead of overflowing.
jint hash_of(const char* text, std::uint32_t seed) {
  // Each byte of the text is mixed in: with seed 2, "ab" gives 2*31+97 = 159, then 159*31+98 =
  // 5027.
  for (const char* c = text; *c != 0; ++c) seed = seed * 31 + static_cast<unsigned char>(*c);
  return static_cast<jint>(seed);
}

// The modified UTF-8 byte length is the seed, so the result depends on both the length JNI reports
// and the bytes it hands over; -1 when GetStringUTFChars fails.
jint JNICALL utfHash(JNIEnv* env, jclass, jstring text) {
  const jsize utf_length = env->GetStringUTFLength(text);
  jboolean copied = JNI_FALSE;
  const char* chars = env->GetStringUTFChars(text, &copied);
  if (chars == nullptr) return -1;
  const jint hash = hash_of(chars, static_cast<std::uint32_t>(utf_length));
  env->ReleaseStringUTFChars(text, chars);
  return hash;
}

// Copies the UTF-16 units out and releases the JNI buffer before building, so nothing is held
// across NewString; the appended 0 lies beyond the length passed.
jstring JNICALL reversed(JNIEnv* env, jclass, jstring text) {
  const jsize length = env->GetStringLength(text);
  const jchar* chars = env->GetStringChars(text, nullptr);
  if (chars == nullptr) return nullptr;
  std::vector<jchar> units(chars, chars + length);
  env->ReleaseStringChars(text, chars);
  std::reverse(units.begin(), units.end());
  units.push_back(0);
  return env->NewString(units.data(), length);
}

// Two critical regions at once, released in the other order. Asked for the
// lengths inside them, it breaks JNI's rule, which the recorder must refuse.
jint JNICALL commonPrefix(JNIEnv* env, jclass, jstring first, jstring second, jboolean lengths_inside) {
  // When lengths_inside is false, both lengths are read before either critical region is entered.
  jsize first_length = 0, second_length = 0;
  if (!lengths_inside) first_length = env->GetStringLength(first), second_length = env->GetStringLength(second);
  jboolean copied = JNI_FALSE;
  // The out-parameter is given for the first string and null for the second, so both forms of the
  // call appear.
  const jchar* a = env->GetStringCritical(first, &copied);
  if (a == nullptr) return -1;
  const jchar* b = env->GetStringCritical(second, nullptr);
  // If the second region cannot be entered, the first is left before returning.
  if (b == nullptr) {
    env->ReleaseStringCritical(first, a);
    return -1;
  }
  if (lengths_inside) first_length = env->GetStringLength(first), second_length = env->GetStringLength(second);
  jint same = 0;
  while (same < first_length && same < second_length && a[same] == b[same]) ++same;
  // Released second then first, the reverse of the order taken.
  env->ReleaseStringCritical(second, b);
  env->ReleaseStringCritical(first, a);
  return same;
}

// Both region reads of one string; out of range leaves the JVM's exception.
jstring JNICALL region(JNIEnv* env, jclass, jstring text, jint start, jint length) {
  // One spare slot keeps the buffer non-empty at length 0; a negative length is left to
  // GetStringRegion, which raises the JVM's exception.
  std::vector<jchar> units(length > 0 ? length + 1 : 1);
  env->GetStringRegion(text, start, length, units.data());
  if (thrown(env)) return nullptr;
  // Modified UTF-8 takes at most three bytes a UTF-16 unit.
  std::vector<char> utf(3 * static_cast<std::size_t>(length) + 1);
  // The UTF-8 copy is only turned into a string and dropped; the returned string is built from the
  // UTF-16 copy.
  env->GetStringUTFRegion(text, start, length, utf.data());
  if (thrown(env)) return nullptr;
  jstring from_utf = env->NewStringUTF(utf.data());
  if (from_utf == nullptr) return nullptr;
  env->DeleteLocalRef(from_utf);
  return env->NewString(units.data(), length);
}

// Flips a boolean, doubles a floating value and adds 0.5, and XORs an integer with 0x55: a jbyte 3
// becomes 86, a jfloat 1.0 becomes 2.5.
template <class T>
T changed(T value) {
  if constexpr (std::is_same_v<T, jboolean>) return value ? JNI_FALSE : JNI_TRUE;
  else if constexpr (std::is_floating_point_v<T>) return value * 2 + T(0.5);
  else return static_cast<T>(value ^ 0x55);
}

// Per element type, the five JNI member functions the array code calls, filled in by the macro
// below for each type the list macro names.
template <class T>
struct ArrayFunctions;
// Type##Array and the pasted Get/Release/New names need Name to be the capitalised JNI spelling of
// the type.
#define EXERCISE_ARRAY_FUNCTIONS(letter, Type, Name)                               \
  template <>                                                                       \
  struct ArrayFunctions<Type> {                                                     \
    using Array = Type##Array;                                                      \
    static constexpr auto get_elements = &JNIEnv::Get##Name##ArrayElements;         \
    static constexpr auto release_elements = &JNIEnv::Release##Name##ArrayElements; \
    static constexpr auto get_region = &JNIEnv::Get##Name##ArrayRegion;            \
    static constexpr auto set_region = &JNIEnv::Set##Name##ArrayRegion;            \
    static constexpr auto make = &JNIEnv::New##Name##Array;                         \
  };
REPLAY_PRIMITIVE_ARRAYS(EXERCISE_ARRAY_FUNCTIONS)
#undef EXERCISE_ARRAY_FUNCTIONS

// Changes every element through Get/Release<Type>ArrayElements, then turns the
// array round through its regions.
template <class T>
void change_and_turn(JNIEnv* env, typename ArrayFunctions<T>::Array array) {
  using F = ArrayFunctions<T>;
  // Elements are changed in place and released with mode 0, which copies back any copy and frees
  // the buffer, so the region read after it sees the changed values.
  const jsize length = env->GetArrayLength(array);
  T* elements = (env->*F::get_elements)(array, nullptr);
  if (elements == nullptr) return;
  for (jsize i = 0; i < length; ++i) elements[i] = changed(elements[i]);
  (env->*F::release_elements)(array, elements, 0);
  // One spare element keeps the buffer non-empty for a zero-length array.
  std::vector<T> values(length + 1);
  (env->*F::get_region)(array, 0, length, values.data());
  if (thrown(env)) return;
  // Reverses only the first length values, leaving the spare one where it is.
  std::reverse(values.begin(), values.begin() + length);
  (env->*F::set_region)(array, 0, length, values.data());
}

// Each later type runs only when the one before left no exception, since most JNI calls must not
// be made with one pending.
void JNICALL smallArrays(JNIEnv* env, jclass, jbooleanArray flags, jbyteArray bytes, jcharArray chars) {
  change_and_turn<jboolean>(env, flags);
  if (!thrown(env)) change_and_turn<jbyte>(env, bytes);
  if (!thrown(env)) change_and_turn<jchar>(env, chars);
}

void JNICALL wideArrays(JNIEnv* env, jclass, jshortArray shorts, jintArray ints, jlongArray longs) {
  change_and_turn<jshort>(env, shorts);
  if (!thrown(env)) change_and_turn<jint>(env, ints);
  if (!thrown(env)) change_and_turn<jlong>(env, longs);
}

void JNICALL floatingArrays(JNIEnv* env, jclass, jfloatArray floats, jdoubleArray doubles) {
  change_and_turn<jfloat>(env, floats);
  if (!thrown(env)) change_and_turn<jdouble>(env, doubles);
}

// JNI_COMMIT writes back and keeps the buffer; JNI_ABORT then drops it
// without writing back.
jint JNICALL commitThenAbort(JNIEnv* env, jclass, jintArray values) {
  // An empty array has no first element to change, so -1.
  if (env->GetArrayLength(values) == 0) return -1;
  jint* elements = env->GetIntArrayElements(values, nullptr);
  if (elements == nullptr) return -1;
  const jint first = elements[0];
  elements[0] = first + 7;
  // JNI_COMMIT copies first + 7 back but keeps the buffer, so writing it again is allowed;
  // JNI_ABORT then frees it without copying first + 9, which reaches the Java array only if the
  // JVM handed out the array itself rather than a copy.
  env->ReleaseIntArrayElements(values, elements, JNI_COMMIT);
  elements[0] = first + 9;
  env->ReleaseIntArrayElements(values, elements, JNI_ABORT);
  return first;
}

// Reads past the end: the JVM's exception, taken back.
jint JNICALL regionPastEnd(JNIEnv* env, jclass, jintArray values) {
  jint value = 0;
  // Start equals the length and the count is 1, one element past the end, so the JVM raises
  // ArrayIndexOutOfBoundsException; clearing it makes the return of 1 mean it was seen.
  env->GetIntArrayRegion(values, env->GetArrayLength(values), 1, &value);
  if (!thrown(env)) return 0;
  env->ExceptionClear();
  return 1;
}

// Two arrays held critical at once; the bytes written back, the ints not.
jlong JNICALL criticalSum(JNIEnv* env, jclass, jintArray ints, jbyteArray bytes) {
  // Both lengths are read before the critical regions, inside which other JNI calls are not
  // allowed.
  const jsize int_count = env->GetArrayLength(ints), byte_count = env->GetArrayLength(bytes);
  auto* i = static_cast<jint*>(env->GetPrimitiveArrayCritical(ints, nullptr));
  if (i == nullptr) return -1;
  jboolean copied = JNI_FALSE;
  auto* b = static_cast<jbyte*>(env->GetPrimitiveArrayCritical(bytes, &copied));
  // If the second region fails, the first is released with JNI_ABORT, dropping any copy.
  if (b == nullptr) {
    env->ReleasePrimitiveArrayCritical(ints, i, JNI_ABORT);
    return -1;
  }
  jlong sum = 0;
  // Summed as jlong, so many ints cannot overflow it; bytes are signed, so a byte of -1 takes one
  // off.
  for (jsize k = 0; k < int_count; ++k) sum += i[k];
  for (jsize k = 0; k < byte_count; ++k) sum += b[k];
  // Only the low 8 bits of the sum go back: a sum of 300 stores 44. The zero in ints[0] is
  // released with JNI_ABORT, so it reaches the Java array only when the JVM did not copy it.
  if (byte_count > 0) b[0] = static_cast<jbyte>(sum);
  if (int_count > 0) i[0] = 0;
  env->ReleasePrimitiveArrayCritical(bytes, b, 0);
  env->ReleasePrimitiveArrayCritical(ints, i, JNI_ABORT);
  return sum;
}

// The elements turned round, then one new array of each primitive type.
jobjectArray JNICALL objects(JNIEnv* env, jclass, jobjectArray in) {
  // Room for the input reversed plus eight more slots for the new primitive arrays.
  const jsize length = env->GetArrayLength(in);
  jclass object_class = env->FindClass("java/lang/Object");
  if (object_class == nullptr) return nullptr;
  jobjectArray out = env->NewObjectArray(length + 8, object_class, nullptr);
  env->DeleteLocalRef(object_class);
  if (out == nullptr) return nullptr;
  // Element i goes to slot length-1-i, so [a, b, c] comes out [c, b, a]; each local is deleted
  // inside the loop so long arrays do not pile up locals.
  for (jsize i = 0; i < length; ++i) {
    jobject element = env->GetObjectArrayElement(in, i);
    env->SetObjectArrayElement(out, length - 1 - i, element);
    env->DeleteLocalRef(element);
  }
  jsize slot = length;
  // Places each new array in the next slot and deletes its local; a failed allocation is skipped,
  // so the arrays after it move up one slot.
  auto add = [&](jarray made) {
    if (made == nullptr) return;
    env->SetObjectArrayElement(out, slot++, made);
    env->DeleteLocalRef(made);
  };
// Sizes grow with position: computed as slot - length + 1 before add advances slot, the first new
// array has 1 element, the second 2, and so on.
#define EXERCISE_NEW_ARRAY(letter, Type, Name) add((env->*ArrayFunctions<Type>::make)(slot - length + 1));
  REPLAY_PRIMITIVE_ARRAYS(EXERCISE_NEW_ARRAY)
#undef EXERCISE_NEW_ARRAY
  return out;
}

// Each kind of reference, compared and given back; the answers as bits.
jint JNICALL references(JNIEnv* env, jclass, jobject object) {
  // Room for the locals made here, including the one PopLocalFrame passes out.
  if (env->EnsureLocalCapacity(8) != JNI_OK) return -1;
  jobject local = env->NewLocalRef(object);
  jobject global = env->NewGlobalRef(object);
  jweak weak = env->NewWeakGlobalRef(object);
  // Bits 0 to 2 hold three IsSameObject answers; from bit 4, two bits each hold the jobjectRefType
  // of the local, global and weak references (1, 2 and 3 in jni.h). For a non-null object that is
  // 1+2+16+128+768 = 915.
  jint bits = env->IsSameObject(local, global) | env->IsSameObject(weak, object) << 1 |
              env->IsSameObject(object, nullptr) << 2 | env->GetObjectRefType(local) << 4 |
              env->GetObjectRefType(global) << 6 | env->GetObjectRefType(weak) << 8;
  if (env->PushLocalFrame(4) == JNI_OK) {
    // PopLocalFrame frees the frame's locals but passes the given reference out as a new local in
    // the outer frame; bit 10 records that it still names the object, making 1939 in all.
    jobject kept = env->PopLocalFrame(env->NewLocalRef(object));
    bits |= env->IsSameObject(kept, object) << 10;
    env->DeleteLocalRef(kept);
  }
  env->DeleteWeakGlobalRef(weak);
  env->DeleteGlobalRef(global);
  env->DeleteLocalRef(local);
  return bits;
}

// Class questions, and a method and a field through their reflected forms.
jstring JNICALL classes(JNIEnv* env, jclass self, jobject object) {
  jclass object_class = env->GetObjectClass(object);
  jclass sequence = env->FindClass("java/lang/CharSequence");
  if (sequence == nullptr) return nullptr;
  // 1 if the object is a CharSequence, plus 2 if its class is assignable to CharSequence.
  const jint bits = env->IsInstanceOf(object, sequence) | env->IsAssignableFrom(object_class, sequence) << 1;
  jclass super = env->GetSuperclass(object_class);
  jclass plain_object = env->FindClass("java/lang/Object");
  if (plain_object == nullptr) return nullptr;
  jobject fresh = env->AllocObject(plain_object);
  if (fresh == nullptr) return nullptr;
  jobject module = env->GetModule(object_class);
  jmethodID to_string = env->GetMethodID(object_class, "toString", "()Ljava/lang/String;");
  if (to_string == nullptr) return nullptr;
  // The round trip through ToReflectedMethod gives the method ID that the final call uses instead
  // of to_string.
  jobject reflected = env->ToReflectedMethod(object_class, to_string, JNI_FALSE);
  if (reflected == nullptr) return nullptr;
  jmethodID again = env->FromReflectedMethod(reflected);
  jfieldID counter = env->GetStaticFieldID(self, "counter", "I");
  if (counter == nullptr) return nullptr;
  jobject reflected_field = env->ToReflectedField(self, counter, JNI_TRUE);
  if (reflected_field == nullptr) return nullptr;
  jfieldID counter_again = env->FromReflectedField(reflected_field);
  // Read through the round-tripped field ID and written through the original, so the counter grows
  // by bits only if both name the same field.
  env->SetStaticIntField(self, counter, env->GetStaticIntField(self, counter_again) + bits);
  // Deleted only when non-null: GetSuperclass gives null for java.lang.Object, and GetModule's
  // result is checked nowhere else.
  for (jobject ref : {static_cast<jobject>(sequence), static_cast<jobject>(super), static_cast<jobject>(plain_object),
                      fresh, module, reflected, reflected_field, static_cast<jobject>(object_class)})
    if (ref != nullptr) env->DeleteLocalRef(ref);
  // The method ID from its reflected form: the replay reads its arguments.
  return static_cast<jstring>(env->functions->CallObjectMethod(env, object, again));
}

// The ... forms of the calls, with arguments of several types.
jint JNICALL variadic(JNIEnv* env, jclass self, jobject exercise, jint x) {
  // self is the JniExercise class, so these IDs are looked up on it; any missing one gives -1 with
  // the lookup's exception still pending.
  jmethodID plus = env->GetMethodID(self, "plus", "(IJ)I");
  jmethodID flag = env->GetMethodID(self, "flag", "(CS)Z");
  jmethodID make = env->GetMethodID(self, "<init>", "(I)V");
  jmethodID times = env->GetStaticMethodID(self, "times", "(ID)I");
  jmethodID half = env->GetStaticMethodID(self, "half", "(F)F");
  jmethodID note = env->GetStaticMethodID(self, "note", "(Ljava/lang/String;Z)V");
  if (!plus || !flag || !make || !times || !half || !note) return -1;
  // Calls go straight through the function table, so the C variadic entries are used rather than
  // the C++ wrappers, which pass on a va_list.
  const JNINativeInterface_* f = env->functions;
  // The jlong casts matter: a bare 2 would travel through ... as an int, while the J in (IJ) reads
  // a 64-bit value.
  jint sum = f->CallIntMethod(env, exercise, plus, x, static_cast<jlong>(2));
  if (thrown(env)) return -1;
  sum += f->CallNonvirtualIntMethod(env, exercise, self, plus, x, static_cast<jlong>(3));
  if (thrown(env)) return -1;
  // 1.5 is already a double, which the D in (ID) reads.
  sum += f->CallStaticIntMethod(env, self, times, x, 1.5);
  if (thrown(env)) return -1;
  // A float travels through ... as a double.
  sum += static_cast<jint>(f->CallStaticFloatMethod(env, self, half, static_cast<jdouble>(x)));
  if (thrown(env)) return -1;
  // A null String passes as a null reference; JNI_TRUE is promoted to int through ..., as the Z
  // parameter reads it.
  f->CallStaticVoidMethod(env, self, note, static_cast<jstring>(nullptr), JNI_TRUE);
  if (thrown(env)) return -1;
  jobject made = f->NewObject(env, self, make, x);
  if (made == nullptr) return -1;
  // jchar and jshort are promoted to int through ..., which is how (CS) arguments are read.
  sum += f->CallBooleanMethod(env, made, flag, static_cast<jchar>('y'), static_cast<jshort>(-4));
  env->DeleteLocalRef(made);
  return thrown(env) ? -1 : sum;
}

// Every exception function; leaves an IllegalArgumentException pending.
jstring JNICALL exceptions(JNIEnv* env, jclass, jboolean describe) {
  jclass state = env->FindClass("java/lang/IllegalStateException");
  jclass argument = env->FindClass("java/lang/IllegalArgumentException");
  if (state == nullptr || argument == nullptr) return nullptr;
  // ExceptionOccurred gives a local reference to the IllegalStateException; after ExceptionClear
  // nothing may be pending, else null is returned.
  env->ThrowNew(state, "first");
  jthrowable first = env->ExceptionOccurred();
  env->ExceptionClear();
  if (thrown(env)) return nullptr;
  // The same throwable is thrown again, then either printed by ExceptionDescribe, which also
  // clears it, or cleared directly, so the last ThrowNew starts with nothing pending.
  env->Throw(first);
  if (describe) env->ExceptionDescribe();
  else env->ExceptionClear();
  env->DeleteLocalRef(first);
  // Leaves IllegalArgumentException pending for the caller, with the message "described" or
  // "cleared" by the branch taken.
  env->ThrowNew(argument, describe ? "described" : "cleared");
  return nullptr;
}

// Enters twice and exits twice, as monitors are reentrant; each later result is JNI_OK (0) on
// success, so 0 means all succeeded and any failure code makes the result non-zero.
jint JNICALL monitors(JNIEnv* env, jclass, jobject lock) {
  if (env->MonitorEnter(lock) != JNI_OK) return -1;
  const jint again = env->MonitorEnter(lock);
  const jint out = env->MonitorExit(lock);
  return again | out << 1 | env->MonitorExit(lock) << 2;
}

// -1 if GetJavaVM fails, -2 if the VM hands back a different env for this thread, otherwise the
// JNI version the env reports.
jint JNICALL javaVm(JNIEnv* env, jclass) {
  JavaVM* vm = nullptr;
  if (env->GetJavaVM(&vm) != JNI_OK) return -1;
  JNIEnv* same = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&same), JNI_VERSION_1_8) != JNI_OK || same != env) return -2;
  return env->GetVersion();
}

// -1 for an object that is not a direct buffer, as JNI defines.
jlong JNICALL directCapacity(JNIEnv* env, jclass, jobject buffer) { return env->GetDirectBufferCapacity(buffer); }

// Defines a class from its bytes, in the loader given.
jobject JNICALL define(JNIEnv* env, jclass, jstring name, jobject loader, jbyteArray bytes) {
  // Copies the bytes out first, one spare element keeping data() valid for an empty array; the
  // name is passed to DefineClass in modified UTF-8 and released after the call.
  const jsize length = env->GetArrayLength(bytes);
  std::vector<jbyte> code(length + 1);
  env->GetByteArrayRegion(bytes, 0, length, code.data());
  const char* chars = env->GetStringUTFChars(name, nullptr);
  if (chars == nullptr) return nullptr;
  jclass defined = env->DefineClass(chars, loader, code.data(), length);
  env->ReleaseStringUTFChars(name, chars);
  return defined;
}

// Builds each entry from the function's own name, so each Java native's name equals the C++
// function's.
#define EXERCISE_NATIVE(name, descriptor) \
  JNINativeMethod { const_cast<char*>(#name), const_cast<char*>(descriptor), reinterpret_cast<void*>(&name) }
// Descriptors must match JniExercise's native declarations; variadic takes the JniExercise
// instance named by its class.
const JNINativeMethod kNatives[] = {
    EXERCISE_NATIVE(utfHash, "(Ljava/lang/String;)I"),
    EXERCISE_NATIVE(reversed, "(Ljava/lang/String;)Ljava/lang/String;"),
    EXERCISE_NATIVE(commonPrefix, "(Ljava/lang/String;Ljava/lang/String;Z)I"),
    EXERCISE_NATIVE(region, "(Ljava/lang/String;II)Ljava/lang/String;"),
    EXERCISE_NATIVE(smallArrays, "([Z[B[C)V"),
    EXERCISE_NATIVE(wideArrays, "([S[I[J)V"),
    EXERCISE_NATIVE(floatingArrays, "([F[D)V"),
    EXERCISE_NATIVE(commitThenAbort, "([I)I"),
    EXERCISE_NATIVE(regionPastEnd, "([I)I"),
    EXERCISE_NATIVE(criticalSum, "([I[B)J"),
    EXERCISE_NATIVE(objects, "([Ljava/lang/Object;)[Ljava/lang/Object;"),
    EXERCISE_NATIVE(references, "(Ljava/lang/Object;)I"),
    EXERCISE_NATIVE(classes, "(Ljava/lang/Object;)Ljava/lang/String;"),
    EXERCISE_NATIVE(variadic, "(LJniExercise;I)I"),
    EXERCISE_NATIVE(exceptions, "(Z)Ljava/lang/String;"),
    EXERCISE_NATIVE(monitors, "(Ljava/lang/Object;)I"),
    EXERCISE_NATIVE(javaVm, "()I"),
    EXERCISE_NATIVE(directCapacity, "(Ljava/lang/Object;)J"),
    EXERCISE_NATIVE(define, "(Ljava/lang/String;Ljava/lang/ClassLoader;[B)Ljava/lang/Class;"),
};
#undef EXERCISE_NATIVE

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) != JNI_OK) return JNI_ERR;
  jclass exercise = env->FindClass("JniExercise");
  if (exercise == nullptr) return JNI_ERR;
  // Registers every native in one call; the local class reference is deleted whatever the outcome,
  // and a failed registration refuses the load with JNI_ERR.
  const jint registered = env->RegisterNatives(exercise, kNatives, sizeof kNatives / sizeof kNatives[0]);
  env->DeleteLocalRef(exercise);
  return registered == JNI_OK ? JNI_VERSION_1_8 : JNI_ERR;
}
