#include "reader/body_conversion.h"

namespace quillon {

// Routine bodies are not read yet, so there is nothing to convert: the
// routines print with the bodies they were given.
void checkStackTypeFields(TPascalUnit&, const TOnProgress&) {}

void convertMethods(TPascalUnit&, const TOnProgress&) {}

}  // namespace quillon
