// The registry of the translated classes: one table, indexed by the number
// the Java side registers each class under. Registration
// (TranslatedClass::numbered) reads it.
//
// The library's table is written once, as in_class_numbers(...) of its
// NumberedClass objects, beside the classes (routines/validators.h); a class
// missing, repeated or out of its place there does not compile. The
// runtime's own tests supply a table of theirs.
#pragma once

#include <array>
#include <span>

#include "translated_class.h"

namespace native0 {

// The classes, as a table indexed by class number: listed each once, in
// their numbers from 0, else the build stops here.
template <int... N>
consteval std::array<TranslatedClass*, sizeof...(N)> in_class_numbers(NumberedClass<N>&... classes) {
  int number = 0;
  for (int declared : {N...})
    if (declared != number++) throw "the translated classes are listed each once, in their class numbers";
  return {&classes...};
}

// Indexed by class number; defined beside the classes, not in the runtime.
std::span<TranslatedClass* const> translated_classes();

}  // namespace native0
