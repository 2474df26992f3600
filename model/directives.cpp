/*
 * Prints the directives stored under an element's name, with the name matched case-insensitively.
 */
#include "model/directives.h"

namespace quillon {

void printDirectives(TIndentStringBuilder& sl, const TCompilerDirectiveMap* aCompilerDirectiveMap,
                     const std::string& name) {
  // A null map prints nothing, and so does a name without directives.
  if (!aCompilerDirectiveMap) return;
  if (const auto* directives = aCompilerDirectiveMap->find(name))
    for (const TCompilerDirective* directive : *directives)
      sl.AppendLine(directive->GetName());
}

}  // namespace quillon
