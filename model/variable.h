// Variables and their lists: globals, constants, fields, parameters, locals,
// type aliases and function-pointer types, with the parsed C type of each and
// the one printer of every declaration list.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/directives.h"
#include "model/element.h"

namespace quillon {

class TVariable;
class TVariableList;
class TVisibilityZone;

/// Passing mode of a parameter; the reader also marks constants with `in`.
enum class TDir { none, in, const_, out, inout };
/// Section kind of a variable list.
enum TVariableType { emtpy, vtConst, vtVar };
/// Where a variable was declared.
enum TVariablePalce { vpGlobal, vpFunDef, vpField, vpParam, vpLocalVar };

/// "", "const", "const", "(*_out_*)out", "(*_var_*)var".
std::string dirKeyword(TDir dir);
/// "", "const", "var".
std::string variableTypeKeyword(TVariableType kind);

/// A C type text taken apart: its pointer marks and the type name left.
struct TCType {
  bool isBeforePointer = false;  // ended in one "*" or "&"
  bool isDoubVoid = false;       // a pointer to a pointer to void
  bool isVoid = false;           // a pointer to void
  bool isVariant = false;        // no type text at all
  bool isDoubPointer = false;    // ended in "**"
  std::string typeName;          // the type text without its pointer marks
  std::string typeNameLower;
  std::string orgType;     // the type text as passed, trimmed
  std::string singleType;  // the element type without "*" and "&"
  std::string FLag;        // a tag of three letters
  TVariable* variable = nullptr;
  bool FisLocalVar = false;

  /// Parses `wholeType`, which comes back without its trailing pointer marks
  /// ("Pointer" for void*, empty for void** and for no type).
  static TCType Create(std::string& wholeType, const std::string& aSingleType);

  bool isNowPointer() const { return isBeforePointer || isDoubPointer; }
  /// A pointer type by its name, such as PChar or LPSTR.
  bool isOrgPointer() const;
  bool isArray() const;
  bool isBoolean() const;
  bool isChar() const;
  bool isInterface() const;
  bool isString() const { return typeNameLower == "string"; }
  bool isWideString() const { return typeNameLower == "widestring"; }
  bool isParam() const;
  bool isField() const;
};

/// A set of type names looked up case-insensitively.
class TTypeNameSet {
 public:
  TTypeNameSet(std::initializer_list<std::vector<std::string>> parts);
  bool contains(const std::string& name) const;

 private:
  std::unordered_set<std::string> FLowerNames;
};

extern const TTypeNameSet CharTypeNames;
extern const TTypeNameSet NumberTypeNames;
extern const TTypeNameSet BaseTypeNames;
extern const TTypeNameSet CastFunctionNames;

/// Makes a bare variable of some variable class with the given name.
using TVariableClass = std::unique_ptr<TVariable> (*)(const std::string& aName);

template <class V>
std::unique_ptr<TVariable> variableClassOf(const std::string& aName) {
  return std::make_unique<V>(aName);
}

class TVariable : public TPascalElement {
 public:
  using TPascalElement::TPascalElement;

  /// Creates a variable in aOwner, or updates the entry of the same name
  /// there (its type, value and C text). Gives null for a blank name and for
  /// the types "return", "class" and "struct".
  static TVariable* DoCreate(TVariableList* aOwner, const std::string& cCode,
                             const std::string& aName, bool aIsConst, const std::string& aType,
                             TDir aDir, bool aIsStatic, const std::string& aValue,
                             TVariableClass VariableClass = nullptr,
                             const std::string& singleType = "", bool isArray = false,
                             bool is2dArray = false);

  /// Creates a variable of VariableClass (TVariable when null) owned by and
  /// listed in aOwner.
  static TVariable* Create(TVariableList* aOwner, const std::string& aName, bool aIsConst,
                           const std::string& aType, TDir aDir, bool aIsStatic,
                           const std::string& aValue, const std::string& singleType = "",
                           const std::string& parentClass = "", bool isArray = false,
                           bool is2dArray = false, TVariableClass VariableClass = nullptr);

  /// (Re)sets type and value; the value is turned into Pascal text.
  void setValue(const std::string& aValue, const std::string& aType);

  /// name:Type = value{ comment }
  std::string ToPascal() override;

  TDir FDir = TDir::none;
  std::string FType;
  bool FIsStatic = false;
  std::string FComment;
  std::string FValue;
  TVariablePalce FPlace = vpGlobal;
  std::string FparentClass;  // for a static member defined outside its class
  bool FIsConst = false;
  bool FHasFunValue = false;  // the value calls a function
  TVisibilityZone* Zone = nullptr;
  TCType FCtype;
  std::string FsingleType;  // element type of an array or pointer
  bool FisArray = false;
  bool Fis2dArray = false;

 private:
  void copyParentFieldType();
};

/// The Pascal text of a variable's initial value, given as C text: the line
/// converter translates "= value" with the variable as its current variable.
std::string convertVariableValue(TVariable& variable, const std::string& value);

class TVariableList : public TPascalElementList<TVariable> {
 public:
  explicit TVariableList(std::string aName = "", TVariableType aVariableType = emtpy)
      : TPascalElementList(std::move(aName)), FVariableType(aVariableType) {}

  using TPascalElement::ToPascal;
  /// Prints the list through printVariables, without directives.
  void ToPascal(TIndentStringBuilder& sl, bool Indent, bool printVarType, bool printDir);

  TVariableType FVariableType;

 protected:
  bool hiddenWhenEmpty() const override { return true; }
};

/// Parameters of a routine or of a function-pointer type.
class TParamList : public TVariableList {
 public:
  explicit TParamList(std::string aName = "") : TVariableList(std::move(aName), emtpy) {}

  using TVariableList::ToPascal;
  void ToPascal(TIndentStringBuilder& sl, bool Indent);
};

/// Fields, globals or locals.
class TFieldsList : public TVariableList {
 public:
  using TVariableList::TVariableList;

  /// Whether every field's element type is a base type (worked out once).
  bool isBaseTypes();

  bool FGenedisBaseTypes = false;
  bool FIsBaseTypes = false;
};

/// Type aliases: name = aliased type.
class TTypedefList : public TVariableList {
 public:
  using TVariableList::TVariableList;

  using TVariableList::ToPascal;
  void ToPascal(TIndentStringBuilder& sl);
};

/// Function-pointer types (TFunctionDef elements).
class TFundefList : public TVariableList {
 public:
  using TVariableList::TVariableList;

  using TVariableList::ToPascal;
  void ToPascal(TIndentStringBuilder& sl);
};

/// Goto labels of a routine body, as variables named by the labels.
class TLabelList : public TVariableList {
 public:
  using TVariableList::TVariableList;

  using TVariableList::ToPascal;
  void ToPascal(TIndentStringBuilder& sl);
};

/// Prints a declaration list into `sl`; returns whether anything was printed.
bool printVariables(TIndentStringBuilder& sl, const std::vector<TVariable*>& vars,
                    const TCompilerDirectiveMap* aCompilerDirectiveMap, bool endWithSemicolon,
                    bool printDir, bool printVarType, bool Indent, TVariableType sectionKind);

/// The field or constant list of a visibility section, closed by ";".
void printZoneVariables(TIndentStringBuilder& sl, const std::vector<TVariable*>& vars,
                        TVariableType sectionKind);

}  // namespace quillon
