/*
 * Prints a whole translated unit, or a program when a routine named "main" exists, as Pascal text.
 * The constructor creates the uses lists, the initialization and finalization blocks and the
 * implementation variables as children, so they exist before anything is added. ToPascal writes
 * the header with a derived name, then the interface part from uses, types, globals, arrays,
 * visibility zones, directives and exports, then the implementation, the initialization and
 * finalization sections and "end.". A program drops the interface and implementation keywords and
 * ends with a block running Main.
 */
#include "model/unit_printer.h"

#include "translate/text_case.h"

namespace quillon {

TPascalUnit::TPascalUnit() : TClassDef(ckUnit, "") {
  usesListIntf = createChild<TUsesList>(*this, "usesListIntf:");
  usesListImpl = createChild<TUsesList>(*this, "usesListImpl:");
  Initialization = createChild<TCode>("Initialization");
  Finalization = createChild<TCode>("Finalization");
  ImplementationVars = createChild<TVariableList>("Impl vars", vtVar);
}

std::string TPascalUnit::getClassNames() const {
  std::vector<std::string> names;
  for (const TClassDef* cls : getClasses())
    names.push_back(cls->GetName());
  return joinTexts(names, ";");
}

std::string TPascalUnit::getNamespaces() const {
  // Namespace parts joined with "."; e.g. {"A","B"} gives "A.B".
  return joinTexts(Fnamespaces, ".");
}

void TPascalUnit::addCompilerDirective(TCompilerDirective* aCompilerDirective,
                                       const std::string& aOwner) {
  // The map is created on first use; each owner name collects its directives in call order.
  if (!FCompilerDirectiveMap) FCompilerDirectiveMap = std::make_unique<TCompilerDirectiveMap>();
  if (!FCompilerDirectiveMap->ContainsKey(aOwner)) FCompilerDirectiveMap->Add(aOwner, {});
  FCompilerDirectiveMap->find(aOwner)->push_back(aCompilerDirective);
}

// "tmp", or the first named class without its leading capital Ts.
void TPascalUnit::deriveUnitName() {
  if (!FunitName.empty()) return;
  FunitName = "tmp";
  for (const TClassDef* cls : getClasses()) {
    const std::string& name = cls->GetName();
    if (name.empty()) continue;
    // Leading capital Ts are removed, e.g. "TList" gives "List".
    const size_t firstOther = name.find_first_not_of('T');
    // A name of capital Ts only leaves nothing: the unit stays "tmp".
    if (firstOther != std::string::npos) FunitName = name.substr(firstOther);
    // Only the first class with a name is considered.
    break;
  }
}

std::vector<TVariable*> TPascalUnit::globals(bool constants) const {
  std::vector<TVariable*> result;
  // Fields with a parent class, such as static members defined outside their class, are not
  // globals and are not declared here.
  for (TVariable* v : FFieldList->getElements())
    if (v->FIsConst == constants && v->FparentClass.empty()) result.push_back(v);
  return result;
}

template <class TArrayDef>
void TPascalUnit::printArrays(TIndentStringBuilder& sl, const std::vector<TArrayDef*>& arrays) {
  // One "const" header for all arrays; each array is preceded by its directives, and Renderinfo
  // records the span of its text.
  if (arrays.empty()) return;
  sl.AppendLine("    const");
  for (TArrayDef* array : arrays) {
    printDirectives(sl, directives(), array->GetName());
    array->Renderinfo.Position = sl.Length() + 1;
    sl.AppendLine("    " + array->ToPascal());
    array->Renderinfo.Length = sl.Length() - array->Renderinfo.Position;
  }
}

void TPascalUnit::printExports(TIndentStringBuilder& sl) {
  std::vector<TRoutine*> exported;
  for (TRoutine* routine : getMethods())
    if (routine->Export) exported.push_back(routine);
  if (exported.empty()) return;
  sl.IncIndent();
  sl.AppendLine("exports");
  sl.IncIndent();
  for (size_t i = 0; i < exported.size(); ++i)
    sl.AppendLine(exported[i]->GetName() + (i + 1 < exported.size() ? "," : ";"));
  // Drops both indent levels added above.
  sl.clearIndent();
}

void TPascalUnit::printInitialization(TIndentStringBuilder& sl, bool isProgram) {
  // Values that call functions, and static members defined outside their
  // class, are assigned when the unit starts.
  std::vector<TVariable*> initAssignments;
  for (TVariable* v : FFieldList->getElements())
    if (!v->FIsConst && !v->FValue.empty() && (v->FHasFunValue || !v->FparentClass.empty()))
      initAssignments.push_back(v);
  // For a program the Initialization and Finalization blocks are not written, but the assignments
  // still get an initialization section.
  const bool writeInitialization =
      !initAssignments.empty() || (!isProgram && Initialization->LineCount() > 0);
  const bool writeFinalization = !isProgram && Finalization->LineCount() > 0;

  sl.clearIndent();
  if (writeInitialization) {
    sl.AppendLine("initialization");
    for (TVariable* v : initAssignments) {
      sl.IncIndent();
      sl.IncIndent();
      sl.AppendLine(escapeIdentifier(v->GetName()) + " := " + v->FValue + ";");
      sl.DecIndent();
      sl.DecIndent();
    }
    if (Initialization->LineCount() > 0) sl.AppendLine(Initialization->ToPascal());
    sl.AppendLine("");
  }
  if (writeFinalization) {
    sl.AppendLine("finalization");
    sl.AppendLine(Finalization->ToPascal());
    sl.AppendLine("");
  }
}

std::string TPascalUnit::ToPascal(const TIgnoreCaseLinedMap<std::string>* unitNameMap) {
  TIndentStringBuilder sl(0);
  // Must precede the header line, which uses FunitName.
  deriveUnitName();
  const bool isProgram = getMethodByName("main") != nullptr;

  sl.AppendLine((isProgram ? "program " : "unit ") + FunitName + ";");
  sl.AppendLine("");
  if (!isProgram) {
    sl.AppendLine("interface");
    sl.AppendLine("");
  }
  usesListIntf->ToPascal(sl, unitNameMap);
  printAllTypes(sl, directives());
  printVariables(sl, globals(false), directives(), true, false, true, true, vtVar);
  printVariables(sl, globals(true), directives(), true, false, true, true, vtConst);
  printArrays(sl, GlobalArrays1D);
  printArrays(sl, GlobalArrays2D);
  for (TVisibilityZone* zone : getVisibilityZones())
    zone->ToPascalDeclaration(sl, directives());
  sl.clearIndent();
  sl.AppendLine();
  printDirectives(sl, directives(), "");
  printExports(sl);

  if (!isProgram) {
    sl.AppendLine("implementation");
    sl.AppendLine("");
  }
  usesListImpl->ToPascal(sl, unitNameMap);
  ToPascalImplementation(sl);
  sl.AppendLine("");
  printInitialization(sl, isProgram);
  // A program ends with a main block that runs Main and writes the message of any exception.
  if (isProgram)
    for (const char* line : {"begin", "  try", "    Main;", "  except", "    on e:Exception do",
                             "      WriteLn(e.Message);", "  end;"})
      sl.AppendLine(line);
  sl.AppendLine("end.");
  return sl.ToString();
}

}  // namespace quillon
