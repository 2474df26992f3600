/*
 * Rewrites matched pieces of a C statement into Pascal text, one evaluator per kind of construct.
 * Each evaluator gets the shared TLineState (known variable types, the routine, the code lines,
 * the current index) and a TWalkPiece. It either keeps the piece, emits replacement text, or moves
 * piece.endPos forward to consume more of the line. Declarations add their types to state.vars, so
 * pieces read later on the same or following lines can look them up. The ++/-- and caret
 * evaluators work on the gap before the match, or the text after it, because the operand lies
 * outside the match.
 */
#include "translate/evaluators.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "model/routine.h"
#include "translate/code_split.h"
#include "translate/literals.h"
#include "translate/text_case.h"
#include "translate/type_helpers.h"

namespace quillon {

// With no type table, no name is known and the result is nullptr.
const TCType* TLineState::findVar(const std::string& name) const {
  return vars ? vars->find(name) : nullptr;
}

// A parameter counts as passed by reference when it is declared out or inout, or when its type
// names a class definition that is a record. An unknown routine or name gives false.
bool isByRefParam(const TRoutine* routine, const std::string& name) {
  TVariable* param = nullptr;
  if (!routine || !routine->FParameters->get(name, param)) return false;
  if (param->FDir == TDir::out || param->FDir == TDir::inout) return true;
  TClassDef* record = nullptr;
  return findClassDef(param->FCtype.typeName, record) && record->isRecord();
}

// True when every segment after idx trims to empty or a lone "}". A return there can then become a
// Result assignment instead of Exit. A null list gives false; an idx at the last segment gives
// true.
bool isLastStatement(int idx, const TSegmentList* codeLines) {
  if (!codeLines) return false;
  for (size_t i = static_cast<size_t>(idx) + 1; i < codeLines->count(); ++i) {
    const std::string item = trimText((*codeLines)[i].text);
    if (!item.empty() && item != "}") return false;
  }
  return true;
}

// Collects parents nearest first. The walk stops when a parent is cls itself or was already
// collected, so a circular parent chain ends instead of looping. A null cls gives an empty list.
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

bool isWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Looks at the last non-blank character before pos. At the start of the text the operator is a
// prefix. Example: in "x = *p" the '=' makes '*' unary; in "a * b" the word "a" makes it binary;
// in "return *p" the keyword makes it unary.
bool isUnaryAt(const std::string& text, size_t pos) {
  size_t end = pos;
  while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1])))
    --end;
  if (end == 0) return true;
  const char before = text[end - 1];
  // A closing bracket or a quote ends an operand, so an operator after it is binary. Any other
  // symbol ('(', '=', ',') starts a new operand.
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

namespace {

// Word boundaries keep `n` from matching inside `count`.
std::string wordPattern(const std::string& name) {
  return R"(\b)" + literalPattern(name) + R"(\b)";
}

// The class whose field list declares `field`.
TClassDef* declaringClass(const TVariable* field) {
  // A field's owner is its field list, and the list's owner is the class. The dynamic_cast gives
  // null when that owner is no TClassDef.
  const TPascalElement* list = field ? field->Owner() : nullptr;
  return list ? dynamic_cast<TClassDef*>(list->Owner()) : nullptr;
}

}  // namespace

// --- evaluators -------------------------------------------------------------------

void hoistIfAssignment(TLineState&, TWalkPiece& piece) {
  if (!keepUnlessMatch(piece.part, piece.keepOriginal)) return;
  const std::string e0 = piece.group("e0"), head = piece.group("if"), e1 = piece.group("e1"),
                    op = piece.group("op");
  const size_t at = piece.match->index();
  // The first byte of the assigned value: the match start plus the lengths of the four groups
  // before it.
  const size_t start = at + e0.size() + head.size() + e1.size() + op.size();
  // Only an assignment inside the condition is hoisted: its `=` stands
  // before the parenthesis that closes the condition.
  const size_t open = head.find('(');
  std::string condition;
  // Keeps the piece when the head has no '(' or the group cannot be read. It also keeps it when
  // the value begins at or beyond the condition's end, so that `=` lies outside the condition.
  if (open == std::string::npos ||
      !extractGroup('(', ')', piece.text, false, condition, at + e0.size() + open) ||
      start >= at + e0.size() + open + condition.size()) {
    piece.keep();
    return;
  }
  size_t end = start;
  // An empty op stops only at a separator or an unbalanced close. In "(x = f(a)) != 0" the value
  // "f(a)" ends at the ')' that closes the assignment.
  findOperandEnd(piece.text, end, piece.text.size(), "");
  piece.endPos = end;
  // Emits the assignment as a statement of its own, then the head again with e1. Setting endPos
  // makes the walk go on right after the value.
  piece.emit(e0 + e1 + op + piece.text.substr(start, end - start) + ";" + e0 + head + e1);
}

void convertReturn(TLineState& state, TWalkPiece& piece) {
  if (!keepUnlessMatch(piece.part, piece.keepOriginal)) return;
  std::string value = trimText(piece.group("e2"));
  // One pair of parentheses around the whole value goes: "(a)" becomes "a". A value like "(a)+(b)"
  // is left as it is.
  if (isWholeGroup('(', ')', value)) value = value.substr(1, value.size() - 2);
  const TCType* result = state.findVar("Result");
  // A Boolean function's value is made a truth test, so a returned integer or pointer becomes
  // Boolean.
  if (result && result->isBoolean()) convertCondition(value, state.vars);
  const std::string idn = piece.group("idn");
  // A return at the end of the body becomes a Result assignment; any earlier return must leave at
  // once, so it becomes Exit.
  if (isLastStatement(state.idx, state.codeLines))
    piece.emit(idn + "Result = " + value + ";");
  else
    piece.emit(idn + "Exit(" + value + ");");
}

void convertDelete(TLineState& state, TWalkPiece& piece) {
  if (!keepUnlessMatch(piece.part, piece.keepOriginal)) return;
  const std::string idn = piece.group("idn"), name = piece.group("e1");
  const TCType* type = state.findVar(trimText(name));
  std::string typeName;
  // Unknown variables and non-object types fall back to the untyped FreeObj. An auto-free field is
  // released by setting its holder to nil. Any other object goes through the typed factory call.
  if (!type || !getObjectTypeName(*type, typeName))
    piece.emit(idn + "FreeObj(" + name + ");");
  else if (!type->isOrgPointer() && type->isField() && isAutoFreeClass(typeName))
    piece.emit(idn + autoFreeName(trimText(name)) + " =nil;");
  else
    piece.emit(idn + "TObjFactory.FreeObj<" + typeName + " >(" + name + ");");
}

namespace {

// `T x[n][m]` with its dimensions: TArray<TArray<T> > (a blank between the
// closing brackets, which would read as a shift), and the counts of
// SetLength (empty when a dimension has none).
std::string arrayTypeOf(const std::string& type, const std::string& countEpr, std::string& counts) {
  std::string arrayType = type;
  counts.clear();
  bool allCounted = true;
  // Each [..] wraps the type once more. Example: type "int" with "[3][n]" gives TArray<int>, then
  // TArray<TArray<int> >, with counts "3, n".
  for (const TMatch& dimension : regExMatches(countEpr, R"(\[[^\]]*\])")) {
    arrayType = arrayTypeName(arrayType, true);
    replaceAll(arrayType, ">>", "> >");
    const std::string count = arrayCount(dimension.value());
    allCounted = allCounted && !count.empty();
    counts += (counts.empty() ? "" : ", ") + count;
  }
  // One dimension without a count, as in "[]", drops the whole count list, so no SetLength is
  // written.
  if (!allCounted) counts.clear();
  return arrayType;
}

// The holder that keeps an auto-free object alive, and the declaration that
// reads the object back from it.
std::string autoFreeDeclaration(TLineState& state, const std::string& idn, const std::string& name,
                                const std::string& type, const std::string& params) {
  // The holder's name comes from the routine's incFreeField for this name. The result is "holder =
  // T.Create(params);" followed by "var name : T = T(holder);".
  const std::string holder = state.aRouter->incFreeField(name);
  return idn + holder + " = " + type + ".Create" + params + ";" + idn + "var " + name + " : " +
         type + " = " + type + "(" + holder + ");\r\n";
}

}  // namespace

namespace {

// One declared name: `typeText` with its pointer marks, `right` what follows
// the name up to and with the `;` (dimensions, constructor arguments, value).
std::string declareOne(TLineState& state, const std::string& idn, std::string type,
                       const std::string& name, const std::string& right) {
  const std::string typeText = type;
  TCType cType = TCType::Create(type, typeText);
  cType.FisLocalVar = true;
  // The type is registered before anything else, so later lines find the variable even when the
  // declaration is returned unchanged below.
  if (state.vars) state.vars->AddOrSetValue(name, cType);

  // Splits the rest into countEpr (one or more [..]), params (a parenthesised argument list), eq
  // and value. The value runs up to the first ';' outside quoted literals.
  const TMatch parts = regExMatch(
      trimText(right),
      R"re((?<countEpr>\[[\s\S]*?\](?:\s*\[[\s\S]*?\])*)?(?<params>\([\s\S]*\))?\s*(?<eq>\=)?\s*(?<value>(?:'(?:\\.|[^'\\])*'|"(?:\\.|[^"\\])*"|[^;'"])*?);)re",
      true);
  const std::string countEpr = trimText(parts.groupValue("countEpr")),
                    params = trimText(parts.groupValue("params")),
                    eq = trimText(parts.groupValue("eq")),
                    value = trimText(parts.groupValue("value"));

  if (!countEpr.empty() || !eq.empty()) {
    std::string counts;
    if (!countEpr.empty()) {
      type = arrayTypeOf(type, countEpr, counts);
      cType.typeName = type;
      cType.typeNameLower = lowerCase(type);
      // Overwrites the entry added above, now with the array type.
      if (state.vars) state.vars->AddOrSetValue(name, cType);
    }
    std::string declaration = idn + "var " + name + " : " + type;
    declaration += eq.empty() ? ";" : " " + eq + value + ";";
    // SetLength is added only for an array without an initialiser; with one, the value gives the
    // contents.
    if (!counts.empty() && eq.empty())
      declaration += "\r\n" + idn + "SetLength(" + name + ", " + counts + ");";
    return declaration;
  }

  const std::string escaped = escapeIdentifier(type);
  const bool autoFree = state.aRouter && isAutoFreeClass(type);
  // When the routine's code assigns the name anywhere, the declaration gets no value of its own.
  if (state.codeText && !state.codeText->empty() &&
      regExMatch(*state.codeText, wordPattern(name) + R"(\s*=)", true).success())
    return idn + "var " + name + " : " + type + ";";  // assigned later
  if (!params.empty() && autoFree) return autoFreeDeclaration(state, idn, name, type, params);
  if (!params.empty())
    return idn + "var " + name + " : " + type + " = " + type + ".Create" + params + ";";
  // A pointer points at no object yet.
  if (type.starts_with('I') || BaseTypeNames.contains(escaped) || cType.isNowPointer())
    return idn + "var " + name + " : " + type + ";";
  if (autoFree) return autoFreeDeclaration(state, idn, name, type, "()");
  // Any remaining class type gets a new object from TObjFactory.createObj.
  return idn + "var " + name + " : " + type + " = TObjFactory.createObj<" + escaped + " >([]);";
}

// The pieces of `text` between the top-level occurrences of `separator`,
// outside literals and brackets.
std::vector<std::string> splitTopLevel(const std::string& text, char separator) {
  // Starts with one empty piece, so text without a separator gives one piece, and empty text gives
  // one empty piece.
  std::vector<std::string> pieces(1);
  TScanState state = ssCode;
  int depth = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    if (state == ssCode) {
      // Depth changes only in code state, so brackets inside literals do not count.
      if (c == '(' || c == '[' || c == '{') ++depth;
      if (c == ')' || c == ']' || c == '}') --depth;
      // A top-level separator starts a new piece and is itself dropped.
      if (c == separator && depth == 0) {
        pieces.emplace_back();
        ++pos;
        continue;
      }
    }
    // Every other character goes through scanCodeStep with the last piece as its output. That call
    // also tracks literal state, so a separator inside a string does not split.
    scanCodeStep(text, state, &pieces.back(), pos);
  }
  return pieces;
}

}  // namespace

// `T a, *b = 1;` declares every name: in C the pointer marks belong to each
// declarator, the type to all of them.
void convertDeclaration(TLineState& state, TWalkPiece& piece) {
  if (!keepUnlessMatch(piece.part, piece.keepOriginal)) return;
  const std::string idn = piece.group("idn");
  std::string baseType = trimText(piece.group("type"));
  // Trailing '*' and '&' leave the type: "char**" gives baseType "char" and marks "**". A type
  // made only of marks gives marksAt 0.
  const size_t marksAt = baseType.find_last_not_of("*&") + 1;
  const std::string typeMarks = baseType.substr(marksAt) + piece.group("marks");
  baseType.resize(marksAt);
  const std::string name =
      regExMatch(trimText(piece.group("name")), R"((?<rxName>\b\w+\b)(([^\S\r\n]*)\*)?)", true)
          .groupValue("rxName");

  std::string right = piece.group("right");
  right.pop_back();  // the `;`
  // Example: for "int a = f(1, 2), *b;" the rest " = f(1, 2), *b" splits into " = f(1, 2)" and "
  // *b". The comma inside the call does not split.
  const std::vector<std::string> declarators = splitTopLevel(right, ',');
  std::string declarations =
      declareOne(state, idn, baseType + typeMarks, name, declarators[0] + ";");
  for (size_t i = 1; i < declarators.size(); ++i) {
    // Later declarators take only their own marks on the base type. So "int *a, b" declares a as
    // int* and b as int.
    const TMatch next =
        engineMatch(declarators[i], R"(^\s*(?<marks>\*\*|\*|&)?\s*(?<name>\w+)(?<rest>[\s\S]*)$)");
    if (!next.success()) {
      piece.keep();  // not a list of declarators
      return;
    }
    declarations += declareOne(state, idn, baseType + next.groupValue("marks"),
                               next.groupValue("name"), next.groupValue("rest") + ";");
  }
  // A static local keeps its value between calls, which an inline variable
  // does not: a comment line keeps the difference in sight.
  if (!piece.group("static").empty()) {
    const size_t lineStart = idn.find_last_of("\r\n");
    const std::string indent = lineStart == std::string::npos ? idn : idn.substr(lineStart + 1);
    // The marker goes after the first declaration's indentation, followed by a line break and the
    // same indentation. The `var` line then stays at its place.
    declarations.insert(idn.size(), "// static\r\n" + indent);
  }
  piece.emit(declarations);
}

namespace {

// An address that Pascal spells with @: after a cast to a P-type or to a
// pointer, a character pointer that is indexed, and an address assigned.
bool addressStays(const TLineState& state, const TWalkPiece& piece, bool unary) {
  const size_t at = piece.match->index();
  const std::string before = piece.text.substr(0, at);
  // The first check looks at the output emitted so far: a parenthesised P-type name just before
  // the '&'.
  if (!piece.output.empty() &&
      regExMatch(piece.output[piece.output.count() - 1].text, R"(\(\s*P\w+\s*\)\s*$/i)", true)
          .success())
    return true;
  // A "(type *)" cast right before the '&'.
  if (regExMatch(before, R"(\(\s*\w+\s*\*\s*\)\s*$)", true).success()) return true;
  if (!unary) return false;
  if (state.vars) {
    size_t end = at + 1;
    // The operand after '&' ends at the first operator no tighter than "::", which leaves the
    // variable name. A char pointer followed by '[' keeps its @.
    findOperandEnd(piece.text, end, piece.text.size(), "::");
    const TCType* type = state.findVar(trimText(piece.text.substr(at + 1, end - at - 1)));
    const std::string after = piece.text.substr(end);
    const size_t next = after.find_first_not_of(" \t\r\n");
    if (type && type->isOrgPointer() && type->isChar() && next != std::string::npos &&
        after[next] == '[')
      return true;
  }
  // p = &x: an address assigned (not passed as an argument).
  return engineIsMatch(before, R"((?<![=!<>])=\s*$)");
}

}  // namespace

void convertAddressOf(TLineState& state, TWalkPiece& piece) {
  if (!keepUnlessMatch(piece.part, piece.keepOriginal)) return;
  const size_t at = piece.match->index();
  // A bitwise and, or the second half of &&, is no address.
  const bool unary = isUnaryAt(piece.text, at) && (at == 0 || piece.text[at - 1] != '&');
  // A kept address becomes "@" and a binary '&' stays. A unary address that does not stay emits
  // nothing.
  if (addressStays(state, piece, unary))
    piece.emit("@");
  else if (!unary)
    piece.keep();
}

void convertIfDeref(TLineState& state, TWalkPiece& piece) {
  if (!keepUnlessMatch(piece.part, piece.keepOriginal)) return;
  const std::string name = trimText(piece.group("e1"));
  // For a by-reference parameter, "if (*p)" becomes a truth test on the parameter itself.
  if (state.findVar(name) && isByRefParam(state.aRouter, name))
    piece.emit("if isTrue0(" + name + ") then");
  else
    piece.keep();
}

void convertDeref(TLineState&, TWalkPiece& piece) {
  if (!keepUnlessMatch(piece.part, piece.keepOriginal)) return;
  const size_t at = piece.match->index();
  size_t end = at + 1;
  // The operand stops at the first operator no tighter than '*': "*p + 1" gives "p", so the output
  // is "p^ + 1".
  findOperandEnd(piece.text, end, piece.text.size(), "*");
  // A multiplication stays.
  if (!isUnaryAt(piece.text, at) || end <= at + 1) {
    piece.keep();
    return;
  }
  piece.endPos = end;
  piece.emit(trimText(piece.text.substr(at + 1, end - at - 1)) + "^");
}

namespace {

const char* incDecCall(const std::string& op, const char* increment, const char* decrement) {
  return op == "++" ? increment : decrement;
}

}  // namespace

void convertPostIncDec(TLineState&, TWalkPiece& piece) {
  // The matched operator emits nothing. Its operand is the end of the gap before it, so the
  // rewrite happens in the gap.
  if (piece.part == mpMatch) return;  // the operator goes
  if (piece.part != mpGap) {
    piece.keep();
    return;
  }
  const std::string op = trimText(piece.group("e1"));
  size_t endPos = 0, start = 0;
  findOperandStart(piece.text, endPos, start, op, piece.endPos);
  // The clamp keeps the start inside the gap. Example: gap "x = a[i]" emits "x = " and then
  // "PostInc(a[i])".
  start = std::clamp(start, piece.startPos, piece.endPos);
  piece.emit(piece.text.substr(piece.startPos, start - piece.startPos));
  piece.emit(std::string(incDecCall(op, "PostInc(", "PostDec(")) +
             piece.text.substr(start, piece.endPos - start) + ")");
}

void convertPreIncDec(TLineState&, TWalkPiece& piece) {
  if (piece.part == mpMatch) return;  // the operator goes
  if (piece.part != mpAfterMatch) {
    piece.keep();
    return;
  }
  const std::string op = trimText(piece.group("e1"));
  // The operand follows the operator: "++i;" gives "PreInc(i)", and endPos then points past "i".
  const std::string rest = piece.text.substr(piece.startPos);
  size_t end = 0;
  findOperandEnd(rest, end, rest.size(), op);
  if (end == 0) {
    piece.emit(op);  // no operand: the operator stays
    return;
  }
  piece.endPos = piece.startPos + end;
  piece.emit(std::string(incDecCall(op, "PreInc(", "PreDec(")) + rest.substr(0, end) + ")");
}

void convertIfWhile(TLineState& state, TWalkPiece& piece) {
  if (!keepUnlessMatch(piece.part, piece.keepOriginal)) return;
  const std::string head = piece.group("e_if"), left = piece.group("left"),
                    negation = piece.group("not"), e3 = piece.group("e3");
  size_t end = 0;
  // e3 starts right after the condition's opening parenthesis. An empty op stops at the first
  // unbalanced ')', which closes the condition.
  findOperandEnd(e3, end, e3.size(), "");
  // The absolute place of that ')', taking e3 to follow head, left and negation directly.
  const size_t close = piece.match->index() + head.size() + left.size() + negation.size() + end;
  // A condition that does not end at its closing parenthesis is not read.
  if (close >= piece.text.size() || piece.text[close] != ')') {
    piece.keep();
    return;
  }
  piece.endPos = close + 1;
  std::string condition = e3.substr(0, end);
  convertCondition(condition, state.vars);
  // A negation group gives "not " before the converted condition. `if` gets " then ", `while` gets
  // " do ".
  piece.emit(head + " " + (trimText(negation).empty() ? "" : "not ") + condition +
             (head == "if" ? " then " : " do  "));
}

void convertAutoFreeAssign(TLineState& state, TWalkPiece& piece) {
  if (!keepUnlessMatch(piece.part, piece.keepOriginal)) return;
  const std::string value = trimText(piece.group("value"));
  const std::string name = piece.group("name"), idn = piece.group("idn");
  const TCType* type = state.findVar(name);
  // The holder field belongs to the class that declares the field.
  TClassDef* cls = type ? declaringClass(type->variable) : nullptr;
  // Only a non-nil value assigned to a non-pointer field whose type is an auto-free class and
  // whose declaring class is known is rewritten.
  if (lowerCase(value) == "nil" || !type || type->isOrgPointer() || !type->isField() || !cls ||
      !isAutoFreeClass(type->singleType)) {
    piece.keep();
    return;
  }
  // The class gets the holder field before the name of that holder is used below.
  cls->createAutoFreeField(type->variable);
  const std::string holder = autoFreeName(name);
  piece.emit(idn + holder + " := " + value + ";" + idn + name + " := " + type->singleType + "(" +
             holder + ");");
}

void convertNilCompare(TLineState& state, TWalkPiece& piece) {
  if (!keepUnlessMatch(piece.part, piece.keepOriginal)) return;
  const std::string name = trimText(piece.group("e1")), pin = trimText(piece.group("pin")),
                    op = trimText(piece.group("op"));
  const TCType* type = state.findVar(name);
  if (type && pin.empty() && isByRefParam(state.aRouter, name))
    piece.emit(std::string(op == "=" ? "false" : "true") + "(*todo checkTrue " +
               trimText(piece.match->value()) + "*)");
  else if (type && !pin.empty() && type->isString())
    piece.emit((op == "<>" ? "not " : "") + name + ".isEmpty");
  else if (type && !pin.empty() && type->isWideString())
    piece.emit(name + (op == "=" ? "= ''" : "<> ''"));
  else
    piece.keep();
}

void convertTruthCall(TLineState& state, TWalkPiece& piece) {
  if (!keepUnlessMatch(piece.part, piece.keepOriginal)) return;
  const std::string name = trimText(piece.group("e1"));
  if (state.findVar(name) && isByRefParam(state.aRouter, name))
    piece.emit(std::string(piece.group("op") == "isTrue" ? "true" : "false") + "(*todo checkTrue " +
               name + "*)");
  else
    piece.keep();
}

void checkPointerCaret(TLineState& state, TWalkPiece& piece) {
  if (piece.part == mpMatch) {
    // A caret with no text of its own before it (after another caret) stays.
    const size_t at = piece.match->index();
    // The caret at the match is kept only at the start of the text or after another caret.
    // Otherwise it emits nothing, and the gap before it decides.
    if (at == 0 || piece.text[at - 1] == '^') piece.emit("^");
    return;
  }
  if (piece.part != mpGap) {
    piece.keep();
    return;
  }
  size_t endPos = 0, start = 0;
  // The operand ends at the gap's end, which is the caret's place; "::" as op makes its start the
  // start of the name.
  findOperandStart(piece.text, endPos, start, "::", piece.endPos);
  start = std::clamp(start, piece.startPos, piece.endPos);
  piece.emit(piece.text.substr(piece.startPos, start - piece.startPos));
  const std::string operand = piece.text.substr(start, piece.endPos - start);
  const std::string name = trimText(operand);
  const TCType* type = state.findVar(name);
  // A known variable that is no original pointer, and whose name does not match PointerReg
  // followed by @, is written without the caret.
  const bool byReference = type && !type->isOrgPointer() &&
                           !regExMatch(name, "^" + state.PointerReg + "@", true).success();
  piece.emit(byReference ? operand : operand + "^");
}

void convertAssignedValue(TLineState& state, TWalkPiece& piece) {
  if (!keepUnlessMatch(piece.part, piece.keepOriginal)) return;
  std::string typeName;
  const TCType* type = nullptr;
  // The type comes from the variable being declared. Otherwise, when the piece has no type group,
  // it comes from the assigned variable's known type.
  if (state.aVariable)
    typeName = state.aVariable->FCtype.singleType;
  else if (piece.group("type").empty() && (type = state.findVar(piece.group("name"))))
    typeName = type->singleType;
  else {
    piece.keep();
    return;
  }
  std::string value = piece.group("value");
  // convertCharValue rewrites the value to suit typeName before it is emitted after the "e" group.
  convertCharValue(typeName, value);
  piece.emit(piece.group("e") + value);
}

void convertExitValue(TLineState& state, TWalkPiece& piece) {
  if (!keepUnlessMatch(piece.part, piece.keepOriginal)) return;
  const TCType* result = state.findVar("Result");
  // Without a Result variable, such as in a procedure, there is no type to convert to, so the
  // piece is kept.
  if (!result) {
    piece.keep();
    return;
  }
  std::string value = piece.group("value");
  convertCharValue(result->singleType, value);
  piece.emit("Exit(" + value + ")");
}

}  // namespace quillon
