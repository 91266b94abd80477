// The registration table's contents: Numbered<0> to <8>::translated_class,
// each defined in its class's own file.
#include <array>
#include <utility>

#include "runtime/translated_classes.h"

namespace native0 {

// Defined in each class's own file; declared here before the table takes
// their addresses. One line a number: a declaration of a specialisation
// cannot be expanded from a pack.
template <> TranslatedClass Numbered<0>::translated_class;
template <> TranslatedClass Numbered<1>::translated_class;
template <> TranslatedClass Numbered<2>::translated_class;
template <> TranslatedClass Numbered<3>::translated_class;
template <> TranslatedClass Numbered<4>::translated_class;
template <> TranslatedClass Numbered<5>::translated_class;
template <> TranslatedClass Numbered<6>::translated_class;
template <> TranslatedClass Numbered<7>::translated_class;
template <> TranslatedClass Numbered<8>::translated_class;

namespace {

// HelloWorldClient, DomainValidator's four nested classes, and the four
// validators, as the Java side numbers them.
constexpr int kTranslatedClassCount = 9;

template <int... N>
constexpr std::array<TranslatedClass*, sizeof...(N)> by_number(std::integer_sequence<int, N...>) {
  return {&Numbered<N>::translated_class...};
}

constexpr auto kTable = by_number(std::make_integer_sequence<int, kTranslatedClassCount>{});

}  // namespace

std::span<TranslatedClass* const> translated_classes() { return kTable; }

}  // namespace native0
