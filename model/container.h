// Containers of nested types: the unit, its classes and records, and its
// routines all hold classes, enumerations, fields, aliases and
// function-pointer types. Classes group their members in visibility sections.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/element.h"
#include "model/linked_dictionary.h"
#include "model/variable.h"

namespace quillon {

class TClassDef;
class TEnumDef;
class TRoutine;
class TVisibilityZone;

enum TClassKind { ckClass, ckRecord, ckObject, ckUnit, ckMethod };

enum TVisibility { DefaultVisibility, StrictPrivate, Private, Protected, Public, Published };

/// "", "strict private", "private", "protected", "public", "published".
std::string visibilityKeyword(TVisibility visibility);

class TPascalContainer : public TPascalElement {
 public:
  TPascalContainer(std::string aName, TClassKind aKind);

  TPascalContainer* addClass(TPascalContainer* el);
  /// The nested class of that exact name.
  bool get(const std::string& Name, TPascalContainer*& aClz) const;

  /// Finds a class by name here or in the run's registry, or creates it here
  /// (and registers it). An empty name gives this container.
  TClassDef* getClassByName(const std::string& clzName, TClassKind kind);
  /// The same for a class nested in `containerclass`.
  TClassDef* getClassByName(const std::string& containerclass, const std::string& clzName,
                            TClassKind kind);

  std::vector<TClassDef*> getClasses() const;
  int getClassCount() const { return FClasses->getEleCount(); }
  std::vector<TEnumDef*> getEnums() const;

  /// Field name -> field type, over this container and the containers around
  /// it; inner declarations hide outer ones.
  TLinkedDictionary<std::string, TCType> getFieldsTypes() const;

  bool isClass() const { return FKind == ckClass; }
  bool isRecord() const { return FKind == ckRecord; }
  bool isUnit() const { return FKind == ckUnit; }
  /// The unit, whose name is empty, is the global class.
  static bool isGlobalClass(const std::string& lclassName);

  void setAliasName(const std::string& aAliasName);

  /// The type section: enumerations, aliases, function-pointer types and the
  /// nested classes. Returns whether a "type" line was written.
  bool printAllTypes(TIndentStringBuilder& sl, const TCompilerDirectiveMap* aCompilerDirectiveMap);
  /// Records first, then forward declarations and the other classes.
  void printAllClassDefs(TIndentStringBuilder& sl,
                         const TCompilerDirectiveMap* aCompilerDirectiveMap);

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

  TVisibilityZone* getDefaultVisibilityZone();
  TVisibilityZone* createVisibilityZone(TVisibility aVisibility);
  void addVisibilityZone(TVisibilityZone* zone);
  const std::vector<TVisibilityZone*>& getVisibilityZones() const { return FVisibilityZoneList; }

  /// The routines of source's name (the list is made when the name is new)
  /// and the first of them equal to source, if any.
  void findRoutine(const TRoutine* source, std::vector<TRoutine*>*& sameNameMethodList,
                   TRoutine*& sameRoutine);
  /// Adds a routine, or merges it into an equal one already here (then it is
  /// freed and the result is null). Routines sharing a name are overloads.
  TRoutine* AddRoutine(std::unique_ptr<TRoutine> dest, TVisibilityZone* aVisibilityZone);
  const std::vector<TRoutine*>& getMethods() const { return FMethods; }
  /// The first routine of that name, compared case-insensitively.
  TRoutine* getMethodByName(const std::string& name) const;

  /// The registered top-level class named by the first parent type.
  TClassDef* getParentClassDef() const;

  /// The interface field that holds aField's object (name_autofree),
  /// printed just before aField.
  TVariable* createAutoFreeField(TVariable* aField);

  void ToPascalDeclaration(TIndentStringBuilder& sl,
                           const std::unordered_set<std::string>& aloneClasses);
  void ToPascalImplementation(TIndentStringBuilder& sl);

  bool isGeneric() const { return !FgenericName.empty(); }

  std::vector<TVisibilityZone*> FVisibilityZoneList;
  TIgnoreCaseLinedMap<std::vector<TRoutine*>> FSameNameMethodMap;
  std::vector<TRoutine*> FMethods;
  std::vector<std::string> FParentTypes;  // base class and interfaces
  bool FIsPacked = false;
  std::string FgenericClass;  // constraint of the generic parameter
  std::string FgenericName;   // the generic parameter; empty for a plain class
  TIgnoreCaseLinedMap<TVariable*> FAssignedStackTypeFields;
  /// The key under which the run's class registry knows this class.
  std::string FRegisteredAs;

 private:
  std::string declarationHeader() const;
};

/// Writes the class prefixes of a method name ("TOuter.TInner.") for the
/// classes from `owner` outwards.
void qualifiedName(const TPascalElement* owner, TIndentStringBuilder& sl);

/// A visibility section of a class. Fields and routines name their section;
/// the section itself holds nothing.
class TVisibilityZone : public TPascalElement {
 public:
  explicit TVisibilityZone(TVisibility aVisibility)
      : TPascalElement("zone:" + visibilityKeyword(aVisibility)), FVisibility(aVisibility) {}

  std::string getVisibilityText() const { return visibilityKeyword(FVisibility); }
  std::vector<TVariable*> getVars() const;
  std::vector<TVariable*> getConsts() const;
  std::vector<TRoutine*> getRoutines() const;

  /// Joins the new owner's section list, then moves.
  void SetOwner(TPascalElement* aOwner) override;
  void ToPascalDeclaration(TIndentStringBuilder& sl,
                           const TCompilerDirectiveMap* aCompilerDirectiveMap);

  TVisibility FVisibility;

 private:
  TClassDef* ownerClass() const;
  std::vector<TVariable*> fields(bool constants) const;
};

/// The run's class registry: class name -> class, exact keys. It refers to
/// classes that the units own; a class leaves it when it is freed.
using TClassDefMap = TLinkedDictionary<std::string, TClassDef*>;
extern TClassDefMap gClassDefMap;

}  // namespace quillon
