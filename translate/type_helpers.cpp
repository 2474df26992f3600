/*
 * Answers type questions from the class map. A generic name is looked up by the part before its
 * first '<', and an entry counts only when it is non-null. getObjectTypeName rejects empty names,
 * arrays, interfaces and isOrgPointer types, then escapes the name and refuses base type names.
 */
#include "translate/type_helpers.h"

#include "model/container.h"

namespace quillon {

bool findClassDef(const std::string& typeName, TClassDef*& classDef) {
  return gClassDefMap.TryGetValue(typeName.substr(0, typeName.find('<')), classDef) && classDef;
}

bool isClassName(const std::string& typeName) {
  TClassDef* classDef = nullptr;
  return findClassDef(typeName, classDef) && classDef->isClass();
}

bool isAutoFreeClass(const std::string& typeName) {
  return gAutoFree && isClassName(typeName);
}

bool getObjectTypeName(const TCType& cType, std::string& typeName) {
  typeName.clear();
  if (cType.typeName.empty() || cType.isArray() || cType.isInterface() || cType.isOrgPointer())
    return false;
  typeName = escapeIdentifier(cType.typeName);
  return !BaseTypeNames.contains(typeName);
}

}  // namespace quillon
