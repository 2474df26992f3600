/*
 * Models a Pascal routine or method built from C input and prints its declaration and
 * implementation. Create builds an ownerless routine, settles an undecided kind from the return
 * type and adopts the parameter, local and label lists as children, so they are never null
 * afterwards. Equals pairs a declaration with its definition by name and parameter types, and
 * merge then moves the definition's parameter names, lists, body and comments into the
 * declaration. Both print methods and TFundefList share routineTypeKeyword for the routine
 * keyword.
 */
#include "model/routine.h"

#include "model/unit_printer.h"
#include "translate/text_case.h"

namespace quillon {

std::string routineTypeKeyword(TRoutineType type) {
  switch (type) {
    case TRoutineType::rtDelay:
      return "";
    case TRoutineType::function:
      return "function";
    case TRoutineType::procedure:
      return "procedure";
    case TRoutineType::constructor:
      return "constructor";
    case TRoutineType::destructor:
      return "destructor";
  }
  return "";
}

// Both lists must be non-null. Types are compared by position and without case, names are ignored:
// (a: integer) matches (b: Integer), and two empty lists match.
bool sameParameterTypes(const TParamList* a, const TParamList* b) {
  const std::vector<TVariable*> left = a->getElements(), right = b->getElements();
  if (left.size() != right.size()) return false;
  for (size_t i = 0; i < left.size(); ++i)
    if (upperCase(left[i]->FType) != upperCase(right[i]->FType)) return false;
  return true;
}

// --- TRoutine -------------------------------------------------------------------

std::unique_ptr<TRoutine> TRoutine::Create(
    TClassDef*, const std::string& aName, TRoutineType aRoutineType, const std::string& aReturnType,
    const std::string& aCallType, std::unique_ptr<TParamList> aParameters,
    std::unique_ptr<TFieldsList> aLocalVars, std::unique_ptr<TLabelList> aLabelVars, int aOrder,
    bool aExport, bool aOverride, bool aReintroduce, bool aInline, bool aStatic, bool aVirtual,
    bool aAbstract, bool aOperator, const std::string& aComment,
    const std::string& aDeclareComment) {
  auto routine = std::make_unique<TRoutine>(aName);
  TRoutine& r = *routine;
  std::string returnType = aReturnType;
  r.ReturnCType = TCType::Create(returnType, aReturnType);
  r.ReturnType = returnType;
  // Must follow the assignment of ReturnType: rtDelay with "void" or "" becomes a procedure, with
  // "Integer" a function.
  r.RoutineType = guessReturnType(aRoutineType, r.ReturnType);
  r.setCallType(aCallType);

  // Missing lists become empty ones because writeParameters, Equals and ToImplementationPascal
  // dereference FParameters, FFieldList and FLabelVars without checks.
  if (!aParameters) aParameters = std::make_unique<TParamList>("params:" + aName);
  if (!aLocalVars) aLocalVars = std::make_unique<TFieldsList>("LocalVars", vtVar);
  if (!aLabelVars) aLabelVars = std::make_unique<TLabelList>("label:");
  r.FParameters = r.adopt(std::move(aParameters));
  r.FFieldList->detach();  // the locals take the place of the own field list
  r.FFieldList = r.adopt(std::move(aLocalVars));
  r.FLabelVars = r.adopt(std::move(aLabelVars));

  r.FOrder = aOrder;
  r.Export = aExport;
  r.Override = aOverride;
  r.Reintroduce = aReintroduce;
  r.Inline = aInline;
  r.Static = aStatic;
  // An abstract routine is always virtual, so its declaration carries both "virtual;" and
  // "abstract;" unless it also overrides.
  r.Virtual = aVirtual || aAbstract;
  r.Abstract = aAbstract;
  r.isOperator = aOperator;
  r.Comment = aComment;
  r.DeclareComment = aDeclareComment;
  return routine;
}

TRoutineType TRoutine::guessReturnType(TRoutineType RoutineType, const std::string& ReturnType) {
  if (RoutineType != TRoutineType::rtDelay) return RoutineType;
  return ReturnType.empty() || lowerCase(ReturnType) == "void" ? TRoutineType::procedure
                                                               : TRoutineType::function;
}

void TRoutine::setCallType(const std::string& aCallType) {
  FCallType = aCallType.starts_with("__") ? aCallType.substr(2) : aCallType;
}

bool TRoutine::Equals(const TRoutine* other) const {
  if (!other) return false;
  if (other == this) return true;
  return upperCase(FName) == upperCase(other->FName) &&
         sameParameterTypes(FParameters, other->FParameters);
}

void TRoutine::merge(TRoutine& source) {
  // Sourceinfo, Comment, FImplC and supperConstructor are always taken from source, even when
  // empty; DeclareComment and Visibility only when this routine has none of its own.
  Sourceinfo = source.Sourceinfo;
  // The definition's parameter names are the ones its body uses; the list is
  // re-keyed so that they are found by name.
  const std::vector<TVariable*> own = FParameters->getElements();
  const std::vector<TVariable*> theirs = source.FParameters->getElements();
  // Only the common length is renamed; parameters beyond the shorter list keep their names.
  for (size_t i = 0; i < own.size() && i < theirs.size(); ++i)
    own[i]->FName = theirs[i]->GetName();
  FParameters->rebuildKeys();

  auto takeList = [this](auto*& mine, auto*& theirs) {
    theirs->SetOwner(this);
    mine = theirs;
    theirs = nullptr;
  };
  takeList(FFieldList, source.FFieldList);
  takeList(FTypedefList, source.FTypedefList);
  takeList(FLabelVars, source.FLabelVars);
  takeList(FClasses, source.FClasses);
  takeList(FEnums, source.FEnums);

  // The auto-free names move with the body, so incFreeField numbering continues from the
  // definition's count.
  FcodeLines = std::move(source.FcodeLines);
  FcodeSegments = std::move(source.FcodeSegments);
  FAutoFreeNames = std::move(source.FAutoFreeNames);
  if (source.FimplCode) {
    FimplCode = createChild<TMethodImplCode>("implCode:" + FName, source.FimplCode->lines());
    source.FimplCode->setLines({});
  }
  // An order below -1 counts as unset and is taken from the source; any other own order is kept.
  if (FOrder < -1) FOrder = source.FOrder;
  Comment = source.Comment;
  if (DeclareComment.empty()) DeclareComment = source.DeclareComment;
  if (Visibility == DefaultVisibility) Visibility = source.Visibility;
  FImplC = source.FImplC;
  supperConstructor = source.supperConstructor;
}

TClassDef* TRoutine::getClassDef() const {
  // TPascalUnit derives from TClassDef, so a routine owned by a unit returns that unit here; other
  // owners give null.
  return dynamic_cast<TClassDef*>(Owner());
}

std::string TRoutine::incFreeField(const std::string& localName) {
  // The counter is shared by all locals: a first call for "list" gives "list_autofree1", a
  // following call for "obj" gives "obj_autofree2".
  std::string holder = localName + "_autofree" + std::to_string(FAutoFreeNames.size() + 1);
  FAutoFreeNames.push_back(holder);
  return holder;
}

bool TRoutine::ownedByUnit() const {
  auto* owner = dynamic_cast<const TPascalContainer*>(Owner());
  return owner && owner->isUnit();
}

void TRoutine::writeParameters(TIndentStringBuilder& sl) {
  // An empty list prints no parentheses, giving "procedure Foo;" rather than "procedure Foo();".
  if (FParameters->getEleCount() == 0) return;
  sl.appendText("(");
  FParameters->ToPascal(sl, false);
  sl.appendText(")");
}

void TRoutine::ToDeclarationPascal(TIndentStringBuilder& sl) {
  sl.IncIndent();
  sl.AppendLine();
  if (!DeclareComment.empty()) {
    std::string comment;
    commentOutLines(DeclareComment, "", comment);
    sl.AppendLine(comment);
  }
  // A static routine at unit level is printed as a plain routine, without "class " or "static;".
  const bool classMember = Static && !ownedByUnit();
  if (classMember) sl.Append("class ");
  sl.Append(routineTypeKeyword(RoutineType));
  sl.appendText(" ");
  sl.Append(escapeIdentifier(FName));
  writeParameters(sl);
  if (isFunction()) sl.Append(":" + ReturnType);
  sl.appendText(";");

  // Modifiers are written in this order; "virtual;" is left out when overriding, and the calling
  // convention gets a leading space, e.g. " stdcall;".
  const struct {
    bool applies;
    std::string text;
  } modifiers[] = {
      {Overload, "overload;"},
      {Override, "override;"},
      {Reintroduce, "reintroduce;"},
      {Inline, "inline;"},
      {classMember, "static;"},
      {Virtual && !Override, "virtual;"},
      {!FCallType.empty(), " " + FCallType + ";"},
      {Abstract, "abstract;"},
      {Export, "export;"},
  };
  for (const auto& modifier : modifiers)
    if (modifier.applies) sl.Append(modifier.text);
  sl.DecIndent();
}

void TRoutine::ToImplementationPascal(TIndentStringBuilder& sl) {
  if (!FimplCode || Abstract) return;
  printImplCCode(sl);
  if (Static && !ownedByUnit()) sl.Append("class ");
  sl.Append(routineTypeKeyword(RoutineType));
  sl.appendText(" ");
  qualifiedName(Owner(), sl);
  sl.Append(escapeIdentifier(FName));
  writeParameters(sl);
  if (isFunction()) sl.Append(":" + ReturnType);
  sl.appendText(";");
  printAllTypes(sl, nullptr);

  if (!FAutoFreeNames.empty()) {
    sl.AppendLine("var");
    for (const std::string& name : FAutoFreeNames)
      sl.AppendLine("  " + name + " : IInterface;");
  }
  if (FFieldList->getEleCount() > 0) {
    printVariables(sl, FFieldList->getElements(), nullptr, true, false, false, true,
                   FFieldList->FVariableType);
    sl.AppendLine();
  }
  if (FLabelVars->getEleCount() > 0) FLabelVars->ToPascal(sl);
  sl.AppendLine("begin");
  // Renderinfo records where the body lands: with 100 characters already written, Position becomes
  // 101, and if the body brings the length to 140, Length is 39.
  FimplCode->Renderinfo.Position = sl.Length() + 1;
  sl.AppendLine(FimplCode->ToPascal());
  FimplCode->Renderinfo.Length = sl.Length() - FimplCode->Renderinfo.Position;
  sl.AppendLine("end;");
}

// --- function-pointer types -------------------------------------------------------

bool TFunctionDef::Equals(const std::string& aReturnType, const TParamList* aParameters) const {
  // Unlike parameter types, the return type is compared with case; a null list on either side
  // never matches, even when both are null.
  return aReturnType == FType && Parameters && aParameters &&
         sameParameterTypes(Parameters, aParameters);
}

void TFundefList::ToPascal(TIndentStringBuilder& sl) {
  for (TVariable* el : getElements()) {
    auto* fd = dynamic_cast<TFunctionDef*>(el);
    if (!fd) continue;
    sl.AppendLine(escapeIdentifier(fd->GetName()) + "  = " + routineTypeKeyword(fd->RoutineType) +
                  "(");
    if (fd->Parameters) fd->Parameters->ToPascal(sl, false);
    const bool isFunction = fd->RoutineType == TRoutineType::function;
    std::string closing = ")";
    if (isFunction) closing += ":" + fd->FType;
    sl.AppendLine(closing + ";");
  }
}

}  // namespace quillon
