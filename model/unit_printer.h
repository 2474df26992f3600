// The root of the code model: one Pascal unit (or program) and its printer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/container.h"
#include "model/directives.h"
#include "model/routine.h"
#include "model/unit_elements.h"

namespace quillon {

class TPascalUnit : public TClassDef {
 public:
  TPascalUnit();

  const std::string& getUnitName() const { return FunitName; }
  /// The unit's class names in order, joined by ";".
  std::string getClassNames() const;
  /// The namespaces joined by ".".
  std::string getNamespaces() const;
  /// Registers a directive (owned by the unit) under the element it belongs
  /// to; the empty name for none.
  void addCompilerDirective(TCompilerDirective* aCompilerDirective, const std::string& aOwner);
  const TCompilerDirectiveMap* directives() const { return FCompilerDirectiveMap.get(); }

  /// The printed unit, or program when it defines main. unitNameMap gives
  /// the names to print in the uses clauses.
  std::string ToPascal(const TIgnoreCaseLinedMap<std::string>* unitNameMap);
  using TPascalElement::ToPascal;

  std::string FunitName;
  std::vector<std::string> Fnamespaces;
  std::unique_ptr<TCompilerDirectiveMap> FCompilerDirectiveMap;
  TUsesList* usesListIntf;
  TUsesList* usesListImpl;
  std::vector<TArrayDef1D*> GlobalArrays1D;
  std::vector<TArrayDef2D*> GlobalArrays2D;
  TVariableList* ImplementationVars;
  TCode* Initialization;
  TCode* Finalization;
  std::vector<std::string> Defines;  // macro names; not printed

 private:
  void deriveUnitName();
  std::vector<TVariable*> globals(bool constants) const;
  template <class TArrayDef>
  void printArrays(TIndentStringBuilder& sl, const std::vector<TArrayDef*>& arrays);
  void printExports(TIndentStringBuilder& sl);
  void printInitialization(TIndentStringBuilder& sl, bool isProgram);
};

}  // namespace quillon
