#include "translate/literals.h"

namespace quillon {

// Pass-throughs until the literal and output conversions are built: the
// text stays as it is.

void convertOutputCalls(std::string&) {}

bool convertStringLiterals(std::string&) {
  return true;
}

bool convertCharValue(const std::string&, std::string&) {
  return false;
}

}  // namespace quillon
