// Test-only program: replays a recording of the library's JNI conversation
// (recorder.cpp, in a JVM on Linux) against a build of the library that no
// JVM here can load: the Windows DLL under Wine, the musl library under
// musl's own loader.
//
//   replay native_library.dll|libnative_library.so recording.txt
//
// It hands the library a stand-in JavaVM and JNIEnv whose every function checks
// the call against the next recorded one and answers as the JVM did; it calls
// JNI_OnLoad and then each recorded native, through the function the library gave
// RegisterNatives, and checks what each returns. It stops with exit code 1 at
// the first call that differs in function, order or arguments, and when a
// native the library registered was never entered.
#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif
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

// ---- the library, as the system's own loader loads it ------------------------

#ifdef _WIN32
using Library = HMODULE;
Library open_library(const char* path) { return LoadLibraryA(path); }
std::string why_not_opened() { return "error " + std::to_string(GetLastError()); }
void* exported(Library library, const char* name) { return reinterpret_cast<void*>(GetProcAddress(library, name)); }
void close_library(Library library) { FreeLibrary(library); }
[[noreturn]] void end_process_now() {
  TerminateProcess(GetCurrentProcess(), 1);
  std::abort();
}
#else
using Library = void*;
Library open_library(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
std::string why_not_opened() {
  const char* error = dlerror();
  return error != nullptr ? error : "no reason given";
}
void* exported(Library library, const char* name) { return dlsym(library, name); }
// musl's dlclose unloads nothing: its destructors then run at exit, where a
// JNI call they make fails the replay all the same.
void close_library(Library library) { dlclose(library); }
[[noreturn]] void end_process_now() { _exit(1); }
#endif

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
std::vector<std::string> under_way;  // calls into the library, for messages
long calls_replayed = 0;
long entries_replayed = 0;
bool pending = false;  // an exception is pending, as the last answer said

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "replay FAILED: %s\n", message.c_str());
  for (auto it = under_way.rbegin(); it != under_way.rend(); ++it) std::fprintf(stderr, "  inside %s\n", it->c_str());
  std::fflush(nullptr);
  // Nothing of the library may run any more, its destructors included.
  end_process_now();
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

// Never dereferenced: the library only hands them back. Distinct ranges per kind,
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

// ---- calls into the library ----------------------------------------------------

JNINativeInterface_ stand_in_table;
JNIEnv_ stand_in_env{&stand_in_table};

jint JNICALL vm_unsupported(JavaVM*);
jint JNICALL attach_unsupported(JavaVM*, void**, void*);
jint JNICALL GetEnv(JavaVM*, void** penv, jint version);
const JNIInvokeInterface_ stand_in_invoke_table = {
    nullptr, nullptr, nullptr, vm_unsupported, attach_unsupported, vm_unsupported, GetEnv, attach_unsupported};
JavaVM_ stand_in_vm{&stand_in_invoke_table};

// A line as a message shows it: long ones (buffer contents) cut short.
std::string shown(const std::string& line) {
  constexpr std::size_t kShown = 300;
  if (line.size() <= kShown) return line;
  return line.substr(0, kShown) + " ... (" + std::to_string(line.size() - kShown) + " more characters)";
}

// The recorded line and the library's, and the first word where they part.
std::string difference(const std::string& recorded, const std::string& actual) {
  std::istringstream recorded_words(recorded), actual_words(actual);
  std::string r, a;
  std::size_t position = 0;
  std::string where;
  while (true) {
    const bool more_recorded = static_cast<bool>(recorded_words >> r);
    const bool more_actual = static_cast<bool>(actual_words >> a);
    if (!more_recorded && !more_actual) break;
    if (!more_recorded || !more_actual || r != a) {
      where = "\n  first difference at word " + std::to_string(position + 1) + ": recorded " +
              (more_recorded ? shown(r) : "nothing more") + ", library " + (more_actual ? shown(a) : "nothing more");
      break;
    }
    ++position;
  }
  return "\n  recorded: " + shown(recorded) + "\n  library:  " + shown(actual) + where;
}

void expect_exit(const std::string& result) {
  const std::string actual = std::string("exit ") + result + " " + replay::pending_word(pending);
  const Event& recorded = take(actual);
  if (recorded.text != actual)
    fail("the library returned where the recording differs, " + at_line(recorded) + ":" +
         difference(recorded.text, actual));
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

void enter_onload(Library library, const Event& entry) {
  auto onload = reinterpret_cast<jint(JNICALL*)(JavaVM*, void*)>(exported(library, "JNI_OnLoad"));
  if (onload == nullptr) fail("the library exports no JNI_OnLoad");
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
         ":" + difference(recorded.text, call));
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
  static R JNICALL function(JNIEnv* env, A... args) { return call_as(name, env, args...); }
  // Also the ... form of the call, under its own name.
  static R call_as(const char* as_name, JNIEnv*, A... args) {
    Line line(tokens, "call");
    line.word(as_name);
    ((line << args), ...);
    const Event& ret = answer(line.text());
    if constexpr (!std::is_void_v<R>) {
      const R result = decode<R>(ret.words[1], ret);
      if constexpr (std::is_same_v<R, jmethodID>) {
        std::vector<char> descriptor;
        if (result != nullptr && (ret.words.size() != 4 || !replay::unquote(ret.words[3], "", 'x', descriptor)))
          fail(at_line(ret) + ": a method ID answered without its descriptor");
        tokens.learn(result, std::string(descriptor.begin(), descriptor.end()));
      }
      return result;
    }
  }
};

// ---- memory by value -----------------------------------------------------------

// What a recorded buffer holds, as bytes, from the words of an answer; count
// as the recorder counted it (see replay::Buffers::Buffer).
struct Contents {
  std::vector<unsigned char> bytes;
  jsize count = 0;
};

Contents read_contents(char kind, const Event& event, std::size_t first) {
  Contents read;
  const std::vector<std::string>& words = event.words;
  if (kind == replay::kUtf8Text || kind == replay::kUtf16Text) {
    if (words.size() != first + 1) fail(at_line(event) + ": one quoted text expected at word " + std::to_string(first + 1));
    if (kind == replay::kUtf8Text) {
      std::vector<char> text;
      if (!replay::unquote(words[first], "", 'x', text)) fail(at_line(event) + ": a \"text\" expected, found " + words[first]);
      read.count = static_cast<jsize>(text.size());
      text.push_back('\0');
      read.bytes.assign(text.begin(), text.end());
    } else {
      std::vector<jchar> units;
      if (!replay::unquote(words[first], "u", 'u', units))
        fail(at_line(event) + ": a u\"text\" expected, found " + words[first]);
      read.count = static_cast<jsize>(units.size());
      units.push_back(0);
      read.bytes.resize(units.size() * sizeof(jchar));
      std::memcpy(read.bytes.data(), units.data(), read.bytes.size());
    }
    return read;
  }
  const bool primitive = replay::visit_primitive(kind, [&](auto type) {
    for (std::size_t i = first; i < words.size(); ++i) {
      const auto value = decode<decltype(type)>(words[i], event);
      const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
      read.bytes.insert(read.bytes.end(), bytes, bytes + sizeof value);
    }
  });
  if (!primitive) fail(at_line(event) + ": contents of an unknown kind " + kind);
  read.count = static_cast<jsize>(words.size() - first);
  return read;
}

// The buffers handed to the library, by number; replay::Buffers knows them by address.
replay::Buffers buffers;
std::map<long, std::vector<unsigned char>> buffer_memory;

// Hands the library a buffer with the recorded contents of an answer:
//   ret bN ok|pending ISCOPY [TYPE] CONTENTS (contents from word first)
void* hand_buffer(const Event& ret, char kind, jboolean* is_copy, std::size_t first, bool critical) {
  if (ret.words[1] == "null") return nullptr;
  if (ret.words.size() < first) fail(at_line(ret) + ": a buffer's answer without its contents");
  Contents contents = read_contents(kind, ret, first);
  // An empty array's buffer needs an address of its own too.
  if (contents.bytes.empty()) contents.bytes.push_back(0);
  void* data = contents.bytes.data();
  const replay::Buffers::Buffer& buffer = buffers.add(data, kind, contents.count, critical);
  buffer_memory[buffer.number] = std::move(contents.bytes);
  if (replay::Buffers::token(buffer.number) != ret.words[1])
    fail(at_line(ret) + " hands out buffer " + ret.words[1] + " where the replay counts " +
         replay::Buffers::token(buffer.number));
  if (is_copy != nullptr && ret.words[3] != "-") *is_copy = decode<jboolean>(ret.words[3], ret);
  return data;
}

void take_buffer_back(const void* data) {
  if (const replay::Buffers::Buffer* buffer = buffers.find(data)) {
    buffer_memory.erase(buffer->number);
    buffers.remove(data);
  }
}

template <auto Member>
struct AnsweredRegionRead;
template <class Owner, class T, void(JNICALL* JNINativeInterface_::*Member)(JNIEnv*, Owner, jsize, jsize, T*)>
struct AnsweredRegionRead<Member> {
  static inline const char* name = nullptr;
  static void JNICALL function(JNIEnv*, Owner owner, jsize start, jsize length, T* buffer) {
    const Event& ret = answer((Line(tokens, "call").word(name) << owner << start << length).text());
    if (pending) return;
    constexpr char kind = replay::contents_kind<Owner, T>();
    const Contents contents = read_contents(kind, ret, 3);
    // UTF-8 may take more bytes than characters; the JVM ends it with a NUL.
    if (kind != replay::kUtf8Text && contents.count != length)
      fail(at_line(ret) + ": " + std::to_string(length) + " elements expected, the recording has " +
           std::to_string(contents.count));
    const std::size_t size = kind == replay::kUtf8Text ? contents.bytes.size() : length * sizeof(T);
    std::memcpy(buffer, contents.bytes.data(), size);
  }
};

template <auto Member>
struct AnsweredHanding;
template <class Owner, class T, T*(JNICALL* JNINativeInterface_::*Member)(JNIEnv*, Owner, jboolean*)>
struct AnsweredHanding<Member> {
  static inline const char* name = nullptr;
  static T* JNICALL function(JNIEnv*, Owner owner, jboolean* is_copy) {
    const Event& ret = answer((Line(tokens, "call").word(name) << owner).word(replay::out_word(is_copy)).text());
    return static_cast<T*>(
        hand_buffer(ret, replay::contents_kind<Owner, T>(), is_copy, 4, replay::allowed_in_critical<Member>()));
  }
};

// ret bN ok ISCOPY [T CONTENTS: the array's type tells how to read them.
void* JNICALL GetPrimitiveArrayCritical(JNIEnv*, jarray array, jboolean* is_copy) {
  const Event& ret =
      answer((Line(tokens, "call GetPrimitiveArrayCritical") << array).word(replay::out_word(is_copy)).text());
  if (ret.words[1] == "null") return nullptr;
  if (ret.words.size() < 5 || ret.words[4].size() != 2 || ret.words[4][0] != '[')
    fail(at_line(ret) + ": the array's type expected at word 5");
  return hand_buffer(ret, ret.words[4][1], is_copy, 5, true);
}

template <auto Member>
struct AnsweredTaking;
template <class Owner, class T, class... Mode,
          void(JNICALL* JNINativeInterface_::*Member)(JNIEnv*, Owner, T*, Mode...)>
struct AnsweredTaking<Member> {
  static inline const char* name = nullptr;
  static void JNICALL function(JNIEnv*, Owner owner, T* data, Mode... mode) {
    answer(replay::release_line(tokens, buffers, name, owner, data, mode...).text());
    if (((mode != JNI_COMMIT) && ...)) take_buffer_back(data);
  }
};

jstring JNICALL NewString(JNIEnv*, const jchar* units, jsize length) {
  Line call(tokens, "call NewString");
  const Event& ret = answer((call.contents(replay::kUtf16Text, units, length) << length).text());
  return decode<jstring>(ret.words[1], ret);
}

jclass JNICALL DefineClass(JNIEnv*, const char* name, jobject loader, const jbyte* bytes, jsize length) {
  Line call(tokens, "call DefineClass");
  call << name << loader;
  const Event& ret = answer((call.contents('B', bytes, length) << length).text());
  return decode<jclass>(ret.words[1], ret);
}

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

jint JNICALL GetJavaVM(JNIEnv*, JavaVM** vm) {
  const Event& ret = answer(Line(tokens, "call GetJavaVM").word(replay::out_word(vm)).text());
  const jint result = decode<jint>(ret.words[1], ret);
  if (result == JNI_OK) *vm = &stand_in_vm;
  return result;
}

jint JNICALL GetEnv(JavaVM*, void** penv, jint version) {
  const Event& ret = answer((Line(tokens, "call GetEnv") << version).text());
  const jint result = decode<jint>(ret.words[1], ret);
  if (result == JNI_OK) *penv = &stand_in_env;
  return result;
}

// Once the library's destructors have run, nothing of the recording is left.
void finish_at_exit() {
  if (const Event* left = peek())
    fail(at_line(*left) + ": the recording goes on after the library was unloaded: " + left->text);
  std::printf("replay: the library made every recorded call and returned every recorded result\n");
  std::fflush(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s LIBRARY RECORDING\n", argv[0]);
    return 2;
  }
  load(argv[2]);
  replay::fill_table<Answered, AnsweredRegionRead, AnsweredHanding, AnsweredTaking, Unsupported>(stand_in_table);
  stand_in_table.RegisterNatives = RegisterNatives;
  stand_in_table.GetPrimitiveArrayCritical = GetPrimitiveArrayCritical;
  stand_in_table.NewString = NewString;
  stand_in_table.DefineClass = DefineClass;
  stand_in_table.GetJavaVM = GetJavaVM;
  // Registered before the library registers its destructors: it runs after them.
  std::atexit(finish_at_exit);
  Library library = open_library(argv[1]);
  if (library == nullptr) fail(std::string("cannot load ") + argv[1] + ": " + why_not_opened());

  // Calls outside any entry are the library's at unload, replayed below.
  for (const Event* next = peek(); next != nullptr && next->words[0] != "call"; next = peek()) {
    const Event& entry = take("");
    if (entry.words[0] == "onload") enter_onload(library, entry);
    else if (entry.words[0] == "enter") enter_native(entry);
    else fail(at_line(entry) + ": a call into the library expected, found: " + entry.text);
  }

  if (natives.empty()) fail("the recording binds no natives: did the recorder stand in for the library?");
  std::string never_entered;
  for (const Native& native : natives)
    if (!native.entered) never_entered += "\n  " + native.class_name + " " + native.name + native.descriptor;
  std::printf("replay: %ld JNI calls answered in %ld calls into the library; %zu natives bound\n",
              calls_replayed, entries_replayed, natives.size());
  if (!never_entered.empty()) fail("the workload never entered these natives:" + never_entered);
  // The library's static destructors ran at the JVM's process exit; the
  // replayed copy's run as it is unloaded, or at this process's exit where
  // unloading leaves it in place (musl), before finish_at_exit.
  under_way.push_back("the library's unloading");
  close_library(library);
  return 0;
}
