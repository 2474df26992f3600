#include "translate/line_converter.h"

#include <cctype>
#include <memory>

#include "model/container.h"
#include "model/routine.h"
#include "translate/code_split.h"
#include "translate/evaluators.h"
#include "translate/literals.h"
#include "translate/loops_switch.h"
#include "translate/text_case.h"
#include "translate/type_helpers.h"

namespace quillon {

namespace {

// The call state, plus what the pipeline remembers from one step for a
// later one.
struct TLineRun : TLineState {
  TPlaceholders* placeholders = nullptr;
  std::unique_ptr<TPlaceholders> ownPlaceholders;  // made here when the caller passed none
  TSegmentList comments;                           // leading comments, put back at the end
  bool finished = false;                           // the statement became a comment (5-7)
  bool forHeader = false;                          // the statement was a for header (15)
  bool switchDone = false;                         // 35 rewrote a switch head
  bool arraysDone = false;                         // 101 rewrote an array allocation
  bool castMarked = false;                         // 25 marked a doubtful cast
};

/// A described step; returns whether it changed the line (or what the row's
/// flag records).
using TStepFn = bool (*)(TLineRun& run, std::string& line);
using TGuard = bool (*)(const TLineRun& run);
/// Where the matches of a walk end at the latest: the walk reads only the
/// text before it, which gives the same result faster.
using TScope = size_t (*)(const std::string& line);

enum TRowKind {
  rkReplace,           // TRegExReplace, quote test on
  rkReplaceQuotesToo,  // TRegExReplace, quote test off
  rkCodeReplace,       // replaceInCode: plain text outside literals and comments
  rkWalk,              // regExWalkText with an evaluator, quote test on
  rkStep,              // a described step
};

struct TLineRow {
  int number;                      // the step's number in the pipeline
  TRowKind kind;                   // what the row does
  const char* pattern = nullptr;   // pattern, or the plain text a code replace finds
  const char* tmpl = nullptr;      // template, or the text a code replace puts in
  TEvaluator evaluator = nullptr;  // the callback of a walk
  TStepFn fn = nullptr;            // a described step
  const char* literal = nullptr;   // text the row cannot match without: a cheap pre-test
  TGuard guard = nullptr;          // the row runs only when this holds
  bool TLineRun::*flag = nullptr;  // receives whether the row changed the line
  int maxCount = -1;               // walks: the most matches taken (-1: all)
  TScope scope = nullptr;          // walks: the end of the text a match can lie in

  constexpr TLineRow needs(const char* text) const {
    TLineRow row = *this;
    row.literal = text;
    return row;
  }
  constexpr TLineRow when(TGuard holds) const {
    TLineRow row = *this;
    row.guard = holds;
    return row;
  }
  constexpr TLineRow sets(bool TLineRun::*target) const {
    TLineRow row = *this;
    row.flag = target;
    return row;
  }
  constexpr TLineRow within(TScope end) const {
    TLineRow row = *this;
    row.scope = end;
    return row;
  }
  constexpr TLineRow once() const {
    TLineRow row = *this;
    row.maxCount = 1;
    return row;
  }
};

constexpr TLineRow replace(int number, const char* pattern, const char* tmpl) {
  return {number, rkReplace, pattern, tmpl};
}
constexpr TLineRow replaceQuotesToo(int number, const char* pattern, const char* tmpl) {
  return {number, rkReplaceQuotesToo, pattern, tmpl};
}
constexpr TLineRow codeReplace(int number, const char* find, const char* replacement) {
  return {number, rkCodeReplace, find, replacement};
}
constexpr TLineRow walk(int number, const char* pattern, TEvaluator evaluator) {
  return {number, rkWalk, pattern, nullptr, evaluator};
}
constexpr TLineRow step(int number, TStepFn fn) {
  return {number, rkStep, nullptr, nullptr, nullptr, fn};
}

// --- guards -------------------------------------------------------------------

bool hasVars(const TLineRun& run) {
  return run.vars != nullptr;
}
bool notForHeader(const TLineRun& run) {
  return !run.forHeader;
}
bool switchNotDone(const TLineRun& run) {
  return !run.switchDone;
}
bool autoFreeAssign(const TLineRun& run) {
  return gAutoFree && !run.arraysDone;
}
bool castsMarked(const TLineRun& run) {
  return run.castMarked;
}

// --- scopes -------------------------------------------------------------------

// The end of the value after the last `:=`: a pattern that reads from a name
// through any text to `:= value` cannot match after it. Without the cut such
// a walk tries every later position over the whole rest of a long statement.
size_t upToLastAssignedValue(const std::string& line) {
  for (size_t at = line.rfind(":="); at != std::string::npos;
       at = at == 0 ? std::string::npos : line.rfind(":=", at - 1)) {
    size_t end = at + 2;
    while (end < line.size() && std::isspace(static_cast<unsigned char>(line[end])))
      ++end;
    const size_t valueStart = end;
    while (end < line.size() && isWordChar(line[end]))
      ++end;
    if (end > valueStart) return end;
  }
  return 0;
}

// --- operand scanning ---------------------------------------------------------

// The start of the operand that ends at `end`: a name with its member
// accesses, indexes and call arguments (a.b, p->q[i], f(x).y), or a number;
// the operand an increment after it would take. `end` when there is none.
size_t operandStartBefore(const std::string& text, size_t end) {
  size_t operandEnd = 0, start = 0;
  findOperandStart(text, operandEnd, start, "++", end);
  return start;
}

// The end of the operand that starts at `pos` (blanks and a sign first):
// the forward counterpart of operandStartBefore.
size_t operandEndAfter(const std::string& text, size_t pos) {
  size_t p = pos;
  while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])))
    ++p;
  if (p < text.size() && (text[p] == '-' || text[p] == '+')) ++p;
  for (;;) {
    const size_t before = p;
    while (p < text.size() && (isWordChar(text[p]) || text[p] == '.'))
      ++p;
    if (p + 1 < text.size() && text.compare(p, 2, "->") == 0) {
      p += 2;
      continue;
    }
    while (p < text.size() && (text[p] == '(' || text[p] == '[')) {
      std::string group;
      if (!extractGroup(text[p], text[p] == '(' ? ')' : ']', text, false, group, p)) return p;
      p += group.size();
    }
    if (p == before) break;
  }
  return p;
}

std::string leadingBlanks(const std::string& text) {
  return text.substr(0, std::min(text.size(), text.find_first_not_of(" \t\r\n")));
}

// The `;` that ends the statement from `from` on, outside literals and
// brackets; npos when a bracket or a brace closes first, or there is none.
size_t statementEnd(const std::string& text, size_t from) {
  TScanState state = ssCode;
  int depth = 0;
  size_t pos = from;
  while (pos < text.size()) {
    if (state == ssCode) {
      const char c = text[pos];
      if (c == '(' || c == '[') ++depth;
      if (((c == ')' || c == ']') && --depth < 0) || c == '{' || c == '}') return std::string::npos;
      if (c == ';' && depth == 0) return pos;
    }
    scanCodeStep(text, state, nullptr, pos);
  }
  return std::string::npos;
}

// One operand that needs no parentheses on the right of an operator: a name
// with member accesses, indexes and calls, a number, a literal or one group.
bool isSingleOperand(const std::string& text) {
  if (isWholeGroup('(', ')', text)) return true;
  static const char* const kSingle =
      R"re(^(?:[-+]?[\w.$]+(?:(?:->|\.|::)\w+|\[[^\[\]]*\]|\((?:[^()]|\([^()]*\))*\))*|"(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*')$)re";
  return engineIsMatch(text, kSingle);
}

// --- described steps ----------------------------------------------------------

bool convertTernariesStep(TLineRun& run, std::string& line) {
  if (line.find('?') == std::string::npos) return false;
  return convertTernaries(run.aRouter, line, *run.placeholders, run.vars);
}

// A record known to the run whose fields are all of base types takes a plain
// array constant; any other element type is built by its constructor `_`.
bool isBaseTypeRecord(const std::string& typeName) {
  TClassDef* definition = nullptr;
  return findClassDef(typeName, definition) && definition->FFieldList->isBaseTypes();
}

std::string withoutTrailingMarks(std::string text) {
  while (!text.empty() && (text.back() == '*' || text.back() == '&'))
    text.pop_back();
  return text;
}

// `T a[] = {1, 2};`: the braces become an array constant of the element type.
// Blanks may stand before the `=` of a two-dimensional array too.
bool convertInitialiser(TLineRun& run, std::string& line) {
  static const char* const kInitialiser =
      R"((?<e>(^\s*)(?<type>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?\s+)?(\b\w+\b(\*)?\s*)?\s*(?<arr1>\[[^\[\]]*\])?\s*(?<arr2>\[[^\[\]]*\])?\s*(?<![>=<\!])=(?![>=]))(?<e2>[^{}]*){(?<value>[\s\S]*)}(?<e3>[^{}]*))";
  TMatch m = regExMatch(line, kInitialiser, true);
  if (!m.success()) return false;
  // The braces must be code; the values may well begin with a literal.
  const TGroup& valueGroup = m.group(static_cast<size_t>(m.groupNumber("value")));
  if (isInQuoteOrComment(line, valueGroup.index - 1, 1)) return false;

  std::string elementType;
  bool twoDimensions = false;
  if (run.aVariable) {
    elementType = run.aVariable->FCtype.singleType;
    twoDimensions = run.aVariable->Fis2dArray;
  } else {
    elementType = withoutTrailingMarks(trimText(m.groupValue("type")));
    twoDimensions = !trimText(m.groupValue("arr2")).empty();
  }
  std::string value = m.groupValue("value");
  convertCharValue(elementType, value);
  replaceInCode(value, "{", "[");
  replaceInCode(value, "}", "]");
  const bool baseType = BaseTypeNames.contains(elementType);
  if (!elementType.empty() && !baseType && !isBaseTypeRecord(elementType)) {
    replaceInCode(value, "[", "_([");
    replaceInCode(value, "]", "])");
  }
  std::string array;
  if (baseType)
    array = "[" + value + "]";
  else if (twoDimensions)
    array = "TObjFactory.from2DArray<" + elementType + ">([" + value + "])";
  else
    array = "TObjFactory.fromArray<" + elementType + ">([" + value + "])";
  TRegExReplace(array, R"(,(\s*\]))", "\\1");
  line = m.groupValue("e") + m.groupValue("e2") + array + m.groupValue("e3");
  return true;
}

// `x op= y;` becomes `x =  x op y;`: the target is the one operand before the
// operator, the right side is parenthesised unless it is one operand, and
// the rewrite stops at the statement's own `;` outside literals. `<<=` and
// `>>=` become shift assignments.
bool rewriteCompoundAt(std::string& line, size_t opPos, const std::string& op) {
  size_t targetEnd = opPos;
  while (targetEnd > 0 && std::isspace(static_cast<unsigned char>(line[targetEnd - 1])))
    --targetEnd;
  size_t targetStart = operandStartBefore(line, targetEnd);
  while (targetStart > 0 && line[targetStart - 1] == '*')
    --targetStart;
  if (targetStart == targetEnd) return false;

  const size_t rightStart = opPos + op.size() + 1;
  const size_t semicolon = statementEnd(line, rightStart);
  if (semicolon == std::string::npos) return false;
  const std::string target = line.substr(targetStart, opPos - targetStart);
  const std::string right = line.substr(rightStart, semicolon - rightStart);
  const std::string operand = trimText(right);
  const std::string rightSide =
      isSingleOperand(operand) ? right : leadingBlanks(right) + "(" + operand + ")";
  line = line.substr(0, targetStart) + target + " =  " + target + op + rightSide +
         line.substr(semicolon);
  return true;
}

bool convertCompoundAssignment(TLineRun&, std::string& line) {
  bool changed = false;
  size_t from = 0;
  for (;;) {
    TMatch m = regExMatch(line, R"((?<op><<|>>|[-+*/%&|^])=(?!=))", false, from);
    if (!m.success() || m.index() < from) break;
    from = m.index() + m.length();
    if (isInQuoteOrComment(line, m)) continue;
    const size_t before = line.size();
    if (rewriteCompoundAt(line, m.index(), m.groupValue("op"))) {
      changed = true;
      from += line.size() - before;
    }
    if (from >= line.size()) break;
  }
  return changed;
}

bool convertOutputCallsStep(TLineRun&, std::string& line) {
  const std::string before = line;
  convertOutputCalls(line);
  return line != before;
}

// A statement that only names a parameter (a C idiom against an unused
// parameter warning) becomes a comment.
bool commentParameterStatement(TLineRun& run, std::string& line) {
  const TMatch word = engineMatch(line, R"(^\s*(\w+)\s*;\s*$)");
  if (!word.success()) return false;
  const std::string name = word.groupText(1);
  const TCType* type = run.findVar(name);
  if (!type || !type->isParam()) return false;
  std::string copy = line;
  if (!TRegExReplace(copy, R"(^(?<e0>\s*)(?<e1>\b)" + name + R"(\b)\s*;\s*$)", "${e0}//${e1};"))
    return false;
  if (trimText(copy) != "//" + name + ";") return false;
  line = copy;
  return true;
}

bool convertForHeaderStep(TLineRun&, std::string& line) {
  bool done = false;
  convertForHeader(line, done);
  return done;
}

bool convertAndOrStep(TLineRun& run, std::string& line) {
  if (line.find("&&") == std::string::npos && line.find("||") == std::string::npos) return false;
  const std::string converted = convertAndOrCondition(line, run.vars);
  if (converted == line) return false;
  line = converted;
  return true;
}

// Casts: a parenthesised condition after `if` or `while` is never one.
static const char* const kCastPatterns[] = {
    R"(\b(?:if|while)\s*\((*SKIP)(*FAIL)|(?<!\w)\(\s*(?<type>\w+)\s*(\*)?\s*\)\s*(?=[&\*@]?\w+))",
    R"(\b(?:if|while)\s*\((*SKIP)(*FAIL)|\(\s*(?<type>\w+)\s*(\*)?\s*\)\s*(?=\())",
};

bool convertCasts(TLineRun&, std::string& line) {
  bool marked = false;
  for (const char* pattern : kCastPatterns)
    marked = repeatTypeConvertReplace(line, pattern) || marked;
  return marked;
}

// `*(group)` becomes `(group)^`; only a unary `*` dereferences.
bool convertDerefGroup(TLineRun&, std::string& line) {
  bool changed = false;
  for (size_t at = line.find("*("); at != std::string::npos; at = line.find("*(", at + 1)) {
    if (!isUnaryAt(line, at) || isInQuoteOrComment(line, at, 2)) continue;
    std::string result;
    appendAfterGroup('(', ')', line.substr(0, at) + line.substr(at + 1), result, at, "^", "");
    line = std::move(result);
    changed = true;
  }
  return changed;
}

// `Base::f(` inside a method of a class derived from Base calls the
// inherited f.
bool convertInheritedCalls(TLineRun& run, std::string& line) {
  if (!run.aRouter) return false;
  TClassDef* cls = run.aRouter->getClassDef();
  if (!cls || cls->GetName().empty() || !regExMatch(line, R"(\w+::)", true).success()) return false;
  for (TClassDef* ancestor : ancestorClasses(cls)) {
    if (ancestor->GetName().empty()) break;
    if (TRegExReplace(line, R"(\b)" + literalPattern(ancestor->GetName()) + R"(\b::(?<func>\w+)\()",
                      "inherited ${func}("))
      return true;
  }
  return TRegExReplace(line, R"(\w+::(?<func>)" + literalPattern(run.aRouter->GetName()) + R"()\()",
                       "inherited ${func}(");
}

bool replaceCall(std::string& line, const char* cName, const char* pascalName) {
  const std::string before = line;
  replaceCallName(line, cName, pascalName);
  return line != before;
}
bool convertAtoi(TLineRun&, std::string& line) {
  return replaceCall(line, R"(\batoi)", "StrToInt");
}
bool convertPutchar(TLineRun&, std::string& line) {
  return replaceCall(line, R"(\bputchar)", "Write");
}

bool isFloatTypeName(const std::string& name) {
  static const TTypeNameSet kFloatTypes = {
      {"float", "double", "single", "extended", "real", "float32", "float64", "currency", "comp"}};
  return kFloatTypes.contains(name);
}

// Whether an operand is of a floating type: a real literal, a variable of a
// floating type, or a cast to one.
bool isRealOperand(const TLineRun& run, const std::string& operand) {
  static const char* const kMark = "_____checkTypeConvert_____";
  for (const TMatch& token : regExMatches(operand, R"(\.?\d[\w.]*|[A-Za-z_]\w*)")) {
    std::string text = token.value();
    if (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.') {
      if (text.starts_with("0x") || text.starts_with("0X")) continue;
      if (text.find_first_of(".eE") != std::string::npos) return true;
      continue;
    }
    if (text.starts_with(kMark)) text.erase(0, std::string(kMark).size());
    if (isFloatTypeName(text)) return true;
    const TCType* type = run.findVar(text);
    if (type && !type->isNowPointer() && isFloatTypeName(type->typeName)) return true;
  }
  return false;
}

// `/` becomes `div` between integers; where an operand is real, `/` stays.
bool convertDivision(TLineRun& run, std::string& line) {
  std::string result;
  result.reserve(line.size() + 8);
  TScanState state = ssCode;
  bool changed = false;
  size_t pos = 0;
  while (pos < line.size()) {
    const char next = pos + 1 < line.size() ? line[pos + 1] : '\0';
    if (state == ssCode && line[pos] == '/' && next != '/' && next != '*') {
      size_t leftEnd = pos;
      while (leftEnd > 0 && std::isspace(static_cast<unsigned char>(line[leftEnd - 1])))
        --leftEnd;
      const size_t leftStart = operandStartBefore(line, leftEnd);
      const std::string left = line.substr(leftStart, leftEnd - leftStart);
      const std::string right = line.substr(pos + 1, operandEndAfter(line, pos + 1) - pos - 1);
      if (!isRealOperand(run, left) && !isRealOperand(run, right)) {
        result += " div ";
        ++pos;
        changed = true;
        continue;
      }
    }
    scanCodeStep(line, state, &result, pos);
  }
  if (changed) line = std::move(result);
  return changed;
}

bool isCommentOrBlankKind(const TSegment& item) {
  if (!item.option) return false;
  const TExpressType kind = item.option->expressType;
  return kind == etNone || kind == etSingleComment || kind == etMultiComment || kind == etBlank;
}

// Pascal has no `;` before `else`: the nearest earlier code statement loses
// it. The first statement of the body counts too; #else is no else.
bool dropSemicolonBeforeElse(TLineRun& run, std::string& line) {
  if (!run.codeLines || !regExMatch(line, R"((?<!\#)\belse\b)", true).success()) return false;
  TSegmentList& items = *run.codeLines;
  for (int i = std::min<int>(run.idx, static_cast<int>(items.count())) - 1; i >= 0; --i) {
    TSegment& item = items[static_cast<size_t>(i)];
    if (isCommentOrBlankKind(item) || trimText(item.text).empty()) continue;
    std::string text = trimRight(item.text);
    if (text.ends_with(';')) {
      while (text.ends_with(';'))
        text.pop_back();
      item.text = text + "\r\n";
    }
    break;
  }
  return false;
}

// fprintf to a stream: a format with arguments becomes Format, one without
// is written as it stands (its `%%` is a single `%` then). The format is read
// escape by escape: "\\n" ends with a backslash, not a line.
struct TFprintfRow {
  const char* pattern;
  const char* call;
  bool hasParams;
};

static const TFprintfRow kFprintfRows[] = {
    {R"re(^(?<indent>\s*)fprintf\s*\(\s*(?<output>\w[\w\d_]*),\s*['"](?<formatstr>(?:[^'"\\]|\\.)*?)(?<newline>\\n)['"]\s*,\s*(?<params>.*)\);)re",
     "WriteLn", true},
    {R"re(^(?<indent>\s*)fprintf\s*\(\s*(?<output>\w[\w\d_]*),\s*['"](?<formatstr>(?:[^'"\\]|\\.)*)['"]\s*,\s*(?<params>.*)\);)re",
     "Write", true},
    {R"re(^(?<indent>\s*)fprintf\s*\(\s*(?<output>\w[\w\d_]*),\s*['"](?<formatstr>(?:[^'"\\]|\\.)*?)(?<newline>\\n)['"]\s*\);)re",
     "WriteLn", false},
    {R"re(^(?<indent>\s*)fprintf\s*\(\s*(?<output>\w[\w\d_]*),\s*['"](?<formatstr>(?:[^'"\\]|\\.)*)['"]\s*\);)re",
     "Write", false},
};

bool convertFprintf(TLineRun&, std::string& line) {
  bool changed = false;
  for (const TFprintfRow& row : kFprintfRows) {
    auto writeCall = [&](const std::string&, size_t, size_t&, const TMatch* match,
                         TSegmentList& output, TMatchPart part, bool& keepOriginal) {
      if (!keepUnlessMatch(part, keepOriginal)) return;
      std::string format = match->groupValue("formatstr");
      std::string call = match->groupValue("indent") + row.call;
      if (row.hasParams) {
        call += "(Format('" + format + "',[" + match->groupValue("params") + "]));";
      } else {
        replaceAll(format, "%%", "%");
        call += "('" + format + "');";
      }
      output.add(std::move(call));
      changed = true;
    };
    std::string out;
    regExWalkText(row.pattern, line, writeCall, true, -1, out);
    line = std::move(out);
  }
  return changed;
}

// `p = new T[n]`, now `p := T.Create[n]`: a dynamic array of a base type.
bool convertArrayAllocation(TLineRun& run, std::string& line) {
  static const char* const kAllocation =
      R"((?<name>\w+)(\s*:\s*(?<type>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?))?\s*:=[\s\S]*\b(?<baseType>\w+)\b\.Create\[(?<e1>[\s\S]+?)\]/i)";
  const TMatch m = regExMatch(line, kAllocation, true);
  if (!m.success()) return false;
  const std::string baseType = m.groupValue("baseType");
  if (!BaseTypeNames.contains(baseType)) return false;
  const TCType* type = run.findVar(m.groupValue("name"));
  const std::string factory = type && !type->isOrgPointer() ? "CreateArray" : "CreatePointer";
  return TRegExReplace(line,
                       R"(\b)" + literalPattern(baseType) + R"(\b\.Create\[(?<e1>[\s\S]+?)\]/i)",
                       "TObjFactory." + factory + "<" + baseType + ">(${e1})");
}

// The conditional expressions replaced at step 8 come back, the last made
// first: an outer expression holds the names of the nested ones.
bool substitutePlaceholders(TLineRun& run, std::string& line) {
  if (!run.ownPlaceholders || run.ownPlaceholders->Count() == 0) return false;
  const std::vector<std::string> names = run.ownPlaceholders->keys();
  for (auto name = names.rbegin(); name != names.rend(); ++name)
    replaceAll(line, *name, run.ownPlaceholders->GetItem(*name));
  run.placeholders = nullptr;
  run.ownPlaceholders.reset();
  return true;
}

// A character literal next to `+` or `-` is a number in C: ord('a') + 1.
// Decided on the C text, where a character literal ('/') and a
// one-character string ("/") still differ.
bool wrapCharArithmetic(TLineRun&, std::string& line) {
  std::string result;
  result.reserve(line.size() + 8);
  TScanState state = ssCode;
  bool changed = false;
  size_t pos = 0;
  while (pos < line.size()) {
    if (state == ssCode && line[pos] == '\'') {
      TMatch literal =
          engineMatch(line.substr(pos), R"(^'(?:\\(?:[0-7]{1,3}|x[0-9a-fA-F]+|.)|[^'\\])')");
      if (literal.success()) {
        const size_t end = pos + literal.length();
        size_t before = pos, after = end;
        while (before > 0 && std::isspace(static_cast<unsigned char>(line[before - 1])))
          --before;
        while (after < line.size() && std::isspace(static_cast<unsigned char>(line[after])))
          ++after;
        const bool arithmetic =
            (before > 0 && (line[before - 1] == '+' || line[before - 1] == '-')) ||
            (after < line.size() && (line[after] == '+' || line[after] == '-'));
        if (arithmetic) {
          result += "ord(" + literal.value() + ")";
          pos = end;
          changed = true;
          continue;
        }
      }
    }
    scanCodeStep(line, state, &result, pos);
  }
  if (changed) line = std::move(result);
  return changed;
}

bool convertStringLiteralsStep(TLineRun&, std::string& line) {
  return convertStringLiterals(line);
}

// A `void **` parameter is handed on as an untyped pointer. The parameters
// in the types are the routine's own, so a routine's list is walked instead
// of all the types (which hold every global of the unit).
bool wrapPointerParameter(std::string& line, const std::string& name, const TCType& type) {
  if (!type.isParam() || !type.isDoubVoid) return false;
  const std::string word = literalPattern(name);
  if (regExMatch(line, R"(\bPointer\s*\(\s*)" + word + R"(\s*\))", true).success()) return false;
  std::string copy = line;
  if (!TRegExReplace(copy, R"(\b(?<e1>)" + word + R"()\b)", "Pointer(${e1})")) return false;
  line = std::move(copy);
  return true;
}

bool wrapPointerParameters(TLineRun& run, std::string& line) {
  if (run.aRouter) {
    for (const TVariable* param : run.aRouter->FParameters->getElements()) {
      const TCType* type = run.findVar(param->GetName());
      if (type && wrapPointerParameter(line, param->GetName(), *type)) return true;
    }
    return false;
  }
  for (const auto& [name, type] : *run.vars)
    if (wrapPointerParameter(line, name, type)) return true;
  return false;
}

bool markCasts(TLineRun&, std::string& line) {
  replaceAll(line, "_____checkTypeConvert_____", "(*checkTypeConvert*)");
  return true;
}

// --- the pipeline -------------------------------------------------------------

// Every rewrite sees the text as the rows before it left it: the order is
// the behaviour.
static const TLineRow kPipeline[] = {
    // Reference counting calls have no Pascal counterpart: they stay as comments.
    replace(5, R"(^(?<e1>\s*)(?<e2>[\s\S]*?(->)?\b(AddRef)\b\(\s*\)\s*;))", "${e1}//${e2}")
        .needs("AddRef")
        .sets(&TLineRun::finished),
    replace(6, R"(^(?<e1>\s*)(?<e2>[\s\S]*?(->)?\b(DllAddRef|DllRelease)\b\(\s*\)\s*;))",
            "${e1}//${e2}")
        .needs("Dll")
        .sets(&TLineRun::finished),
    replace(7, R"(^(?<e1>\s*)(?<e2>(?<e3>[\s\S]+)(->)\b(Release)\b\(\s*\)\s*;))", "${e1}//${e2}")
        .needs("Release")
        .sets(&TLineRun::finished),
    step(8, convertTernariesStep),
    // An initialiser of braces around the NUL character.
    replace(9, R"(=\s*{\s*'\\0'\s*})", "").needs("{"),
    step(10, convertInitialiser).needs("{"),
    step(11, convertCompoundAssignment).needs("="),
    // a = b = 0; becomes two assignments, the inner one first.
    replace(
        11,
        R"((?<idn>^\s*)(?<target>\w+(?:(?:->|\.)\w+|\[[^\]]*\])*)\s*=(?!=)\s*(?<source>\w+(?:(?:->|\.)\w+|\[[^\]]*\])*)\s*=(?!=)\s*(?<value>[^;]+);)",
        "${idn}${source} = ${value};${idn}${target} = ${source};")
        .needs("="),
    step(12, convertOutputCallsStep),
    step(13, commentParameterStatement).when(hasVars),
    walk(14,
         R"((?<e0>^\s*)(?<if>\bif\b[\s\S]+?)(?<e1>\w+)(?<op>\s*(?<![=><\!])=)(?<e2>[^=][\s\S]+))",
         hoistIfAssignment)
        .needs("if"),
    step(15, convertForHeaderStep).needs("for").sets(&TLineRun::forHeader),
    step(16, convertAndOrStep),
    replace(17, R"((?<e1>\s*)\breturn\b\s*;)", "${e1}Exit;").needs("return"),
    // A return anywhere in the statement (after a one-line condition too),
    // up to the `;` outside literals.
    walk(18, R"re((?<idn>\s*)\breturn\b(?<e2>(?:'(?:\\.|[^'\\])*'|"(?:\\.|[^"\\])*"|[^;'"])+?);)re",
         convertReturn)
        .needs("return"),
    replace(19, R"(\(\s*const\s+(?<e1>\w+)?\s*\))", "(${e1})").needs("const"),
    replace(20, R"(\bconst\b)", "").needs("const"),
    codeReplace(21, "^", " xor "),
    walk(22, R"((?<idn>^\s*)\bdelete\b\s*(\[\s*\])?\s*(?<e1>[\s\S]*)\s*;)", convertDelete)
        .needs("delete"),
    // Needs the for header flag of 15. Keywords are whole words: off_t and
    // ifstream are types; statements such as typedef, using and throw are no
    // declarations of a variable. The pointer marks may stand next to the name too
    // (T *p), which C code mostly writes; `struct` before a type goes, and
    // `static` is marked; the statement ends at its `;` outside literals.
    walk(
        23,
        R"re((?<idn>^\s*)(?<e0>\b(?!(?:const|goto|else|if|case|switch|of|result|return|inherited|do|typedef|using|throw)\b|\=))(?<static>static\s+)?(?:(?:struct|union|enum)\s+)?(?<type>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?)(?:\s+|\s*(?<marks>\*\*|\*|&)\s*)(?!if\b)(?<name>\b\w+\b(\*)?)\s*(?<right>(?:'(?:\\.|[^'\\])*'|"(?:\\.|[^"\\])*"|[^;'"])*?;))re",
        convertDeclaration)
        .once()
        .when(notForHeader),
    walk(24, R"(&(?=\w))", convertAddressOf).needs("&"),
    step(25, convertCasts).needs("(").sets(&TLineRun::castMarked),
    // Reference declarations.
    replace(26, R"((?<e1>\w+)&\s+(?<e2>\w+)\s*=)", "${e1} ${e2} =").needs("&"),
    // Only a unary & takes the address of a group; a & (b) is a bitwise and.
    replace(27, R"((?<pre>(?:^|[=(,!~+\-*/%<>?:|^{};]|\breturn)\s*)&\()", "${pre}(").needs("&("),
    // A pointer cast becomes a plain cast.
    replace(28, R"(\(\s*(?<e1>\w+)\s*\*\s*\))", "(${e1})").needs("*"),
    walk(29, R"(\bif\s*\(\s*\*(?<e1>\w+)\s*\))", convertIfDeref).needs("if").when(hasVars),
    walk(30, R"(\*\w+)", convertDeref).needs("*"),
    step(31, convertDerefGroup).needs("*("),
    // T* x = loses the star.
    replace(32, R"((?<e0>\s*)(?<e1>\w+)\*(?<e2>\s+\w+\s*\=))", "${e0}${e1}${e2}").needs("*"),
    replace(33, R"(\bcase\b)", "").needs("case"),
    replace(34, R"(\bdefault\b\s*:)", "else ").needs("default"),
    replace(35, R"(\bswitch\b\s*\((?<e1>\s*\b\w+\b(\*)?\s*)\)\s*\{)", "case ${e1} of \r\n")
        .needs("switch")
        .sets(&TLineRun::switchDone),
    replace(36, R"(\bswitch\b\s*\((?<e1>[\s\S]+)\)\s*\{)", "case (${e1}) of \r\n")
        .needs("switch")
        .when(switchNotDone),
    replace(37, R"(\bnew\b\s*(\(\s*std\:\:nothrow\s*\))?\s*(?<e1>\w+))", "${e1}.Create")
        .needs("new"),
    step(38, convertInheritedCalls).needs("::"),
    // The := of these templates survives 53, which leaves := alone.
    replace(39, R"((?<indent>\s*)\bstrcpy\s*\(\s*(?<arg1>[^,^(]*)\s*\,\s*(?<arg2>[^)]*)\s*\)\s*\;)",
            "\\1\\2 := \\3;")
        .needs("strcpy"),
    replace(40, R"((?<indent>\s*)\bstrcat\s*\(\s*(?<arg1>[^,^(]*)\s*\,\s*(?<arg2>[^)]*)\s*\)\s*\;)",
            "\\1\\2 := \\2 + \\3;")
        .needs("strcat"),
    replace(41, R"(\bstrlen\(\s*(?<index>[^\)]+)\s*\))", "Length(\\1)").needs("strlen"),
    replace(42, R"(\bargc\b)", "ParamCount").needs("argc"),
    replace(43, R"(\bargv\[\s*(?<index>[^\]]+)\s*\])", "ParamStr(\\1)").needs("argv"),
    replace(44, R"(\bputs\(\s*(?<index>[^\)]+)\s*\))", "WriteLn(\\1)").needs("puts"),
    replace(45, R"((?<e0>^\s*)(?<e1>\w+)\+\+)", "${e0}Inc(${e1})").needs("++"),
    replace(46, R"((?<e0>^\s*)(?<e1>\w+)--)", "${e0}Dec(${e1})").needs("--"),
    // a[i]++; and p->n--; as statements.
    replace(46, R"((?<e0>^\s*)(?<e1>\w+(?:\[[^\]]*\]|->\w+|\.\w+)+)\+\+\s*;)", "${e0}Inc(${e1});")
        .needs("++"),
    replace(46, R"((?<e0>^\s*)(?<e1>\w+(?:\[[^\]]*\]|->\w+|\.\w+)+)--\s*;)", "${e0}Dec(${e1});")
        .needs("--"),
    walk(47, R"((?<=\w)(?<e1>(\+\+)|(--)))", convertPostIncDec),
    walk(48, R"((?<e1>(\+\+)|(--))(?=\w))", convertPreIncDec),
    walk(49, R"(\b(?<e_if>(if|while)\b)(?<left>\s*\()(?<not>\s*\!)?(?<e3>[\s\S]+)\))",
         convertIfWhile)
        .needs("("),
    replace(50, R"(^(?<indent>\s*)do\s*\{(?<body>[^\}]*)\}\s*(while)\s*\((?<expr>[^)]*)\s*\)\s*;)",
            "\\1repeat \\2 until not(\\4);")
        .needs("do"),
    step(51, convertAtoi).needs("atoi"),
    step(52, convertPutchar).needs("putchar"),
    // `=!` is never part of `!=`; `:=` written by earlier rows stays.
    replace(53, R"((?<![<>=!:])=(?![=<>]))", ":=").needs("="),
    codeReplace(54, "==", "="),
    codeReplace(55, "!=", "<>"),
    codeReplace(56, "!", " not "),
    codeReplace(57, "&&", " and "),
    codeReplace(58, "||", " or "),
    codeReplace(59, "%", " mod "),
    codeReplace(60, "&", " and "),
    codeReplace(61, "~", " not "),
    codeReplace(62, "|", " or "),
    step(63, convertDivision).needs("/"),
    codeReplace(64, ">>", " shr "),
    codeReplace(65, "<<", " shl "),
    codeReplace(66, "->", "."),
    // A leading `::` (global scope) goes.
    replace(67, R"((?<!\w)::)", "").needs("::"),
    codeReplace(68, "::", "."),
    replace(69, R"((?<e0>\s+){)", "${e0}begin ").needs("{"),
    replace(70, R"((?<e0>\s+)})", "${e0}end; ").needs("}"),
    codeReplace(71, "{", " begin "),
    codeReplace(72, "}", " end; \r\n"),
    step(73, dropSemicolonBeforeElse).needs("else"),
    replace(74, R"(\batan\s*\()", "arctan(").needs("atan"),
    replace(75, R"(^(\s*)\#ifdef\s+(.*)$)", "\\1{$IFDEF \\2}").needs("#"),
    replace(76, R"(^(\s*)\#ifndef\s+(\b\w+\b(\*)?)\s*$)", "\\1{$IFNDEF \\2}").needs("#"),
    replace(77, R"(^(\s*)\#if\s+(.*)$)", "\\1{$IF \\2}").needs("#"),
    replace(78, R"(^(\s*)\#else\s*$)", "\\1{$ELSE}").needs("#"),
    replace(79, R"(^(\s*)\#endif\s*$)", "\\1{$ENDIF}").needs("#"),
    replace(80, R"(^(\s*)\#define\s+(\b\w+\b(\*)?)\s*$)", "\\1{$DEFINE \\2}").needs("#"),
    step(81, convertFprintf).needs("fprintf"),  // 81 to 84
    replace(85, R"(\bNULL\b)", "nil").needs("NULL"),
    // Integer suffixes (U, L, UL, LL, ULL in either case and order) go.
    replace(86, R"(\b(\d+)(?:[uU](?:ll|LL|l|L)?|(?:ll|LL|l|L)[uU]?)\b)", "\\1"),
    // Float suffixes go: 2.f is 2.0, 0.5f is 0.5.
    replace(86, R"((?<![\w.])(\d+)\.[fFlL]\b)", "\\1.0").needs("."),
    replace(
        86,
        R"((?<![\w.])(\d+\.\d*(?:[eE][+-]?\d+)?|\.\d+(?:[eE][+-]?\d+)?|\d+[eE][+-]?\d+)[fFlL]\b)",
        "\\1"),
    codeReplace(87, "Writeln('')", "Writeln"),
    codeReplace(88, "(int32_t)", ""),
    codeReplace(89, "(int64_t)", ""),
    codeReplace(90, "\\n'", "'+sLineBreak"),
    codeReplace(91, "''+", ""),
    codeReplace(92, " +''", ""),
    codeReplace(93, "Write(sLineBreak)", "WriteLn"),
    replace(94, R"(else(\s*);(\s*))", "else\\1\\2").needs("else"),
    replace(95, R"(;(\s*)else(\s*))", "\\1else\\2").needs("else"),
    replace(
        96,
        R"(\bfloat\s*\(\s*(?<val>(?:[^a-zA-Z])[\+\-]?[0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)\s*\))",
        "\\1")
        .needs("float"),
    replace(97, R"(\bfloat\s*\(\s*(?<val>\b\w+\b(\*)?)\s*\))", "\\1").needs("float"),
    replace(98, R"(\bfloat\s*\(\s*(?<val>[^)]*)\s*\))", "(\\1)").needs("float"),
    replace(99, R"(\bthis\b)", "self").needs("this"),
    replace(100, R"(\bwcslen\b)", "Length").needs("wcslen"),
    step(101, convertArrayAllocation).needs("[").sets(&TLineRun::arraysDone),
    walk(102, R"((?<idn>^\s*)(?<name>\w+)\s*:=(?<value>[\s\S]+);)", convertAutoFreeAssign)
        .needs(":=")
        .when(autoFreeAssign),
    step(103, substitutePlaceholders),
    walk(104, R"((?<e1>\w+)(?<pin>\^)?\s*(?<op>=|<>)\s*nil)", convertNilCompare)
        .needs("nil")
        .when(hasVars),
    walk(105, R"((?<op>isTrue|isFalse)\s*\(\s*(?<e1>\w+)(?<pin>\^)?\s*\))", convertTruthCall)
        .needs("is")
        .when(hasVars),
    replace(106, R"(\bisTrue0\b)", "isTrue").needs("isTrue0"),
    walk(107, R"(\^)", checkPointerCaret).needs("^"),
    walk(108, R"((?<e>((?<name>\w+)[\s\S]*)?(\s*:(?<type>\w+))?\s*:=\s*)(?<value>\w+))",
         convertAssignedValue)
        .needs(":=")
        .within(upToLastAssignedValue),
    walk(109, R"(Exit\s*\((?<value>[\s\S]+)\))", convertExitValue).needs("Exit"),
    // Hexadecimal literals in $ form, the whole suffix dropped (UL, ULL, LL...).
    replace(110, R"(0[xX]([a-fA-F0-9]+)(?:[uU](?:ll|LL|l|L)?|(?:ll|LL|l|L)[uU]?)?\b)", "\\$\\1")
        .needs("0"),
    replace(111, R"(\(\s*\(\s*(?<e1>\w+)\s*\)\s*\))", "(${e1})").needs("("),
    replace(112, R"(\(\s*(?<e1>\w+\s*\(\s*\w+\s*\)\s*)\s*\)\s*\()", "${e1}(").needs("("),
    // 114 and 115 run before 113: see wrapCharArithmetic.
    step(114, wrapCharArithmetic).needs("'"),
    step(113, convertStringLiteralsStep),
    replaceQuotesToo(116, R"(''\s*#(?<chr>\d+)\s*'')", "#${chr}").needs("#"),
    step(117, wrapPointerParameters).when(hasVars),
    step(118, markCasts).when(castsMarked),
};

bool runRow(const TLineRow& row, TLineRun& run, std::string& line) {
  switch (row.kind) {
    case rkReplace:
      return TRegExReplace(line, row.pattern, row.tmpl, true);
    case rkReplaceQuotesToo:
      return TRegExReplace(line, row.pattern, row.tmpl, false);
    case rkCodeReplace:
      return replaceInCode(line, row.pattern, row.tmpl, true);
    case rkStep:
      return row.fn(run, line);
    case rkWalk:
      break;
  }
  auto evaluate = [&](const std::string& text, size_t startPos, size_t& endPos, const TMatch* match,
                      TSegmentList& output, TMatchPart part, bool& keepOriginal) {
    TWalkPiece piece{text, startPos, endPos, match, output, part, keepOriginal};
    row.evaluator(run, piece);
  };
  const size_t end = row.scope ? row.scope(line) : line.size();
  std::string out;
  regExWalkText(row.pattern, line.substr(0, end), evaluate, true, row.maxCount, out);
  out.append(line, end, std::string::npos);
  if (out == line) return false;
  line = std::move(out);
  return true;
}

// Comments and blank items of a body are not statements: a block comment
// takes the Pascal {* ... *} form, nothing else changes.
bool isCommentOrBlankItem(TSegmentList* codeLines, int idx) {
  return codeLines && idx >= 0 && static_cast<size_t>(idx) < codeLines->count() &&
         isCommentOrBlankKind((*codeLines)[static_cast<size_t>(idx)]);
}

}  // namespace

bool convertLine(TRoutine* aRouter, std::string& line, const std::string& codeText,
                 TPlaceholders* placeholders, TVarTypes* vars, int idx, TSegmentList* codeLines,
                 TVariable* aVariable) {
  if (isCommentOrBlankItem(codeLines, idx)) {
    if ((*codeLines)[static_cast<size_t>(idx)].option->expressType == etMultiComment)
      line = engineReplace(line, R"(/\*(?<e1>[\s\S]*?)\*/)", "{* ${e1} *}", roMultiLine);
    return true;
  }
  if (trimText(line).empty()) return false;

  TLineRun run;
  run.aVariable = aVariable;
  run.PointerReg = R"((?<e1>P(\w+))\s*\(\s*)";
  run.aRouter = aRouter;
  run.codeText = &codeText;
  run.codeLines = codeLines;
  run.idx = idx;
  run.vars = vars;
  if (!placeholders) {
    run.ownPlaceholders = std::make_unique<TPlaceholders>();
    placeholders = run.ownPlaceholders.get();
  }
  run.placeholders = placeholders;
  bool found = false;
  peelLeadingComments(line, found, run.comments);

  for (const TLineRow& row : kPipeline) {
    if (row.guard && !row.guard(run)) continue;
    const char* needed = row.kind == rkCodeReplace ? row.pattern : row.literal;
    if (needed && line.find(needed) == std::string::npos) continue;
    const bool changed = runRow(row, run, line);
    if (row.flag) run.*row.flag = changed;
    if (run.finished) break;
  }
  line = run.comments.text() + line;
  return true;
}

}  // namespace quillon
