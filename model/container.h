// Containers of nested types: the unit, its classes and records, and its
// routines all hold classes, enumerations, fields, aliases and
// function-pointer types.
#pragma once

#include <string>

#include "model/element.h"
#include "model/linked_dictionary.h"
#include "model/variable.h"

namespace quillon {

class TClassDef;
class TEnumDef;

enum TClassKind { ckClass, ckRecord, ckObject, ckUnit, ckMethod };

class TPascalContainer : public TPascalElement {
 public:
  TPascalContainer(std::string aName, TClassKind aKind);

  bool isClass() const { return FKind == ckClass; }
  bool isRecord() const { return FKind == ckRecord; }
  bool isUnit() const { return FKind == ckUnit; }

  TPascalElementList<TPascalContainer>* FClasses;
  std::string FFlag;       // a tag of five letters
  std::string FAliasName;  // a second type name (from a C typedef of the struct)
  TFieldsList* FFieldList;
  TTypedefList* FTypedefList;
  TFundefList* FFunDefList;
  TPascalElementList<TEnumDef>* FEnums;
  TClassKind FKind;
};

class TClassDef : public TPascalContainer {
 public:
  TClassDef(TClassKind kind, std::string name);
  ~TClassDef() override;

  /// The key under which the run's class registry knows this class.
  std::string FRegisteredAs;
};

/// The run's class registry: class name -> class, exact keys. It refers to
/// classes that the units own; a class leaves it when it is freed.
using TClassDefMap = TLinkedDictionary<std::string, TClassDef*>;
extern TClassDefMap gClassDefMap;

}  // namespace quillon
