// Compiler directives in Pascal brace-dollar form, printed in front of the
// element they belong to.
#pragma once

#include <string>
#include <vector>

#include "model/element.h"

namespace quillon {

/// One directive; its name is the directive text as printed.
class TCompilerDirective : public TPascalElement {
 public:
  using TPascalElement::TPascalElement;
};

/// Directives grouped by the name of the element they belong to; the empty
/// name holds those that belong to no element.
using TCompilerDirectiveMap = TIgnoreCaseLinedMap<std::vector<TCompilerDirective*>>;

/// Writes, one per line, the directives registered under `name`.
void printDirectives(TIndentStringBuilder& sl, const TCompilerDirectiveMap* aCompilerDirectiveMap,
                     const std::string& name);

}  // namespace quillon
