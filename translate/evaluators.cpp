#include "translate/evaluators.h"

#include <algorithm>
#include <cctype>

#include "model/routine.h"
#include "translate/text_case.h"
#include "translate/type_helpers.h"

namespace quillon {

const TCType* TLineState::findVar(const std::string& name) const {
  if (!vars) return nullptr;
  auto found = vars->begin();
  for (; found != vars->end(); ++found)
    if (found->first == name) return &found->second;
  return nullptr;
}

bool isByRefParam(const TRoutine* routine, const std::string& name) {
  TVariable* param = nullptr;
  if (!routine || !routine->FParameters->get(name, param)) return false;
  if (param->FDir == TDir::out || param->FDir == TDir::inout) return true;
  TClassDef* record = nullptr;
  return findClassDef(param->FCtype.typeName, record) && record->isRecord();
}

bool isLastStatement(int idx, const TSegmentList* codeLines) {
  if (!codeLines) return false;
  for (size_t i = static_cast<size_t>(idx) + 1; i < codeLines->count(); ++i) {
    const std::string item = trimText((*codeLines)[i].text);
    if (!item.empty() && item != "}") return false;
  }
  return true;
}

std::vector<TClassDef*> ancestorClasses(TClassDef* cls) {
  std::vector<TClassDef*> ancestors;
  for (TClassDef* parent = cls ? cls->getParentClassDef() : nullptr; parent;
       parent = parent->getParentClassDef()) {
    if (parent == cls || std::find(ancestors.begin(), ancestors.end(), parent) != ancestors.end())
      break;
    ancestors.push_back(parent);
  }
  return ancestors;
}

namespace {

bool isWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

}  // namespace

bool isUnaryAt(const std::string& text, size_t pos) {
  size_t end = pos;
  while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1])))
    --end;
  if (end == 0) return true;
  const char before = text[end - 1];
  if (!isWordChar(before)) return before != ')' && before != ']' && before != '\'' && before != '"';
  size_t start = end;
  while (start > 0 && isWordChar(text[start - 1]))
    --start;
  static const char* const kKeywords[] = {"return", "case", "else", "do", "then", "sizeof"};
  const std::string word = text.substr(start, end - start);
  for (const char* keyword : kKeywords)
    if (word == keyword) return true;
  return false;
}

// The evaluators below are pass-throughs until they are built: every piece
// is kept as it is.

void hoistIfAssignment(TLineState&, TWalkPiece& piece) {
  piece.keep();
}
void convertReturn(TLineState&, TWalkPiece& piece) {
  piece.keep();
}
void convertDelete(TLineState&, TWalkPiece& piece) {
  piece.keep();
}
void convertDeclaration(TLineState&, TWalkPiece& piece) {
  piece.keep();
}
void convertAddressOf(TLineState&, TWalkPiece& piece) {
  piece.keep();
}
void convertIfDeref(TLineState&, TWalkPiece& piece) {
  piece.keep();
}
void convertDeref(TLineState&, TWalkPiece& piece) {
  piece.keep();
}
void convertPostIncDec(TLineState&, TWalkPiece& piece) {
  piece.keep();
}
void convertPreIncDec(TLineState&, TWalkPiece& piece) {
  piece.keep();
}
void convertIfWhile(TLineState&, TWalkPiece& piece) {
  piece.keep();
}
void convertAutoFreeAssign(TLineState&, TWalkPiece& piece) {
  piece.keep();
}
void convertNilCompare(TLineState&, TWalkPiece& piece) {
  piece.keep();
}
void convertTruthCall(TLineState&, TWalkPiece& piece) {
  piece.keep();
}
void checkPointerCaret(TLineState&, TWalkPiece& piece) {
  piece.keep();
}
void convertAssignedValue(TLineState&, TWalkPiece& piece) {
  piece.keep();
}
void convertExitValue(TLineState&, TWalkPiece& piece) {
  piece.keep();
}

}  // namespace quillon
