// The registration table: the registry of routines/validators.h.
#include "routines/validators.h"

namespace native0 {

std::span<TranslatedClass* const> translated_classes() { return validators::translated::kInClassNumbers; }

}  // namespace native0
