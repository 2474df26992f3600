// The class reader: C++ class definitions with their template parameter,
// parents, nested types and visibility sections, and the members of a class
// or struct body, member routines first, then type aliases and fields
// statement by statement.
#pragma once

#include <string>

#include "reader/Orv.Pascal.CReader.h"

namespace quillon {

/// Reads every class definition of `text` into `container` and takes its
/// text out; with `parserInner` the enumerations, structs and classes nested
/// in it are read as its own.
std::string AddClassesAndRemoveCode(TPascalContainer& container, const std::string& text,
                                    const TOnProgress& aOnProgress, bool parserInner,
                                    bool isHeadFile);

/// Reads the member routines of `section` (declarations and inline
/// definitions) into `classDef` in `zone` and, with `readFields`, its type
/// aliases and fields. `result` receives the section without its routines.
void parserClzVisFieldsAndMethods(TPascalContainer& container, const std::string& section,
                                  TClassDef& classDef, std::string& result, bool readFields,
                                  bool isHeadFile, const TOnProgress& aOnProgress,
                                  TVisibilityZone* zone);

}  // namespace quillon
