// Routines (global routines and methods) and function-pointer types.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/container.h"
#include "model/unit_elements.h"
#include "translate/segment_list.h"

namespace quillon {

enum class TRoutineType { rtDelay, function, procedure, constructor, destructor };

/// "" for rtDelay (decided by guessReturnType before printing), else the
/// keyword of the kind.
std::string routineTypeKeyword(TRoutineType type);

class TRoutine : public TPascalContainer {
 public:
  explicit TRoutine(std::string aName) : TPascalContainer(std::move(aName), ckMethod) {}

  /// A routine without owner: AddRoutine attaches it. The three lists move
  /// under the routine (null makes an empty one); aLocalVars replaces the
  /// container's field list. aClassDef is not kept.
  static std::unique_ptr<TRoutine> Create(
      TClassDef* aClassDef, const std::string& aName, TRoutineType aRoutineType,
      const std::string& aReturnType, const std::string& aCallType,
      std::unique_ptr<TParamList> aParameters, std::unique_ptr<TFieldsList> aLocalVars,
      std::unique_ptr<TLabelList> aLabelVars, int aOrder, bool aExport = false,
      bool aOverride = false, bool aReintroduce = false, bool aInline = false, bool aStatic = false,
      bool aVirtual = false, bool aAbstract = false, bool aOperator = false,
      const std::string& aComment = "", const std::string& aDeclareComment = "");

  /// rtDelay becomes a procedure for no return type or void, else a function.
  static TRoutineType guessReturnType(TRoutineType RoutineType, const std::string& ReturnType);
  /// Stores the calling convention without a leading "__".
  void setCallType(const std::string& aCallType);

  /// Same name (ignoring case) and parameter types (ignoring case, by
  /// position); parameter names and return types do not count.
  bool Equals(const TRoutine* other) const;
  /// Takes over what a later definition of this routine carries: its
  /// parameter names, locals, local types, labels, body and comments.
  void merge(TRoutine& source);

  bool isConstructor() const { return RoutineType == TRoutineType::constructor; }
  bool isDestructor() const { return RoutineType == TRoutineType::destructor; }
  bool isFunction() const { return RoutineType == TRoutineType::function; }
  TClassDef* getClassDef() const;
  /// The next auto-free holder for a local (name_autofree1, 2, ...).
  std::string incFreeField(const std::string& localName);

  /// The declaration in a visibility section; the line is left open.
  void ToDeclarationPascal(TIndentStringBuilder& sl);
  /// Header, local declarations and body; nothing without a body or when
  /// abstract.
  void ToImplementationPascal(TIndentStringBuilder& sl);

  int FOrder = 0;
  std::string FCallType;
  TRoutineType RoutineType = TRoutineType::rtDelay;
  std::string ReturnType;
  TParamList* FParameters = nullptr;
  TLabelList* FLabelVars = nullptr;
  std::vector<std::string> FcodeLines;  // the C body, one statement or line each
  TSegmentList FcodeSegments;           // the same statements with their tags (blank, comment,
                                        // record value); empty for routines made by hand
  TMethodImplCode* FimplCode = nullptr;
  std::string supperConstructor;
  bool Export = false;
  bool Override = false;
  bool Reintroduce = false;
  bool Overload = false;
  bool Inline = false;
  bool Static = false;
  bool Virtual = false;
  bool Abstract = false;
  bool isOperator = false;
  bool isFriend = false;
  std::string Comment;
  std::string DeclareComment;
  TVisibility Visibility = DefaultVisibility;
  TVisibilityZone* visibilityZone = nullptr;
  TCType ReturnCType;
  std::vector<std::string> FAutoFreeNames;

 private:
  bool ownedByUnit() const;
  void writeParameters(TIndentStringBuilder& sl);
};

/// A function-pointer type: its name is the type name, its type the return
/// type.
class TFunctionDef : public TVariable {
 public:
  using TVariable::TVariable;

  bool Equals(const std::string& aReturnType, const TParamList* aParameters) const;

  TParamList* Parameters = nullptr;
  TRoutineType RoutineType = TRoutineType::rtDelay;
};

/// Whether two parameter lists have the same types, position by position.
bool sameParameterTypes(const TParamList* a, const TParamList* b);

}  // namespace quillon
