// Questions the statement translator asks about type names: is it a known
// class or record, is it held by value.
#pragma once

#include <string>

#include "model/variable.h"

namespace quillon {

class TClassDef;

/// Looks a type up in the run's class registry; a generic name finds its
/// class by the part before "<".
bool findClassDef(const std::string& typeName, TClassDef*& classDef);

/// A known class (not a record).
bool isClassName(const std::string& typeName);

/// A known class whose objects are held through auto-free references
/// ("auto free" is on).
bool isAutoFreeClass(const std::string& typeName);

/// Whether the type is an object type held by value: not empty, no array,
/// interface or pointer-named type, and no base type. `typeName` receives the
/// escaped type name (empty when the type is ruled out by its name).
bool getObjectTypeName(const TCType& cType, std::string& typeName);

}  // namespace quillon
