// The translated classes, by class number. Each class's own file defines
// translated_class<N> for its number; the build links every number from 0
// to kTranslatedClassCount - 1 exactly once (a missing number is an
// undefined symbol, a repeated one a multiple definition).
#pragma once

#include <span>

#include "translated_class.h"

namespace native0 {

inline constexpr int kTranslatedClassCount = 9;

template <int N>
extern TranslatedClass translated_class;

// Indexed by class number; defined beside the classes, not in the runtime.
std::span<TranslatedClass* const> translated_classes();

}  // namespace native0
