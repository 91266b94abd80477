// A shortcut decides a whole method from the characters of its arguments
// where its outcome is certain to equal the literal body's, and declines
// (nothing) otherwise: the literal body then goes on. Each is written beside
// the body it short-cuts and taken through take_shortcut, so that one test
// switch runs every body without its shortcut: NATIVE_LIBRARY_SHORTCUTS=off
// in the environment, read once when the library is loaded. The differential
// fuzzers run both ways.
#pragma once

#include <optional>
#include <utility>

namespace native0 {

// False where the test switch turned the shortcuts off.
bool shortcuts_on();

template <class Shortcut, class... A>
auto take_shortcut(Shortcut&& shortcut, A&&... args) -> decltype(shortcut(std::forward<A>(args)...)) {
  if (!shortcuts_on()) return std::nullopt;
  return shortcut(std::forward<A>(args)...);
}

}  // namespace native0
