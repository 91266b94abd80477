// Test-only: records the JNI conversation of the Linux library in a real JVM,
// for the Windows replay (replayer.cpp; the format is in jni_text.h).
//
// Built as a stand-in libnative_library.so that the JVM loads in place of the
// real one (REPLAY_LIBRARY names that). Its JNI_OnLoad loads the real library
// and hands it a JavaVM and JNIEnv of its own, whose functions write each call
// and its answer to REPLAY_RECORDING before and after calling the JVM's. The
// natives the library binds are bound to a recording trampoline for their
// shape instead (JVMTI NativeMethodBind); it writes the entry, calls the
// library's function with the recording JNIEnv, and writes the exit. The
// recording is single-threaded.
//
// The library's critical regions are served by the JVM's ordinary Get/Release
// pairs: the recorder has to ask the JVM a string's length or an array's type
// and whether an exception is pending, which no thread inside a critical
// region may do. It checks the library's side of the rule itself.
#include <dlfcn.h>
#include <jni.h>
#include <jvmti.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <unordered_map>

#include "jni_text.h"

namespace {

using replay::Line;

// Set once by start_jvmti and used afterwards for method names and descriptors, array class
// signatures and the frame lookup that tells a trampoline which native it serves.
jvmtiEnv* jvmti = nullptr;
std::FILE* out = nullptr;
std::thread::id recording_thread;

// The JNIEnv handed to the library: its table records; real is the JVM's.
struct RecordingEnv {
  // env must stay the first member: the JNIEnv* handed to the library is &env, and real_env casts
  // it back to the whole RecordingEnv to find real.
  JNIEnv_ env;
  JNIEnv* real;
};
JNINativeInterface_ recording_table;
// One per thread. Its table is shared, but real starts null and is set by Entry on each call into
// the library and by GetEnv, so each thread's calls go to the JVM's JNIEnv it was last given.
thread_local RecordingEnv recording_env{{&recording_table}, nullptr};

JNIEnv* real_env(JNIEnv* env) { return reinterpret_cast<RecordingEnv*>(env)->real; }

// Flushes first so the recording up to the failure is kept. JNI's FatalError does not return; the
// stderr line and abort cover the case with no JNIEnv at hand and keep the function noreturn.
[[noreturn]] void fail(JNIEnv* real, const std::string& message) {
  if (out != nullptr) std::fflush(out);
  const std::string text = "jni recorder: " + message;
  if (real != nullptr) real->FatalError(text.c_str());
  std::fprintf(stderr, "%s\n", text.c_str());
  std::abort();
}

// Numbers each kind of handle or ID by first appearance, counting from 1 per kind: objects A, B, A
// become o1, o2, o1. Equal pointers always get the same token, whatever they refer to by then.
class FirstSeen : public replay::Tokens {
 public:
  std::string object(jobject handle) override { return handle == nullptr ? "null" : "o" + number(objects_, handle); }
  std::string method(jmethodID id) override { return id == nullptr ? "null" : "m" + number(methods_, id); }
  std::string field(jfieldID id) override { return id == nullptr ? "null" : "f" + number(fields_, id); }
  std::string descriptor(jmethodID id) override {
    char* name = nullptr;
    char* signature = nullptr;
    // A null or unknown ID reads as "()V", whose parameter letters are empty, so no variable
    // arguments are read for it.
    if (id == nullptr || jvmti->GetMethodName(id, &name, &signature, nullptr) != JVMTI_ERROR_NONE) return "()V";
    std::string descriptor = signature;
    jvmti->Deallocate(reinterpret_cast<unsigned char*>(name));
    jvmti->Deallocate(reinterpret_cast<unsigned char*>(signature));
    return descriptor;
  }

 private:
  static std::string number(std::unordered_map<const void*, long>& seen, const void* key) {
    // seen.size() is evaluated before the insert, so a new key gets the next number and a key
    // already present keeps its own; try_emplace ignores the offered value then.
    auto [it, added] = seen.try_emplace(key, static_cast<long>(seen.size()) + 1);
    return std::to_string(it->second);
  }
  std::unordered_map<const void*, long> objects_, methods_, fields_;
};
// Shared by every recorded function, so the numbering is one sequence across the whole recording.
FirstSeen tokens;
replay::Buffers buffers;

void write(const std::string& text) {
  std::fputs(text.c_str(), out);
  std::fputc('\n', out);
}

// An answer or an exit: its value, then whether an exception is pending.
// Asking counts as the check -Xcheck:jni wants after a call that may throw,
// so a recording run cannot report a missing check; the other tests do.
Line& with_pending(JNIEnv* real, Line& line) { return line.word(replay::pending_word(real->ExceptionCheck())); }
void write_with_pending(JNIEnv* real, Line& line) { write(with_pending(real, line).text()); }
void write_with_pending(JNIEnv* real, Line&& line) { write_with_pending(real, line); }

// Writes a call of the library; the JVM's JNIEnv to make it with.
template <auto Member>
JNIEnv* begin_call(JNIEnv* env, const char* name, const Line& call) {
  // The critical-region check comes before the call line is written, so a forbidden call ends the
  // run without appearing in the recording.
  JNIEnv* real = real_env(env);
  if (!replay::allowed_in_critical<Member>() && buffers.in_critical())
    fail(real, std::string("the library called ") + name +
                   " between Get*Critical and its Release, where JNI allows no other call");
  write(call.text());
  return real;
}

// The answer to a call that handed the library a buffer.
void write_handed(JNIEnv* real, const void* data, char kind, jsize count, jboolean* is_copy, bool critical,
                  const std::string& type_word = "") {
  // The answer reads "ret bN ok|pending ISCOPY [TYPE] CONTENTS"; a null buffer gives "ret null
  // ok|pending -" and is not added to the live buffers.
  Line ret(tokens, "ret");
  if (data == nullptr) {
    write(with_pending(real, ret.word("null")).word("-").text());
    return;
  }
  // add is what takes the next buffer number: the first buffer handed out is b1, and a reused
  // address is registered again under a new number.
  ret.word(replay::Buffers::token(buffers.add(data, kind, count, critical).number));
  // *is_copy is read only after the JVM has written it, and "-" stands for a null out-pointer.
  with_pending(real, ret).word(is_copy == nullptr ? "-" : replay::primitive_word(*is_copy));
  if (!type_word.empty()) ret.word(type_word);
  write(ret.contents(kind, data, count).text());
}

// ---- JNI functions ---------------------------------------------------------

template <auto Member>
struct Recorded;
// Matches every table member whose first parameter is JNIEnv*; A... is taken from the member's own
// type, so one template serves each function in REPLAY_PLAIN_FUNCTIONS.
template <class R, class... A, R(JNICALL* JNINativeInterface_::*Member)(JNIEnv*, A...)>
struct Recorded<Member> {
  static inline const char* name = nullptr;
  // The table entry records under the function's own name; VariadicCall reaches call_as directly
  // with the ... form's name and the va_list.
  static R JNICALL function(JNIEnv* env, A... args) { return call_as(name, env, args...); }
  // Also the ... form of the call, under its own name.
  static R call_as(const char* as_name, JNIEnv* env, A... args) {
    Line line(tokens, "call");
    line.word(as_name);
    ((line << args), ...);
    // The call line is written before the JVM runs the call, so calls into the library that it
    // causes land between this line and its ret.
    JNIEnv* real = begin_call<Member>(env, as_name, line);
    if constexpr (std::is_void_v<R>) {
      (real->functions->*Member)(real, args...);
      write_with_pending(real, Line(tokens, "ret").word("-"));
    } else {
      R result = (real->functions->*Member)(real, args...);
      Line ret(tokens, "ret");
      // The ret line is value, then ok or pending; for a method ID the quoted descriptor follows
      // so the replayer can read later calls of it.
      with_pending(real, ret << result);
      if constexpr (std::is_same_v<R, jmethodID>)
        if (result != nullptr) ret << tokens.descriptor(result).c_str();
      write(ret.text());
      return result;
    }
  }
};

template <auto Member>
struct RecordedRegionRead;
template <class Owner, class T, void(JNICALL* JNINativeInterface_::*Member)(JNIEnv*, Owner, jsize, jsize, T*)>
struct RecordedRegionRead<Member> {
  static inline const char* name = nullptr;
  static void JNICALL function(JNIEnv* env, Owner owner, jsize start, jsize length, T* buffer) {
    // The call line is the owner, start and length.
    JNIEnv* real = begin_call<Member>(env, name, Line(tokens, "call").word(name) << owner << start << length);
    (real->functions->*Member)(real, owner, start, length, buffer);
    const bool pending = real->ExceptionCheck();
    Line line(tokens, "ret");
    line.word("-").word(replay::pending_word(pending));
    // Contents go out only with an ok answer; with an exception pending the caller's buffer is not
    // the result, so the line ends after "pending".
    if (!pending) line.contents(replay::contents_kind<Owner, T>(), buffer, length);
    write(line.text());
  }
};

// Get*Critical made ordinary, see the top of the file.
template <auto Member>
constexpr auto served_by() {
  // The two string critical functions share the signatures of GetStringChars and
  // ReleaseStringChars, so they are served by those; every other member is called as itself.
  if constexpr (replay::is_function<Member, &JNINativeInterface_::GetStringCritical>())
    return &JNINativeInterface_::GetStringChars;
  else if constexpr (replay::is_function<Member, &JNINativeInterface_::ReleaseStringCritical>())
    return &JNINativeInterface_::ReleaseStringChars;
  else
    return Member;
}

template <auto Member>
struct RecordedHanding;
// Matches the Get functions that return a buffer and take a jboolean* out-pointer; for
// GetStringCritical T is const jchar, and contents_kind drops the const.
template <class Owner, class T, T*(JNICALL* JNINativeInterface_::*Member)(JNIEnv*, Owner, jboolean*)>
struct RecordedHanding<Member> {
  static inline const char* name = nullptr;
  static T* JNICALL function(JNIEnv* env, Owner owner, jboolean* is_copy) {
    JNIEnv* real =
        begin_call<Member>(env, name, (Line(tokens, "call").word(name) << owner).word(replay::out_word(is_copy)));
    constexpr char kind = replay::contents_kind<Owner, T>();
    jsize count = 0;
    // The length is asked of the JVM before the buffer is handed out; a null owner gives 0 without
    // a call.
    if (owner != nullptr) {
      if constexpr (std::is_same_v<Owner, jstring>) count = real->GetStringLength(owner);
      else count = real->GetArrayLength(owner);
    }
    T* data = (real->functions->*served_by<Member>())(real, owner, is_copy);
    // For UTF-8 the count is the bytes before the NUL, not the string length: "héllo" has length 5
    // but 6 bytes.
    if constexpr (kind == replay::kUtf8Text) count = data == nullptr ? 0 : static_cast<jsize>(std::strlen(data));
    // Among the functions this template serves, only GetStringCritical is allowed in a critical
    // region, so only its buffer blocks other calls until released.
    write_handed(real, data, kind, count, is_copy, replay::allowed_in_critical<Member>());
    return data;
  }
};

// The JVM's Get/Release<Type>ArrayElements for an array of a type letter.
void* get_elements(JNIEnv* real, jarray array, char kind, jboolean* is_copy) {
  // Picks Get<Type>ArrayElements by the element letter; an unknown letter ends the run, so the
  // switch never falls out.
  switch (kind) {
#define RECORDER_GET_ELEMENTS(letter, Type, Name) \
  case letter: return real->Get##Name##ArrayElements(static_cast<Type##Array>(array), is_copy);
    REPLAY_PRIMITIVE_ARRAYS(RECORDER_GET_ELEMENTS)
#undef RECORDER_GET_ELEMENTS
    default: fail(real, std::string("GetPrimitiveArrayCritical on an array of ") + kind);
  }
}
// The Release counterpart of get_elements, given the letter remembered when the buffer was handed
// out.
void release_elements(JNIEnv* real, jarray array, char kind, void* data, jint mode) {
  switch (kind) {
#define RECORDER_RELEASE_ELEMENTS(letter, Type, Name)                                                      \
  case letter:                                                                                            \
    real->Release##Name##ArrayElements(static_cast<Type##Array>(array), static_cast<Type*>(data), mode); \
    return;
    REPLAY_PRIMITIVE_ARRAYS(RECORDER_RELEASE_ELEMENTS)
#undef RECORDER_RELEASE_ELEMENTS
    default: fail(real, std::string("ReleasePrimitiveArrayCritical on an array of ") + kind);
  }
}

// The element type letter of a primitive array.
char element_kind(JNIEnv* real, jarray array) {
  // The class's local reference is deleted at once, so repeated critical calls do not pile up
  // local references.
  jclass array_class = real->GetObjectClass(array);
  char* signature = nullptr;
  const bool named = jvmti->GetClassSignature(array_class, &signature, nullptr) == JVMTI_ERROR_NONE;
  real->DeleteLocalRef(array_class);
  if (!named) fail(real, "GetPrimitiveArrayCritical on an array whose class has no name");
  const std::string type = signature;
  jvmti->Deallocate(reinterpret_cast<unsigned char*>(signature));
  // Only a two-character signature naming a primitive passes: "[I" gives 'I', while "[[I" and
  // "[Ljava/lang/String;" fail; visit_primitive with an empty lambda is used only as a membership
  // test.
  if (type.size() != 2 || type[0] != '[' || !replay::visit_primitive(type[1], [](auto) {}))
    fail(real, "GetPrimitiveArrayCritical on an array of type " + type);
  return type[1];
}

// The void* form names no element type, so the answer alone carries a type word such as [I; the
// buffer is marked critical so in_critical blocks other calls until its release.
void* JNICALL GetPrimitiveArrayCritical(JNIEnv* env, jarray array, jboolean* is_copy) {
  constexpr auto member = &JNINativeInterface_::GetPrimitiveArrayCritical;
  const char* name = "GetPrimitiveArrayCritical";
  JNIEnv* real = begin_call<member>(env, name, (Line(tokens, "call").word(name) << array).word(replay::out_word(is_copy)));
  const char kind = element_kind(real, array);
  const jsize count = real->GetArrayLength(array);
  void* data = get_elements(real, array, kind, is_copy);
  write_handed(real, data, kind, count, is_copy, true, std::string("[") + kind);
  return data;
}

template <auto Member>
struct RecordedTaking;
// Matches the Release functions: Mode is empty for strings and one jint mode for arrays.
template <class Owner, class T, class... Mode,
          void(JNICALL* JNINativeInterface_::*Member)(JNIEnv*, Owner, T*, Mode...)>
struct RecordedTaking<Member> {
  static inline const char* name = nullptr;
  static void JNICALL function(JNIEnv* env, Owner owner, T* data, Mode... mode) {
    JNIEnv* real = begin_call<Member>(env, name, replay::release_line(tokens, buffers, name, owner, data, mode...));
    // The void* release cannot be served by a typed function without the element type, so the kind
    // remembered at the Get picks Release<Type>ArrayElements.
    if constexpr (replay::is_function<Member, &JNINativeInterface_::ReleasePrimitiveArrayCritical>()) {
      const replay::Buffers::Buffer* buffer = buffers.find(data);
      if (buffer == nullptr) fail(real, "ReleasePrimitiveArrayCritical of a buffer the library was never handed");
      release_elements(real, owner, buffer->kind, data, mode...);
    } else {
      (real->functions->*served_by<Member>())(real, owner, data, mode...);
    }
    // With no mode the && fold is empty and true, so string buffers are always dropped; an array
    // buffer released with JNI_COMMIT stays live, and modes 0 and JNI_ABORT drop it.
    if (((mode != JNI_COMMIT) && ...)) buffers.remove(data);
    write_with_pending(real, Line(tokens, "ret").word("-"));
  }
};

// The units carry no NUL, so they are written as length UTF-16 units, then the length itself.
jstring JNICALL NewString(JNIEnv* env, const jchar* units, jsize length) {
  constexpr auto member = &JNINativeInterface_::NewString;
  Line call(tokens, "call NewString");
  JNIEnv* real = begin_call<member>(env, "NewString", call.contents(replay::kUtf16Text, units, length) << length);
  const jstring result = real->NewString(units, length);
  write_with_pending(real, Line(tokens, "ret") << result);
  return result;
}

// The class bytes travel as one B word per byte, then the length: three bytes give three B words
// and I3.
jclass JNICALL DefineClass(JNIEnv* env, const char* name, jobject loader, const jbyte* bytes, jsize length) {
  constexpr auto member = &JNINativeInterface_::DefineClass;
  Line call(tokens, "call DefineClass");
  call << name << loader;
  JNIEnv* real = begin_call<member>(env, "DefineClass", call.contents('B', bytes, length) << length);
  const jclass result = real->DefineClass(name, loader, bytes, length);
  write_with_pending(real, Line(tokens, "ret") << result);
  return result;
}

// One stub per table slot. JNI functions all take the JNIEnv first, which is all this one reads,
// and it never returns, so the same shape fills every slot.
template <std::size_t Slot>
struct Unsupported {
  static void JNICALL function(JNIEnv* env) {
    fail(real_env(env), std::string("the library called ") + replay::kJniFunctionNames[Slot] +
                            ", which tests/windows does not record yet");
  }
};

// The natives of the RegisterNatives call under way, for the bind events.
struct Registration {
  const JNINativeMethod* methods = nullptr;
  jint count = 0;
  int first_number = 0;
};
// Non-empty only while the JVM's RegisterNatives runs, so bind events from any other cause are
// left alone.
Registration registering;
// Natives are numbered from 0 across all RegisterNatives calls: registering 3 and then 2 numbers
// the second call's natives 3 and 4.
int natives_registered = 0;

struct Bound {
  int number;
  std::string name, descriptor;
  void* function;
};
// Keyed by method ID, each holding the library's own function, which the trampoline calls instead
// of the JVM.
std::map<jmethodID, Bound> bound;

jint JNICALL RegisterNatives(JNIEnv* env, jclass clazz, const JNINativeMethod* methods, jint count) {
  JNIEnv* real = real_env(env);
  char* class_signature = nullptr;
  // The class's name goes in as a note for people; if JVMTI cannot name it the note is skipped.
  if (jvmti->GetClassSignature(clazz, &class_signature, nullptr) == JVMTI_ERROR_NONE) {
    write(std::string("# RegisterNatives on ") + class_signature);
    jvmti->Deallocate(reinterpret_cast<unsigned char*>(class_signature));
  }
  // count is written before methods because the JNINativeMethod words read their number from the
  // last jint on the line.
  begin_call<&JNINativeInterface_::RegisterNatives>(env, "RegisterNatives",
                                                   Line(tokens, "call RegisterNatives") << clazz << count << methods);
  registering = {methods, count, natives_registered};
  natives_registered += count;
  // The JVM is given the library's own entries; on_native_bind swaps in the trampolines during
  // this call.
  const jint result = real->RegisterNatives(clazz, methods, count);
  registering = {};
  write_with_pending(real, Line(tokens, "ret") << result);
  return result;
}

// Uses this thread's last JVM env, which may be null; fail then reports on stderr and aborts.
jint JNICALL vm_unsupported(JavaVM*) {
  JNIEnv* real = recording_env.real;
  fail(real, "the library called a JavaVM function other than GetEnv, which tests/windows does not record yet");
}
jint JNICALL attach_unsupported(JavaVM* vm, void**, void*) { return vm_unsupported(vm); }
jint JNICALL GetEnv(JavaVM* vm, void** penv, jint version);
// Slot order is three reserved entries, DestroyJavaVM, AttachCurrentThread, DetachCurrentThread,
// GetEnv and AttachCurrentThreadAsDaemon, so only GetEnv is recorded and the rest fail.
const JNIInvokeInterface_ recording_invoke_table = {
    nullptr, nullptr, nullptr, vm_unsupported, attach_unsupported, vm_unsupported, GetEnv, attach_unsupported};
JavaVM_ recording_vm{&recording_invoke_table};
JavaVM* real_vm = nullptr;

// The library gets the recording JavaVM, whose GetEnv records.
jint JNICALL GetJavaVM(JNIEnv* env, JavaVM** vm) {
  constexpr auto member = &JNINativeInterface_::GetJavaVM;
  JNIEnv* real = begin_call<member>(env, "GetJavaVM", Line(tokens, "call GetJavaVM").word(replay::out_word(vm)));
  JavaVM* real_vm_again = nullptr;
  const jint result = real->GetJavaVM(&real_vm_again);
  // The JVM is asked only for its result; on success the library is given the recording JavaVM,
  // never the real one.
  if (result == JNI_OK) *vm = &recording_vm;
  write_with_pending(real, Line(tokens, "ret") << result);
  return result;
}

jint JNICALL GetEnv(JavaVM*, void** penv, jint version) {
  // Written directly rather than through begin_call, so no critical-region check applies to
  // GetEnv.
  write((Line(tokens, "call GetEnv") << version).text());
  JNIEnv* real = nullptr;
  const jint result = real_vm->GetEnv(reinterpret_cast<void**>(&real), version);
  if (result == JNI_OK) {
    // JVMTI version numbers carry these interface bits, which a JNI version does not, so a JVMTI
    // request is refused here.
    if ((version & 0x30000000) != 0) fail(real, "the library asked for a JVMTI environment");
    // The env handed back is the shared recording one, now pointed at this thread's JVM env.
    recording_env.real = real;
    *penv = &recording_env.env;
  }
  // A thread without an environment (the library's destructors at exit) has
  // nothing pending.
  Line ret(tokens, "ret");
  ret << result;
  if (real != nullptr) write_with_pending(real, ret);
  else write(ret.word(replay::pending_word(false)).text());
  return result;
}


// ---- calls into the library ------------------------------------------------

// Entry and exit of one call into the library; the JNIEnv it gets.
class Entry {
 public:
  // Refuses any thread but the one JNI_OnLoad ran on. The previous real env is saved so a native
  // entered inside a JNI call puts the outer one back on leaving.
  explicit Entry(JNIEnv* real) : real_(real) {
    if (std::this_thread::get_id() != recording_thread)
      fail(real, "the library was entered on a second thread; the recording is single-threaded");
    saved_ = recording_env.real;
    recording_env.real = real;
  }
  ~Entry() {
    recording_env.real = saved_;
  }
  JNIEnv* env() { return &recording_env.env; }
  void exit() { write_with_pending(real_, Line(tokens, "exit").word("-")); }
  template <class R>
  void exit(R result) {
    write_with_pending(real_, Line(tokens, "exit") << result);
  }

 private:
  JNIEnv* real_;
  JNIEnv* saved_;
};

template <class R, class... A>
struct Trampoline {
  // The JVM calls this with its own env. Frame 0 of the current thread is the native now running,
  // which is how one trampoline per shape finds which bound native it is standing in for.
  static R JNICALL function(JNIEnv* real, jobject self, A... args) {
    jmethodID method = nullptr;
    jlocation location;
    if (jvmti->GetFrameLocation(nullptr, 0, &method, &location) != JVMTI_ERROR_NONE || !bound.contains(method))
      fail(real, "a trampoline could not tell which native it stands for");
    const Bound& native = bound.at(method);
    Entry entry(real);
    Line line(tokens, "enter");
    // The enter line is the native's number, name, descriptor, then self (the object, or the class
    // for a static) and the arguments.
    line.word(std::to_string(native.number)).word(native.name).word(native.descriptor) << self;
    ((line << args), ...);
    write(line.text());
    auto library_function = reinterpret_cast<R(JNICALL*)(JNIEnv*, jobject, A...)>(native.function);
    if constexpr (std::is_void_v<R>) {
      library_function(entry.env(), self, args...);
      entry.exit();
    } else {
      R result = library_function(entry.env(), self, args...);
      entry.exit(result);
      return result;
    }
  }
  // What for_shape returns for a descriptor of this shape.
  static void* make() { return reinterpret_cast<void*>(&function); }
};

void JNICALL on_native_bind(jvmtiEnv*, JNIEnv* real, jthread, jmethodID method, void* address, void** new_address) {
  // Ignores binds outside the library's own RegisterNatives call.
  if (registering.methods == nullptr) return;
  char* name = nullptr;
  char* signature = nullptr;
  if (jvmti->GetMethodName(method, &name, &signature, nullptr) != JVMTI_ERROR_NONE) return;
  for (jint i = 0; i < registering.count; ++i) {
    const JNINativeMethod& native = registering.methods[i];
    // An entry matches only by the same address, name and signature; a bind that matches none
    // keeps its address.
    if (native.fnPtr != address || std::strcmp(native.name, name) != 0 || std::strcmp(native.signature, signature))
      continue;
    void* trampoline = replay::for_shape<void*, Trampoline>(signature);
    if (trampoline == nullptr)
      fail(real, std::string("no trampoline for the shape of ") + name + signature + " (see replay::for_shape)");
    // The number is the entry's place in all registrations: entry 2 of a call that began at 3 is
    // native 5.
    bound[method] = {registering.first_number + i, name, signature, address};
    *new_address = trampoline;
    break;
  }
  jvmti->Deallocate(reinterpret_cast<unsigned char*>(name));
  jvmti->Deallocate(reinterpret_cast<unsigned char*>(signature));
}

bool start_jvmti(JavaVM* vm) {
  if (vm->GetEnv(reinterpret_cast<void**>(&jvmti), JVMTI_VERSION_1_2) != JNI_OK) return false;
  jvmtiCapabilities capabilities{};
  capabilities.can_generate_native_method_bind_events = 1;
  jvmtiEventCallbacks callbacks{};
  callbacks.NativeMethodBind = on_native_bind;
  // The capability must be added before the event can be enabled; the event is enabled for every
  // thread.
  return jvmti->AddCapabilities(&capabilities) == JVMTI_ERROR_NONE &&
         jvmti->SetEventCallbacks(&callbacks, sizeof callbacks) == JVMTI_ERROR_NONE &&
         jvmti->SetEventNotificationMode(JVMTI_ENABLE, JVMTI_EVENT_NATIVE_METHOD_BIND, nullptr) == JVMTI_ERROR_NONE;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) {
  JNIEnv* real = nullptr;
  // Fails the load with JNI_ERR before anything is set up if the JVM cannot give a 1.8
  // environment.
  if (vm->GetEnv(reinterpret_cast<void**>(&real), JNI_VERSION_1_8) != JNI_OK) return JNI_ERR;
  const char* library_path = std::getenv("REPLAY_LIBRARY");
  const char* recording_path = std::getenv("REPLAY_RECORDING");
  if (library_path == nullptr || recording_path == nullptr)
    fail(real, "set REPLAY_LIBRARY (the library to record) and REPLAY_RECORDING (the file to write)");
  out = std::fopen(recording_path, "w");
  if (out == nullptr) fail(real, std::string("cannot write ") + recording_path);
  // A line at a time: a library that ends the JVM leaves a complete recording.
  std::setvbuf(out, nullptr, _IOLBF, 1 << 16);
  if (!start_jvmti(vm)) fail(real, "no JVMTI environment with native method bind events");
  // RTLD_NOW resolves all of the library's symbols at load, so a missing one fails here rather
  // than mid-recording.
  void* library = dlopen(library_path, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) fail(real, std::string("cannot load ") + library_path + ": " + dlerror());
  auto library_onload = reinterpret_cast<jint(JNICALL*)(JavaVM*, void*)>(dlsym(library, "JNI_OnLoad"));
  if (library_onload == nullptr) fail(real, std::string(library_path) + " has no JNI_OnLoad");

  // The table is complete before the library runs; the five functions set one by one after
  // fill_table replace what it put there.
  replay::fill_table<Recorded, RecordedRegionRead, RecordedHanding, RecordedTaking, Unsupported>(recording_table);
  recording_table.RegisterNatives = RegisterNatives;
  recording_table.GetPrimitiveArrayCritical = GetPrimitiveArrayCritical;
  recording_table.NewString = NewString;
  recording_table.DefineClass = DefineClass;
  recording_table.GetJavaVM = GetJavaVM;
  real_vm = vm;
  // Set before Entry, whose thread check reads it.
  recording_thread = std::this_thread::get_id();
  Entry entry(real);
  write("onload");
  // The library's JNI_OnLoad gets the recording JavaVM; its version is written as the exit of the
  // onload event.
  const jint version = library_onload(&recording_vm, reserved);
  entry.exit(version);
  return version;
}
