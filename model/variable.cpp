/*
 * Parses C type text into a TCType, creates or updates TVariable entries in their lists, and
 * prints the declaration lists as Pascal. DoCreate looks a name up in its owner list and either
 * resets that entry's type and value or has Create build a new one. setValue parses the type,
 * converts the value through the line converter, and then settles the passing direction from the
 * pointer marks and whether a value is present. printVariables is the shared printer: it writes
 * the section keyword, then each variable with its directives, direction keyword and type, joining
 * neighbours into "a, b : T" groups.
 */
#include "model/variable.h"

#include "model/container.h"
#include "translate/conditions.h"
#include "translate/line_converter.h"
#include "translate/regex.h"
#include "translate/text_case.h"

namespace quillon {

// Both `in` and `const_` print as "const". `out` and `inout` carry a marker comment before the
// keyword; the return after the switch covers values outside the enum.
std::string dirKeyword(TDir dir) {
  switch (dir) {
    case TDir::none:
      return "";
    case TDir::in:
      return "const";
    case TDir::const_:
      return "const";
    case TDir::out:
      return "(*_out_*)out";
    case TDir::inout:
      return "(*_var_*)var";
  }
  return "";
}

std::string variableTypeKeyword(TVariableType kind) {
  switch (kind) {
    case emtpy:
      return "";
    case vtConst:
      return "const";
    case vtVar:
      return "var";
  }
  return "";
}

// --- TCType -------------------------------------------------------------------

namespace {

// Cuts every trailing character that appears in marks: "INT**" with "*" gives "INT". Text made
// only of marks, or empty text, gives "".
std::string withoutTrailing(const std::string& text, const char* marks) {
  size_t end = text.find_last_not_of(marks);
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

bool startsWithAny(const std::string& text, std::initializer_list<const char*> prefixes) {
  for (const char* prefix : prefixes)
    if (text.starts_with(prefix)) return true;
  return false;
}

}  // namespace

// wholeType is in/out and comes back stripped. Traces: "int**" gives isDoubPointer and "int";
// "void*" gives isVoid and "Pointer"; "Integer*" gives isBeforePointer and "Integer". FLag is
// random on every call, so two parses of the same text differ in it.
TCType TCType::Create(std::string& wholeType, const std::string& aSingleType) {
  TCType result;
  result.FLag = randomLowerLetters(3);
  result.singleType = aSingleType;
  std::erase(result.singleType, '*');
  std::erase(result.singleType, '&');
  result.orgType = trimText(wholeType);
  std::string upper = upperCase(result.orgType);
  // Only trailing marks count: blanks in front of them stay, so "void *" is
  // no pointer to void and keeps the type name "void ".
  if (upper.empty()) {
    wholeType.clear();
    result.isVariant = true;
  } else if (upper.ends_with("**")) {
    result.isDoubPointer = true;
    if (withoutTrailing(upper, "*") == "VOID") {
      wholeType.clear();
      result.isDoubVoid = true;
    } else {
      wholeType = withoutTrailing(trimRight(wholeType), "*");
    }
  } else if (upper.ends_with('*') || upper.ends_with('&')) {
    result.isBeforePointer = true;
    if (withoutTrailing(upper, "*&") == "VOID") {
      wholeType = "Pointer";
      result.isVoid = true;
    } else {
      wholeType = withoutTrailing(trimRight(wholeType), "*&");
    }
  }
  result.typeName = wholeType;
  result.typeNameLower = lowerCase(wholeType);
  return result;
}

// Judged only by the prefix of the lowercased name, not by any pointer marks.
bool TCType::isOrgPointer() const {
  return startsWithAny(typeNameLower, {"p", "lp"});
}

bool TCType::isArray() const {
  return startsWithAny(typeNameLower, {"tarray<", "array["});
}

bool TCType::isBoolean() const {
  // Any name ending in "bool", such as "wordbool", counts as well.
  return typeNameLower == "bool" || typeNameLower == "boolean" || typeNameLower.ends_with("bool");
}

bool TCType::isChar() const {
  return typeNameLower.find("char") != std::string::npos;
}

bool TCType::isInterface() const {
  return typeNameLower.starts_with('i');
}

bool TCType::isParam() const {
  return variable && variable->FPlace == vpParam;
}

bool TCType::isField() const {
  return variable && variable->FPlace == vpField;
}

// --- type names ---------------------------------------------------------------

TTypeNameSet::TTypeNameSet(std::initializer_list<std::vector<std::string>> parts) {
  // Names are stored lowercased, and contains lowercases its argument, so lookups ignore case.
  for (const auto& part : parts)
    for (const std::string& name : part)
      FLowerNames.insert(lowerCase(name));
}

bool TTypeNameSet::contains(const std::string& name) const {
  return FLowerNames.count(lowerCase(name)) > 0;
}

namespace {

const std::vector<std::string> kCharTypes = {"AnsiChar", "Char"};
const std::vector<std::string> kNumberTypes = {
    "Byte",     "Int8",   "Int16",    "Int32",     "Int64",   "UInt8",    "UInt16",
    "UInt32",   "UInt64", "Single",   "Float32",   "Float64", "Extended", "Integer",
    "ShortInt", "Float",  "Cardinal", "NativeInt", "long",    "HWND",
};
const std::vector<std::string> kOtherBaseTypes = {"WideString", "BOOL",       "String",
                                                  "Boolean",    "AnsiString", ""};

}  // namespace

const TTypeNameSet CharTypeNames = {kCharTypes};
const TTypeNameSet NumberTypeNames = {kNumberTypes};
const TTypeNameSet BaseTypeNames = {kCharTypes, kNumberTypes, kOtherBaseTypes};
const TTypeNameSet CastFunctionNames = {{"Char", "ord"}};

// --- TVariable ----------------------------------------------------------------

TVariable* TVariable::DoCreate(TVariableList* aOwner, const std::string& cCode,
                               const std::string& aName, bool aIsConst, const std::string& aType,
                               TDir aDir, bool aIsStatic, const std::string& aValue,
                               TVariableClass VariableClass, const std::string& singleType,
                               bool isArray, bool is2dArray) {
  // The class part is the text before the first dot: "TFoo.count" gives "TFoo". It is taken from
  // the untrimmed name.
  const size_t dot = aName.find('.');
  const std::string parentClass = dot == std::string::npos ? "" : aName.substr(0, dot);
  // A statement or a type declaration met in declaration position.
  if (aType == "return" || aType == "class" || aType == "struct") return nullptr;
  const std::string name = trimText(aName);
  if (name.empty()) return nullptr;

  TVariable* variable = nullptr;
  // An existing entry keeps its constness, direction, staticness and class; only its type and
  // value are reset. The C text then goes to FDeclC when there is no value, and to FImplC
  // otherwise.
  if (aOwner->get(name, variable)) {
    variable->setValue(aValue, aType);
  } else {
    variable = Create(aOwner, name, aIsConst, aType, aDir, aIsStatic, aValue, singleType,
                      parentClass, isArray, is2dArray, VariableClass);
  }
  (trimText(aValue).empty() ? variable->FDeclC : variable->FImplC) = cCode;
  return variable;
}

TVariable* TVariable::Create(TVariableList* aOwner, const std::string& aName, bool aIsConst,
                             const std::string& aType, TDir aDir, bool aIsStatic,
                             const std::string& aValue, const std::string& singleType,
                             const std::string& parentClass, bool isArray, bool is2dArray,
                             TVariableClass VariableClass) {
  // The list takes ownership through addChild and lists the variable through add at the end of
  // this function.
  TVariable* v =
      aOwner->addChild(VariableClass ? VariableClass(aName) : std::make_unique<TVariable>(aName));
  v->FisArray = isArray;
  v->Fis2dArray = is2dArray;
  v->FparentClass = parentClass;
  v->FDir = aDir;
  v->FIsStatic = aIsStatic;
  v->FIsConst = aIsConst;
  // This must be set before setValue, because TCType::Create reads FsingleType.
  v->FsingleType = singleType.empty() ? aType : singleType;
  v->setValue(aValue, aType);
  // The reader marks constants with `in`; such a constant of a plain number
  // type prints untyped.
  static const std::unordered_set<std::string> untypedConstantTypes = {
      "integer", "double", "float", "single", "byte", "int64", "cardinal"};
  // FType is compared as setValue left it, so only lowercase type text matches. For example,
  // "integer" with value "5" and direction `in` prints as "x = 5".
  if (!v->FValue.empty() && v->FDir == TDir::in && untypedConstantTypes.count(v->FType))
    v->FType.clear();
  aOwner->add(v);
  return v;
}

void TVariable::setValue(const std::string& aValue, const std::string& aType) {
  std::string value = trimText(aValue);
  std::string type = aType;
  // The type is parsed before the value is converted, so the converter sees this variable's new
  // type. The constant flag is then dropped when the value calls a function.
  FCtype = TCType::Create(type, FsingleType);
  FType = type;

  if (!value.empty()) {
    value = convertVariableValue(*this, value);
    FHasFunValue = isFuncValue(value);
    FIsConst = FIsConst && !FHasFunValue;
  }
  FValue = value;

  // byNameOnly means a pointer type known only by its name, such as PChar with no marks. Either
  // such a type or an initial value cancels `out` and `inout`.
  const bool byNameOnly = FCtype.isOrgPointer() && !FCtype.isNowPointer();
  if ((!FValue.empty() || byNameOnly) && (FDir == TDir::out || FDir == TDir::inout))
    FDir = TDir::none;
  if (FType == "PChar" && FDir == TDir::in) FDir = TDir::none;
  // Without a value, a "**" type becomes `out`. So does a single-mark pointer to a base type, for
  // example "Integer*", whose FType is "Integer".
  if (FDir == TDir::none && FValue.empty()) {
    if (FCtype.isDoubPointer)
      FDir = TDir::out;
    else if (FCtype.isBeforePointer && !FCtype.isOrgPointer() && BaseTypeNames.contains(FType))
      FDir = TDir::out;
  }
  // A constant needs a value to print as one.
  if (FIsConst && FValue.empty()) FIsConst = false;
  copyParentFieldType();
  // FCtype is replaced on every call, so its back pointer has to be set again last.
  FCtype.variable = this;
}

// A static member defined outside its class gives its type to the member
// declared in the class.
void TVariable::copyParentFieldType() {
  // For FparentClass "TFoo<T>" and FName "TFoo<T>.count", the class "TFoo" is looked up and its
  // field "count" gets this type.
  if (FparentClass.empty()) return;
  TClassDef* parent = gClassDefMap.GetItem(FparentClass.substr(0, FparentClass.find('<')));
  if (!parent || FName.size() <= FparentClass.size()) return;
  TVariable* field = nullptr;
  if (parent->FFieldList->get(FName.substr(FparentClass.size() + 1), field)) field->FType = FType;
}

std::string TVariable::ToPascal() {
  std::string text = escapeIdentifier(FName);
  if (!FType.empty()) text.append(":").append(escapeIdentifier(FType));
  // The comment braces follow the value with no blank between them.
  if (!FValue.empty()) text += " = " + FValue;
  if (!FComment.empty()) text += "{ " + FComment + " }";
  return text;
}

// Prefixing "= " makes the converter treat the value as an assignment right side. A leading ":="
// in the converted line is then removed, leaving only the value.
std::string convertVariableValue(TVariable& variable, const std::string& value) {
  std::string line = "= " + value;
  convertLine(nullptr, line, "", nullptr, nullptr, 0, nullptr, &variable);
  return trimText(engineReplace(line, R"(^\s*:=)", ""));
}

// --- lists --------------------------------------------------------------------

void TVariableList::ToPascal(TIndentStringBuilder& sl, bool Indent, bool printVarType,
                             bool printDir) {
  printVariables(sl, getElements(), nullptr, false, printDir, printVarType, Indent, FVariableType);
}

void TParamList::ToPascal(TIndentStringBuilder& sl, bool Indent) {
  printVariables(sl, getElements(), nullptr, false, true, false, Indent, FVariableType);
}

// The answer is worked out on the first call only; fields added later are not seen. An empty list
// gives true.
bool TFieldsList::isBaseTypes() {
  if (!FGenedisBaseTypes) {
    FIsBaseTypes = true;
    for (const TVariable* field : getElements())
      FIsBaseTypes = FIsBaseTypes && BaseTypeNames.contains(field->FsingleType);
    FGenedisBaseTypes = true;
  }
  return FIsBaseTypes;
}

void TTypedefList::ToPascal(TIndentStringBuilder& sl) {
  for (const TVariable* alias : getElements())
    sl.AppendLine(escapeIdentifier(alias->GetName()) + " = " + alias->FType + ";");
}

void TLabelList::ToPascal(TIndentStringBuilder& sl) {
  // The indent is cleared before and after, so "label" starts at column zero. The names are
  // separated by commas, and the last one ends with ";".
  sl.clearIndent();
  sl.AppendLine("label");
  sl.IncIndent();
  const std::vector<TVariable*> labels = getElements();
  for (size_t i = 0; i < labels.size(); ++i)
    sl.AppendLine(escapeIdentifier(labels[i]->GetName()) + (i + 1 < labels.size() ? "," : ";"));
  sl.clearIndent();
}

// --- printing -----------------------------------------------------------------

namespace {

// A static field of a class or record (not of the unit) that is no constant.
bool isClassVariable(const TVariable* v) {
  // Statics of a unit's own field list print as plain variables rather than as "class var".
  if (!v->FIsStatic || v->FIsConst) return false;
  auto* list = dynamic_cast<const TFieldsList*>(v->Owner());
  if (!list) return false;
  auto* container = dynamic_cast<const TPascalContainer*>(list->Owner());
  return !(container && container->isUnit());
}

bool hasPrintableValue(const TVariable* v) {
  return !v->FValue.empty() && !v->FHasFunValue;
}

}  // namespace

bool printVariables(TIndentStringBuilder& sl, const std::vector<TVariable*>& vars,
                    const TCompilerDirectiveMap* aCompilerDirectiveMap, bool endWithSemicolon,
                    bool printDir, bool printVarType, bool Indent, TVariableType sectionKind) {
  if (vars.empty()) return false;
  if (Indent)
    sl.AppendLine();
  else
    sl.appendText("");
  const std::string keyword = variableTypeKeyword(sectionKind);
  // With printVarType, the keyword stands alone; otherwise a blank follows it so names can come on
  // the same line.
  sl.Append(printVarType ? keyword : keyword + " ");
  if (Indent) sl.IncIndent();

  // A direction keyword is written only when the direction or the type differs from the previous
  // variable's, so a joined group shares one keyword.
  TDir previousDir = TDir::none;
  std::string previousType;
  for (size_t i = 0; i < vars.size(); ++i) {
    TVariable* e = vars[i];
    TVariable* next = i + 1 < vars.size() ? vars[i + 1] : nullptr;
    printDirectives(sl, aCompilerDirectiveMap, e->GetName());
    const bool classVar = isClassVariable(e);
    if (classVar) {
      sl.AppendLine();
      sl.Append("class var");
    }
    const std::string t = escapeIdentifier(e->FType);
    if (printDir && !classVar && !(e->FDir == previousDir && t == previousType)) {
      if (Indent)
        sl.AppendLine(dirKeyword(e->FDir));
      else
        sl.Append(dirKeyword(e->FDir) + " ");
    }
    if (Indent) sl.AppendLine();
    sl.Append(escapeIdentifier(e->GetName()));

    // For example, two value-less `out` Integer parameters print as "out a, b : Integer". A value,
    // a class var, or a change of direction or type ends the group.
    const bool joined = next && !isClassVariable(next) && !classVar && e->FDir == next->FDir &&
                        t == escapeIdentifier(next->FType) && e->FValue.empty() &&
                        next->FValue.empty();
    if (joined) {
      sl.Append(", ");
    } else {
      if (!t.empty()) {
        sl.Append(" : ");
        sl.Append(t);
      } else if (!hasPrintableValue(e)) {
        // An untyped pointer to a pointer has lost its type text; Pointer
        // keeps the declaration valid.
        if (e->FCtype.isVariant)
          sl.Append(": Variant");
        else if (e->FCtype.isDoubVoid)
          sl.Append(": Pointer");
      }
      // Values that call a function are left out of the declaration.
      if (hasPrintableValue(e)) sl.Append(" = " + e->FValue);
      if (!e->FComment.empty()) sl.Append(" { " + e->FComment + " } ");
      // The separator is written only between entries; a closing ";" comes from endWithSemicolon
      // or from the caller.
      if (next) sl.Append("; ");
    }
    previousDir = e->FDir;
    previousType = t;
  }
  if (endWithSemicolon && !sl.endsWith(";")) sl.appendText(";");
  if (Indent) sl.DecIndent();
  return true;
}

void printZoneVariables(TIndentStringBuilder& sl, const std::vector<TVariable*>& vars,
                        TVariableType sectionKind) {
  // The keyword stands alone unless the section kind is emtpy. printVariables leaves the last
  // entry open, so the ";" here closes it.
  if (printVariables(sl, vars, nullptr, false, false, sectionKind != emtpy, true, sectionKind))
    sl.appendText(";");
}

}  // namespace quillon
