// A shortcut decides a whole method from the characters of its arguments
// where its outcome is certain to equal the literal body's, and declines
// (nothing) otherwise: the literal body then goes on. Each is written beside
// the body it short-cuts and taken through take_shortcut, so that one test
// switch runs every body without its shortcut: the system property
// native_library.shortcuts=off, read once when the library is loaded (through
// the virtual machine: the library reads no environment of its own). The
// differential fuzzers run both ways.
#pragma once

#include <jni.h>

#include <optional>
#include <string_view>
#include <utility>

namespace native0 {

inline constexpr const char* kShortcutSwitch = "native_library.shortcuts";

// False where the test switch turned the shortcuts off.
bool shortcuts_on();
// Reads the switch; called once, from JNI_OnLoad.
void read_shortcut_switch(JNIEnv* env);

template <class Shortcut, class... A>
auto take_shortcut(Shortcut&& shortcut, A&&... args) -> decltype(shortcut(std::forward<A>(args)...)) {
  if (!shortcuts_on()) return std::nullopt;
  return shortcut(std::forward<A>(args)...);
}

}  // namespace native0
