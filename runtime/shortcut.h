// A shortcut decides a whole method from the characters of its arguments
// where its outcome is certain to equal the literal body's, and declines
// (nothing) otherwise: the literal body then goes on. Each is written beside
// the body it short-cuts and taken through take_shortcut.
//
// One test switch, the system property native_library.shortcuts=off, read
// once when the library is loaded (load.cpp), runs every body exactly as its
// Java does: with it, shortcuts_on() is false, and each fast path checks it
// at its entry and makes the real call instead. That covers the shortcuts, a
// field read in place of a getter (FieldGetter), native matching of the
// library's own expressions (Matching), the native String and Integer
// methods (FastMethod), the library's own bodies run as C++ calls
// (direct_body) and the TLD tables searched natively. The differential and
// call-order fuzzers run both ways, and the JNI census checks that with it
// every call a literal body makes reaches Java.
#pragma once

#include <atomic>
#include <optional>
#include <utility>

namespace native0 {

namespace detail {
// Written once, from JNI_OnLoad, before any native is bound.
inline constinit std::atomic<bool> shortcuts{true};
}  // namespace detail

// False where the test switch turned every fast path off.
inline bool shortcuts_on() { return detail::shortcuts.load(std::memory_order_relaxed); }

template <class Shortcut, class... A>
auto take_shortcut(Shortcut&& shortcut, A&&... args) -> decltype(shortcut(std::forward<A>(args)...)) {
  if (!shortcuts_on()) return std::nullopt;
  return shortcut(std::forward<A>(args)...);
}

}  // namespace native0
