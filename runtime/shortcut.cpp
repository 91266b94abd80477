#include "shortcut.h"

#include <cstdlib>
#include <cstring>

namespace native0 {
namespace {

bool switched_off() {
  const char* value = std::getenv("NATIVE_LIBRARY_SHORTCUTS");
  return value != nullptr && std::strcmp(value, "off") == 0;
}

// Read when the library is loaded, so that every call of one JVM agrees.
const bool kShortcutsOn = !switched_off();

}  // namespace

bool shortcuts_on() { return kShortcutsOn; }

}  // namespace native0
