// The class reader: the members of a class or struct body, member routines
// first, then type aliases and fields statement by statement.
#pragma once

#include <string>

#include "reader/Orv.Pascal.CReader.h"

namespace quillon {

/// Reads the member routines of `section` (declarations and inline
/// definitions) into `classDef` in `zone` and, with `readFields`, its type
/// aliases and fields. `result` receives the section without its routines.
void parserClzVisFieldsAndMethods(TPascalContainer& container, const std::string& section,
                                  TClassDef& classDef, std::string& result, bool readFields,
                                  bool isHeadFile, const TOnProgress& aOnProgress,
                                  TVisibilityZone* zone);

}  // namespace quillon
