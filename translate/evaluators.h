// The statement evaluators: the walks of the line converter that look at the
// routine's variables and types before they decide what Pascal to write.
//
// Each evaluator is a function of the call state of one convertLine call and
// of the walk piece it is handed; the line converter runs it as the callback
// of a walk over the statement.
#pragma once

#include <string>
#include <vector>

#include "translate/conditions.h"
#include "translate/utils.h"

namespace quillon {

class TClassDef;
class TRoutine;
class TVariable;

/// What one convertLine call knows about the statement it converts.
struct TLineState {
  TVariable* aVariable = nullptr;         // the variable whose initial value is converted
  std::string PointerReg;                 // a cast to a P-type, read by checkPointerCaret
  TRoutine* aRouter = nullptr;            // the routine that owns the statement
  const std::string* codeText = nullptr;  // the routine's whole C body
  TSegmentList* codeLines = nullptr;      // the statements of the body
  int idx = 0;                            // this statement's index in codeLines
  TVarTypes* vars = nullptr;              // parameters, fields and the locals so far

  /// The type known for `name`, or null (also without vars).
  const TCType* findVar(const std::string& name) const;
};

/// One piece of a walk, as the walk hands it to its callback.
struct TWalkPiece {
  const std::string& text;  // the whole text walked
  size_t startPos;
  size_t& endPos;       // exclusive; moving it moves where the walk goes on
  const TMatch* match;  // null for the tail
  TSegmentList& output;
  TMatchPart part;
  bool& keepOriginal;

  std::string group(const char* name) const { return match->groupValue(name); }
  /// The text of the piece itself.
  std::string pieceText() const { return text.substr(startPos, endPos - startPos); }
  void emit(std::string s) { output.add(std::move(s)); }
  void keep() { keepOriginal = true; }
};

using TEvaluator = void (*)(TLineState& state, TWalkPiece& piece);

// In the order the line converter runs them.

/// `if ((p = f(x)) != 0)`: the assignment inside the condition goes before
/// the if.
void hoistIfAssignment(TLineState& state, TWalkPiece& piece);
/// `return v;` becomes `Result = v;` as the last statement, else `Exit(v);`.
void convertReturn(TLineState& state, TWalkPiece& piece);
/// `delete p;` frees the object the way its type is held.
void convertDelete(TLineState& state, TWalkPiece& piece);
/// A local declaration becomes an inline `var`, creating objects held by value.
void convertDeclaration(TLineState& state, TWalkPiece& piece);
/// A unary `&` goes (by-reference arguments) or becomes `@`.
void convertAddressOf(TLineState& state, TWalkPiece& piece);
/// `if (*p)` of a by-reference parameter tests its value.
void convertIfDeref(TLineState& state, TWalkPiece& piece);
/// A unary `*p` becomes `p^`.
void convertDeref(TLineState& state, TWalkPiece& piece);
/// `x++` inside an expression becomes `PostInc(x)`.
void convertPostIncDec(TLineState& state, TWalkPiece& piece);
/// `++x` becomes `PreInc(x)`.
void convertPreIncDec(TLineState& state, TWalkPiece& piece);
/// `if (c)` / `while (c)` become `if c then` / `while c do`.
void convertIfWhile(TLineState& state, TWalkPiece& piece);
/// An object assigned to an auto-free field is held by the field's holder too.
void convertAutoFreeAssign(TLineState& state, TWalkPiece& piece);
/// `x = nil` tests of by-reference parameters and strings.
void convertNilCompare(TLineState& state, TWalkPiece& piece);
/// isTrue / isFalse of by-reference parameters.
void convertTruthCall(TLineState& state, TWalkPiece& piece);
/// A dereference of a name Pascal passes by reference loses its `^`.
void checkPointerCaret(TLineState& state, TWalkPiece& piece);
/// A value assigned to a character or number variable, as the type needs it.
void convertAssignedValue(TLineState& state, TWalkPiece& piece);
/// The value of `Exit(...)` as the routine's result type needs it.
void convertExitValue(TLineState& state, TWalkPiece& piece);

/// A parameter passed by reference: `out`/`inout`, or of a known record type.
bool isByRefParam(const TRoutine* routine, const std::string& name);
/// Whether nothing but blank items and `}` follow the statement at idx.
bool isLastStatement(int idx, const TSegmentList* codeLines);
/// The ancestors of a class, its parent first. A class met a second time ends
/// the list: a class named as its own ancestor cannot make a caller loop.
std::vector<TClassDef*> ancestorClasses(TClassDef* cls);
/// A character of a C identifier (an ASCII letter, digit or underscore), as
/// the patterns' \w.
bool isWordChar(char c);
/// Whether the `*` or `&` at `pos` of `text` is a unary operator: nothing, an
/// operator, an opening bracket, a separator or a keyword such as `return`
/// comes before it, not an operand.
bool isUnaryAt(const std::string& text, size_t pos);

}  // namespace quillon
