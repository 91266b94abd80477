// The registration table's contents: translated_class<0> to <8>, each
// defined in its class's own file.
#include <array>
#include <utility>

#include "runtime/translated_classes.h"

namespace native0 {
namespace {

// HelloWorldClient, DomainValidator's four nested classes, and the four
// validators, as the Java side numbers them.
constexpr int kTranslatedClassCount = 9;

template <int... N>
constexpr std::array<TranslatedClass*, sizeof...(N)> by_number(std::integer_sequence<int, N...>) {
  return {&translated_class<N>...};
}

constexpr auto kTable = by_number(std::make_integer_sequence<int, kTranslatedClassCount>{});

}  // namespace

std::span<TranslatedClass* const> translated_classes() { return kTable; }

}  // namespace native0
