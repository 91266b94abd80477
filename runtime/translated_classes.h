// The registry of the translated classes: one table, indexed by the number
// the Java side registers each class under. Registration and the lookup by
// name (TranslatedClass::numbered, ::named) both read it.
//
// Each class's own file defines Numbered<N>::translated_class for its
// number, where its literals and natives table attach to it; the routines
// gather the numbers into the table, and the link fails unless each is
// defined exactly once (a missing number is an undefined symbol, a repeated
// one a multiple definition). The runtime's own tests supply a table of
// theirs.
#pragma once

#include <span>

#include "translated_class.h"

namespace native0 {

// A static member of a class template, not a variable template: the table's
// file must declare each number's specialisation before it takes its
// address, and only a static member's can be declared without defining it.
template <int N>
struct Numbered {
  static TranslatedClass translated_class;
};

// Indexed by class number; defined beside the classes, not in the runtime.
std::span<TranslatedClass* const> translated_classes();

}  // namespace native0
