// Test-only Windows program: replays a recording of the library's JNI
// conversation (recorder.cpp, in a JVM on Linux) against the Windows DLL.
//
//   replay.exe native_library.dll recording.txt
//
// It hands the DLL a stand-in JavaVM and JNIEnv whose every function checks
// the call against the next recorded one and answers as the JVM did; it calls
// JNI_OnLoad and then each recorded native, through the function the DLL gave
// RegisterNatives, and checks what each returns. It stops with exit code 1 at
// the first call that differs in function, order or arguments, and when a
// native the DLL registered was never entered.
#include <windows.h>
#include <jni.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "jni_text.h"

namespace {

using replay::Line;

// ---- the recording -----------------------------------------------------------

struct Event {
  std::size_t line;
  std::string text;
  std::vector<std::string> words;
};
std::vector<Event> events;
std::size_t next_event = 0;
std::string class_note;  // the class of the next RegisterNatives, from its note

struct Native {
  std::string class_name, name, descriptor;
  void* function;
  bool entered = false;
};
std::vector<Native> natives;        // by number, in the order they were bound
std::vector<std::string> under_way;  // calls into the DLL, for messages
long calls_replayed = 0;
long entries_replayed = 0;
bool pending = false;  // an exception is pending, as the last answer said

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "windows replay FAILED: %s\n", message.c_str());
  for (auto it = under_way.rbegin(); it != under_way.rend(); ++it) std::fprintf(stderr, "  inside %s\n", it->c_str());
  std::fflush(nullptr);
  // Nothing of the DLL may run any more, its destructors included.
  TerminateProcess(GetCurrentProcess(), 1);
  std::abort();
}

std::string at_line(const Event& event) { return "recording line " + std::to_string(event.line); }

void load(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(std::string("cannot read ") + path);
  std::string text;
  for (std::size_t number = 1; std::getline(in, text); ++number) {
    if (text.empty()) continue;
    Event event{number, text, {}};
    std::istringstream words(text);
    for (std::string word; words >> word;) event.words.push_back(word);
    events.push_back(std::move(event));
  }
}

const Event* peek() {
  while (next_event < events.size() && events[next_event].words[0] == "#") {
    const std::string& note = events[next_event].text;
    const std::size_t on = note.find(" on ");
    if (on != std::string::npos) class_note = note.substr(on + 4);
    ++next_event;
  }
  return next_event < events.size() ? &events[next_event] : nullptr;
}

const Event& take(const std::string& wanted) {
  const Event* event = peek();
  if (event == nullptr) fail("the recording ends where the library made: " + wanted);
  ++next_event;
  return *event;
}

// ---- handles and IDs ---------------------------------------------------------

// Never dereferenced: the DLL only hands them back. Distinct ranges per kind,
// so a handle passed where an ID belongs shows in the line.
constexpr std::uintptr_t kObjects = 0x100000000000, kMethods = 0x200000000000, kFields = 0x300000000000;
constexpr std::uintptr_t kSpan = 0x100000000000, kStride = 16;

std::string token(const void* handle, std::uintptr_t base, char letter) {
  if (handle == nullptr) return "null";
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  if (value > base && value < base + kSpan && (value - base) % kStride == 0)
    return letter + std::to_string((value - base) / kStride);
  char unknown[40];
  std::snprintf(unknown, sizeof unknown, "%c?%p", letter, handle);
  return unknown;
}

class FakeHandles : public replay::Tokens {
 public:
  std::string object(jobject handle) override { return token(handle, kObjects, 'o'); }
  std::string method(jmethodID id) override { return token(id, kMethods, 'm'); }
  std::string field(jfieldID id) override { return token(id, kFields, 'f'); }
  std::string descriptor(jmethodID id) override {
    auto it = descriptors_.find(method(id));
    if (it == descriptors_.end()) fail("arguments of a call of method " + method(id) + ", whose descriptor is unknown");
    return it->second;
  }
  void learn(jmethodID id, const std::string& descriptor) { descriptors_[method(id)] = descriptor; }

 private:
  std::map<std::string, std::string> descriptors_;
};
FakeHandles tokens;

template <class T>
T decode(const std::string& word, const Event& event) {
  auto bad = [&](const char* kind) -> T { fail(at_line(event) + ": " + kind + " expected, found " + word); };
  if constexpr (std::is_pointer_v<T>) {
    if (word == "null") return nullptr;
    const char letter = std::is_same_v<T, jmethodID> ? 'm' : std::is_same_v<T, jfieldID> ? 'f' : 'o';
    const std::uintptr_t base = letter == 'm' ? kMethods : letter == 'f' ? kFields : kObjects;
    if (word.size() < 2 || word[0] != letter) return bad("a handle or ID");
    return reinterpret_cast<T>(base + std::strtoull(word.c_str() + 1, nullptr, 10) * kStride);
  } else {
    if (word.size() < 2 || word[0] != replay::type_letter<T>()) return bad("a value of another type");
    if constexpr (std::is_same_v<T, jfloat> || std::is_same_v<T, jdouble>) {
      using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
      const Bits bits = static_cast<Bits>(std::strtoull(word.c_str() + 1, nullptr, 16));
      T value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    } else {
      return static_cast<T>(std::strtoll(word.c_str() + 1, nullptr, 10));
    }
  }
}

// ---- calls into the DLL ------------------------------------------------------

JNINativeInterface_ stand_in_table;
JNIEnv_ stand_in_env{&stand_in_table};

jint JNICALL vm_unsupported(JavaVM*);
jint JNICALL attach_unsupported(JavaVM*, void**, void*);
jint JNICALL GetEnv(JavaVM*, void** penv, jint version);
const JNIInvokeInterface_ stand_in_invoke_table = {
    nullptr, nullptr, nullptr, vm_unsupported, attach_unsupported, vm_unsupported, GetEnv, attach_unsupported};
JavaVM_ stand_in_vm{&stand_in_invoke_table};

void expect_exit(const std::string& result) {
  const std::string actual = std::string("exit ") + result + " " + replay::pending_word(pending);
  const Event& recorded = take(actual);
  if (recorded.text != actual)
    fail("the library returned where the recording differs, " + at_line(recorded) + ":\n  recorded: " +
         recorded.text + "\n  library:  " + actual);
}

using NativeCaller = std::string (*)(void* function, jobject self, const Event& entry);

// Calls a native of one shape with the recorded arguments; its result as a word.
template <class R, class... A>
struct NativeCall {
  static std::string call(void* function, jobject self, const Event& entry) {
    if (entry.words.size() != 5 + sizeof...(A)) fail(at_line(entry) + ": wrong number of arguments");
    return invoke(reinterpret_cast<R(JNICALL*)(JNIEnv*, jobject, A...)>(function), self, entry,
                  std::index_sequence_for<A...>{});
  }
  template <std::size_t... I>
  static std::string invoke(R(JNICALL* native)(JNIEnv*, jobject, A...), jobject self, const Event& entry,
                            std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      native(&stand_in_env, self, decode<A>(entry.words[5 + I], entry)...);
      return "-";
    } else {
      const R result = native(&stand_in_env, self, decode<A>(entry.words[5 + I], entry)...);
      return (Line(tokens, "") << result).text().substr(1);
    }
  }
  static NativeCaller make() { return &call; }
};

// enter NUMBER NAME DESCRIPTOR SELF ARGUMENT...
void enter_native(const Event& entry) {
  if (entry.words.size() < 5) fail(at_line(entry) + ": malformed entry");
  const std::size_t number = std::strtoul(entry.words[1].c_str(), nullptr, 10);
  if (number >= natives.size())
    fail(at_line(entry) + " enters native #" + entry.words[1] + ", but the library bound only " +
         std::to_string(natives.size()));
  Native& native = natives[number];
  if (native.name != entry.words[2] || native.descriptor != entry.words[3])
    fail(at_line(entry) + " enters " + entry.words[2] + entry.words[3] + " as native #" + entry.words[1] +
         ", but the library bound " + native.name + native.descriptor + " there");
  const NativeCaller caller = replay::for_shape<NativeCaller, NativeCall>(native.descriptor);
  if (caller == nullptr) fail("no caller for the shape of " + native.name + native.descriptor);
  native.entered = true;
  ++entries_replayed;
  under_way.push_back(native.class_name + " " + native.name + native.descriptor + " (" + at_line(entry) + ")");
  pending = false;
  const std::string result = caller(native.function, decode<jobject>(entry.words[4], entry), entry);
  expect_exit(result);
  under_way.pop_back();
}

void enter_onload(HMODULE dll, const Event& entry) {
  auto onload = reinterpret_cast<jint(JNICALL*)(JavaVM*, void*)>(
      reinterpret_cast<void*>(GetProcAddress(dll, "JNI_OnLoad")));
  if (onload == nullptr) fail("the DLL exports no JNI_OnLoad");
  ++entries_replayed;
  under_way.push_back("JNI_OnLoad (" + at_line(entry) + ")");
  pending = false;
  const jint version = onload(&stand_in_vm, nullptr);
  expect_exit((Line(tokens, "") << version).text().substr(1));
  under_way.pop_back();
}

// ---- the stand-in JNIEnv -------------------------------------------------------

// Checks one call of the library against the recording, replays the calls into
// the library made while the JVM ran it, and gives its answer.
const Event& answer(const std::string& call) {
  const Event& recorded = take(call);
  if (recorded.text != call)
    fail("the library's JNI call #" + std::to_string(calls_replayed + 1) + " differs from " + at_line(recorded) +
         ":\n  recorded: " + recorded.text + "\n  library:  " + call);
  ++calls_replayed;
  for (const Event* next = peek(); next != nullptr && next->words[0] == "enter"; next = peek())
    enter_native(take("a call into the library"));
  const Event& ret = take("the answer to " + call);
  if (ret.words.size() < 3 || ret.words[0] != "ret") fail(at_line(ret) + ": the answer to " + call + " expected");
  pending = ret.words[2] == "pending";
  return ret;
}

template <auto Member>
struct Answered;
template <class R, class... A, R(JNICALL* JNINativeInterface_::*Member)(JNIEnv*, A...)>
struct Answered<Member> {
  static inline const char* name = nullptr;
  static R JNICALL function(JNIEnv*, A... args) {
    Line line(tokens, "call");
    line.word(name);
    ((line << args), ...);
    const Event& ret = answer(line.text());
    if constexpr (!std::is_void_v<R>) {
      const R result = decode<R>(ret.words[1], ret);
      if constexpr (std::is_same_v<R, jmethodID>) tokens.learn(result, line.last_string());
      return result;
    }
  }
};

template <auto Member>
struct AnsweredRegionRead;
template <class Array, class T, void(JNICALL* JNINativeInterface_::*Member)(JNIEnv*, Array, jsize, jsize, T*)>
struct AnsweredRegionRead<Member> {
  static inline const char* name = nullptr;
  static void JNICALL function(JNIEnv*, Array array, jsize start, jsize length, T* buffer) {
    const Event& ret = answer((Line(tokens, "call").word(name) << array << start << length).text());
    if (pending) return;
    if (length < 0 || ret.words.size() != 3 + static_cast<std::size_t>(length))
      fail(at_line(ret) + ": " + std::to_string(length) + " elements expected");
    for (jsize i = 0; i < length; ++i) buffer[i] = decode<T>(ret.words[3 + i], ret);
  }
};

template <std::size_t Slot>
struct Unsupported {
  static void JNICALL function(JNIEnv*) {
    const Event* next = peek();
    fail(std::string("the library called ") + replay::kJniFunctionNames[Slot] +
         ", which the replayer does not answer; the recording has next: " + (next ? next->text : "nothing"));
  }
};

jint JNICALL RegisterNatives(JNIEnv*, jclass clazz, const JNINativeMethod* methods, jint count) {
  const Event& ret = answer((Line(tokens, "call RegisterNatives") << clazz << count << methods).text());
  for (jint i = 0; i < count; ++i)
    natives.push_back({class_note, methods[i].name, methods[i].signature, methods[i].fnPtr});
  return decode<jint>(ret.words[1], ret);
}


// ---- the stand-in JavaVM -------------------------------------------------------

jint JNICALL vm_unsupported(JavaVM*) { fail("the library called a JavaVM function other than GetEnv"); }
jint JNICALL attach_unsupported(JavaVM* vm, void**, void*) { return vm_unsupported(vm); }

jint JNICALL GetEnv(JavaVM*, void** penv, jint version) {
  const Event& ret = answer((Line(tokens, "call GetEnv") << version).text());
  const jint result = decode<jint>(ret.words[1], ret);
  if (result == JNI_OK) *penv = &stand_in_env;
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s native_library.dll recording.txt\n", argv[0]);
    return 2;
  }
  load(argv[2]);
  replay::fill_table<Answered, AnsweredRegionRead, Unsupported>(stand_in_table, RegisterNatives);
  HMODULE dll = LoadLibraryA(argv[1]);
  if (dll == nullptr) fail(std::string("cannot load ") + argv[1] + ", error " + std::to_string(GetLastError()));

  for (const Event* next = peek(); next != nullptr; next = peek()) {
    const Event& entry = take("");
    if (entry.words[0] == "onload") enter_onload(dll, entry);
    else if (entry.words[0] == "enter") enter_native(entry);
    else fail(at_line(entry) + ": a call into the library expected, found: " + entry.text);
  }

  if (natives.empty()) fail("the recording binds no natives: did the recorder stand in for the library?");
  std::string never_entered;
  for (const Native& native : natives)
    if (!native.entered) never_entered += "\n  " + native.class_name + " " + native.name + native.descriptor;
  std::printf("windows replay: %ld JNI calls answered in %ld calls into the DLL; %zu natives bound\n",
              calls_replayed, entries_replayed, natives.size());
  if (!never_entered.empty()) fail("the workload never entered these natives:" + never_entered);
  std::printf("windows replay: the DLL made every recorded call and returned every recorded result\n");
  return 0;
}
