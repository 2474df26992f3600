#include "translate/conditions.h"

#include <fmt/format.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/copertator.h"
#include "model/variable.h"
#include "translate/code_split.h"
#include "translate/line_converter.h"
#include "translate/loops_switch.h"
#include "translate/text_case.h"
#include "translate/utils.h"

namespace quillon {

namespace {

// --- operators and code bytes ------------------------------------------------

// The precedence rank of an operator text (0 binds tightest), or -1. An
// operator listed twice ("&", "^") ranks as its first entry by length.
int operatorRank(const std::string& op) {
  for (const TOperatorRank& entry : COperatorsByLength())
    if (entry.text == op) return entry.rank;
  return -1;
}

// The longest operator of the table that starts at `pos` and ends by `limit`.
const TOperatorRank* operatorAt(const std::string& text, size_t pos, size_t limit) {
  static constexpr std::string_view kOperatorChars = ":.->[]()+!~@&^*/%<=|?";
  if (kOperatorChars.find(text[pos]) == std::string_view::npos) return nullptr;
  for (const TOperatorRank& entry : COperatorsByLength())
    if (pos + entry.text.size() <= limit && textAt(text, entry.text, pos)) return &entry;
  return nullptr;
}

bool opensComment(const std::string& text, size_t pos) {
  return textAt(text, "//", pos) || textAt(text, "/*", pos);
}

// Which bytes of text[0, limit) are code: outside literals and comments, and
// not the quote or comment mark that opens one.
std::vector<bool> codeBytes(const std::string& text, size_t limit) {
  std::vector<bool> code(limit, false);
  TScanState state = ssCode;
  size_t pos = 0;
  while (pos < limit) {
    const size_t at = pos;
    const TScanState before = state;
    scanCodeStep(text, state, nullptr, pos);
    if (before == ssCode && state == ssCode)
      for (size_t i = at; i < pos && i < limit; ++i)
        code[i] = true;
  }
  return code;
}

// Whether text[0, len) ends with `word` and every byte of it is code.
bool endsWithCode(const std::string& text, const std::vector<bool>& code, const std::string& word,
                  size_t len) {
  if (len < word.size() || !textAt(text, word, len - word.size())) return false;
  for (size_t i = len - word.size(); i < len; ++i)
    if (!code[i]) return false;
  return true;
}

// --- the operand scanners ----------------------------------------------------

// Where the expression that ends at `limit` begins: right after the nearest
// "{", ";", "return ", "var " or plain "=" before it; 0 when there is none.
// A comparison or compound assignment ("==", "<=", "+=") is no boundary.
size_t expressionStart(const std::string& text, const std::vector<bool>& code, size_t limit) {
  static const std::string kBoundaries[] = {"{", ";", "return ", "var "};
  for (size_t len = limit; len > 0;) {
    for (const std::string& word : kBoundaries)
      if (endsWithCode(text, code, word, len)) return len;
    if (!endsWithCode(text, code, "=", len)) {
      --len;
      continue;
    }
    size_t operatorLength = 0;
    for (const std::string& op : COperatorsEndingInEquals())
      if (endsWithCode(text, code, op, len)) {
        operatorLength = op.size();
        break;
      }
    if (operatorLength == 0) return len;
    len -= operatorLength;
  }
  return 0;
}

size_t skipBlanks(const std::string& text, size_t pos, size_t limit) {
  while (pos < limit && isBlankByte(text[pos]))
    ++pos;
  return pos;
}

size_t skipBlanksBack(const std::string& text, size_t pos) {
  while (pos > 0 && isBlankByte(text[pos - 1]))
    --pos;
  return pos;
}

// The "(" or "[" that opens the group closed at `close`; npos when none.
size_t groupOpen(const std::string& text, const std::vector<bool>& code, size_t close) {
  int depth = 0;
  for (size_t i = close + 1; i-- > 0;) {
    if (!code[i]) continue;
    const char c = text[i];
    if (c == ')' || c == ']') ++depth;
    if ((c == '(' || c == '[') && --depth == 0) return i;
  }
  return std::string::npos;
}

// Words that stand before a parenthesised group without calling it.
bool isStatementWord(const std::string& word) {
  static const char* const kWords[] = {"if",   "while", "for",  "switch", "return",
                                       "case", "do",    "else", "sizeof"};
  for (const char* w : kWords)
    if (word == w) return true;
  return false;
}

// The start of the operand of a postfix ++ or -- that stands at `limit`: a
// name or parenthesised group with the member accesses (".", "->", "::"),
// indexes and calls that bind tighter than the increment.
size_t postfixOperandStart(const std::string& text, const std::vector<bool>& code, size_t limit) {
  size_t pos = skipBlanksBack(text, limit);
  size_t start = pos;
  while (pos > 0 && code[pos - 1]) {
    const char c = text[pos - 1];
    if (c == ')' || c == ']') {
      const size_t open = groupOpen(text, code, pos - 1);
      if (open == std::string::npos) break;
      start = pos = open;
      // A group applies to the name or group written right before it.
      if (pos == 0 || !code[pos - 1]) break;
      const char before = text[pos - 1];
      if (before == ')' || before == ']') continue;
      if (!isNameByte(before)) break;
      size_t word = pos;
      while (word > 0 && code[word - 1] && isNameByte(text[word - 1]))
        --word;
      if (isStatementWord(text.substr(word, pos - word))) break;
      continue;
    }
    if (!isNameByte(c)) break;
    while (pos > 0 && code[pos - 1] && isNameByte(text[pos - 1]))
      --pos;
    start = pos;
    const size_t access = skipBlanksBack(text, pos);
    if (access >= 1 && code[access - 1] && text[access - 1] == '.') {
      pos = skipBlanksBack(text, access - 1);
    } else if (access >= 2 && code[access - 2] &&
               (textAt(text, "->", access - 2) || textAt(text, "::", access - 2))) {
      pos = skipBlanksBack(text, access - 2);
    } else {
      break;
    }
  }
  return start;
}

// --- nesting -----------------------------------------------------------------

// Counts the calls of a recursive conversion and refuses to go deeper than
// kMaxNesting: conditional expressions inside the branches of others.
class TNestingGuard {
 public:
  TNestingGuard(int& depth, const std::string& text) : FDepth(depth) {
    if (FDepth >= kMaxNesting) {
      std::string excerpt = trimText(text.substr(0, text.find_first_of("\r\n")));
      if (excerpt.size() > 60) excerpt = excerpt.substr(0, 60) + "...";
      throw ENestingTooDeep(fmt::format("nesting too deep in \"{}\"", excerpt));
    }
    ++FDepth;
  }
  ~TNestingGuard() { --FDepth; }
  TNestingGuard(const TNestingGuard&) = delete;
  TNestingGuard& operator=(const TNestingGuard&) = delete;

 private:
  int& FDepth;
};

thread_local int gTernaryDepth = 0;

// --- conditional expressions ---------------------------------------------------

// A conditional expression: "?", the true branch, and the ":" that is not
// part of "::".
constexpr const char* kTernaryPattern = R"((\?)(?<mid>[^\?]+?)((?<!:):(?!:)))";

// Twenty lower-case letters made from `serial`: the same serial always gives
// the same letters, and different serials letters that look unrelated.
std::string placeholderLetters(uint64_t serial) {
  std::string letters;
  uint64_t state = serial;
  while (letters.size() < 20) {
    state += 0x9E3779B97F4A7C15ULL;  // one step of splitmix64
    uint64_t bits = state;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ULL;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBULL;
    bits ^= bits >> 31;
    for (int i = 0; i < 10; ++i, bits /= 26)
      letters += static_cast<char>('a' + bits % 26);
  }
  return letters;
}

// A placeholder name for the next entry of `placeholders`: its letters occur
// neither in `line` nor in any entry yet, so substituting the names back can
// never hit anything else.
std::string newPlaceholderName(const TPlaceholders& placeholders, const std::string& line,
                               bool isBool) {
  for (uint64_t serial = static_cast<uint64_t>(placeholders.Count());; ++serial) {
    const std::string letters = placeholderLetters(serial);
    bool used = line.find(letters) != std::string::npos;
    for (const auto& [name, value] : placeholders)
      used = used || name.find(letters) != std::string::npos ||
             value.find(letters) != std::string::npos;
    if (!used) return (isBool ? "IS_" : "") + letters;
  }
}

// One part of a conditional expression converted as a statement of its own.
std::string convertPart(TRoutine* aRouter, std::string text, TPlaceholders& placeholders) {
  convertLine(aRouter, text, "", &placeholders, nullptr, 0, nullptr, nullptr);
  return text;
}

// The Pascal value a conditional expression stands for. A branch that calls
// a function makes an anonymous function called in place, so that only the
// chosen branch runs; true/false branches give the condition itself.
std::string ternaryValue(const std::string& condition, const std::string& whenTrue,
                         const std::string& whenFalse, bool& isBool) {
  if (isFuncValue(whenTrue) || isFuncValue(whenFalse))
    return "\n(function: Variant\nbegin\nif " + condition + " then \n   Exit(" + whenTrue +
           ");\nExit(" + whenFalse + " )\nend)() ";
  const std::string upperTrue = upperCase(trimText(whenTrue));
  const std::string upperFalse = upperCase(trimText(whenFalse));
  if (upperTrue == "TRUE" && upperFalse == "FALSE") {
    isBool = true;
    return condition;
  }
  if (upperTrue == "FALSE" && upperFalse == "TRUE") {
    isBool = true;
    return "not " + condition;
  }
  return "ifThen(" + condition + ", " + whenTrue + ", " + whenFalse + ")";
}

}  // namespace

// --- operand scanners --------------------------------------------------------

int findOperandEnd(const std::string& text, size_t& pos, size_t limit, const std::string& op) {
  const int rank = operatorRank(op);
  limit = std::min(limit, text.size());
  int parens = 0, brackets = 0;
  TScanState state = ssCode;
  while (pos < limit) {
    const char c = text[pos];
    if (state == ssCode && !opensComment(text, pos)) {
      if (parens == 0 && brackets == 0) {
        if (c == ',' || c == ';' || c == '{' || c == '}') return 1;
        const TOperatorRank* found = rank >= 0 ? operatorAt(text, pos, limit) : nullptr;
        if (found && found->rank >= rank) return static_cast<int>(found->text.size());
        if (found && std::strchr("()[]", c) == nullptr) {
          pos += found->text.size();  // binds tighter: part of the operand
          continue;
        }
      }
      if (c == '(') ++parens;
      if (c == ')') --parens;
      if (c == '[') ++brackets;
      if (c == ']') --brackets;
      if (parens < 0 || brackets < 0) return -1;
    }
    scanCodeStep(text, state, nullptr, pos);
  }
  pos = limit;
  return -1;
}

void findOperandStart(const std::string& text, size_t& endPos, size_t& startPos,
                      const std::string& op, size_t limit) {
  limit = std::min(limit, text.size());
  const std::vector<bool> code = codeBytes(text, limit);
  if (op == "++" || op == "--") {
    startPos = postfixOperandStart(text, code, limit);
    endPos = limit;
    return;
  }
  size_t pos = skipBlanks(text, expressionStart(text, code, limit), limit);
  // Inside an open bracket the operand begins after it (or after a comma).
  while (!isBalanced("([", ")]", text, limit, pos)) {
    size_t next = pos;
    while (next < limit && !(code[next] && std::strchr("([,", text[next]) != nullptr))
      ++next;
    if (next >= limit) break;
    pos = next + 1;
    if (pos >= limit) break;
  }
  for (;;) {
    startPos = pos;
    if (pos >= limit) break;
    const int length = findOperandEnd(text, pos, limit, op);
    if (length < 0) break;
    pos = skipBlanks(text, pos + length, limit);
  }
  endPos = std::min(pos, limit);
}

// --- truth tests -------------------------------------------------------------

namespace {

// Texts that are Boolean already: && and || chains, names beginning with
// "is" (isValid, obj->IsEmpty()), and the COM result tests.
bool looksBoolean(const std::string& t, bool isKnownName) {
  if (matchInCode(t, R"((&&)|(\|\|))").success()) return true;
  if (!isKnownName && matchInCode(t, R"((->|\.|::)?\b(_)?is/i)").success()) return true;
  return matchInCode(t, R"((FAILED|SUCCEEDED)\s*\()").success();
}

}  // namespace

bool convertCondition(std::string& cond, const TVarTypes* vars) {
  const std::string t = trimText(cond);
  if (t.empty()) return false;
  const std::string upper = upperCase(t);
  bool needWrap = upper != "TRUE" && upper != "FALSE";
  bool result = false;
  TCType type;
  const bool isKnownName = vars && vars->TryGetValue(t, type);
  if ((isKnownName && type.isBoolean()) || looksBoolean(t, isKnownName)) {
    result = true;
    needWrap = false;
  }
  if (needWrap && matchInCode(t, R"((?<!(<|>|-))(>=|<=|<|>|==|\!=)(?!(<|>|-)))").success()) {
    needWrap = false;
    result = true;
    if (!isWholeGroup('(', ')', t)) cond = wrapKeepingBlanks(cond, "(", ")");
  }
  std::string suffix = " isTrue";
  const TMatch negation = regExMatch(cond, R"(^(?<e0>\s*)(?<e1>\(?)\s*\!(?<e2>[\s\S]+))", false);
  if (negation.success() && negation.index() == 0) {  // a leading "!", not one on a later line
    cond = negation.expand("${e0}${e1}${e2}");
    suffix = " isFalse";
    needWrap = true;
  }
  if (needWrap) {
    result = true;
    cond = isWholeGroup('(', ')', t) ? wrapKeepingBlanks(cond, suffix, "")
                                     : wrapKeepingBlanks(cond, suffix + "(", ")");
  }
  return result;
}

// The operand after an && or || runs to the next || (an && binds tighter).
// When it holds && or || itself, it is a condition of its own whose first
// operand is converted too: the walk goes on into it, and `nested` keeps the
// operands it is inside (a chain a && b && c nests each operand in the one
// before, so they are kept in a list rather than in calls).
std::string convertAndOrCondition(const std::string& text, const TVarTypes* vars) {
  struct TOperand {
    size_t start, end;
  };
  std::vector<TOperand> nested;
  bool firstDone = false;  // the first operand of the innermost condition is converted
  auto convertOperands = [&](const std::string& whole, size_t startPos, size_t& endPos,
                             const TMatch*, TSegmentList& output, TMatchPart part,
                             bool& keepOriginal) {
    while (!nested.empty() && startPos >= nested.back().end) {
      nested.pop_back();
      firstDone = true;
    }
    if (part == mpMatch || part == mpTail || (part == mpGap && firstDone)) {
      keepOriginal = true;
      return;
    }
    const TOperand condition = nested.empty() ? TOperand{0, whole.size()} : nested.back();
    if (part == mpGap) {  // the last operand before the condition's first operator
      const std::string head = whole.substr(condition.start, endPos - condition.start);
      size_t operandEnd = 0, operandStart = 0;
      findOperandStart(head, operandEnd, operandStart, "", head.size());
      operandStart = std::clamp(condition.start + operandStart, startPos, endPos);
      std::string operand = whole.substr(operandStart, endPos - operandStart);
      convertCondition(operand, vars);
      output.add(whole.substr(startPos, operandStart - startPos) + operand);
      firstDone = true;
      return;
    }
    size_t operandEnd = startPos;
    findOperandEnd(whole, operandEnd, condition.end, "||");
    std::string operand = whole.substr(startPos, operandEnd - startPos);
    if (matchInCode(operand, R"(\|\||&&)").success()) {
      nested.push_back({startPos, operandEnd});  // the walk goes on inside the operand
      firstDone = false;
      return;
    }
    endPos = operandEnd;
    convertCondition(operand, vars);
    output.add(std::move(operand));
  };
  std::string output;
  regExWalkText(R"(\|\||&&)", text, convertOperands, true, -1, output);
  return output;
}

// --- conditional expressions ---------------------------------------------------

bool convertTernaries(TRoutine* aRouter, std::string& line, TPlaceholders& placeholders,
                      TVarTypes* vars) {
  TNestingGuard nesting(gTernaryDepth, line);
  bool replaced = false;
  for (TMatch match = regExMatch(line, kTernaryPattern, true); match.success();
       match = regExMatch(line, kTernaryPattern, true)) {
    const size_t question = match.index();
    size_t conditionEnd = 0, conditionStart = 0;
    findOperandStart(line, conditionEnd, conditionStart, "", question);
    std::string condition = line.substr(conditionStart, question - conditionStart);
    bool isBool = convertCondition(condition, vars);
    condition = convertPart(aRouter, trimText(condition), placeholders);
    const std::string whenTrue = convertPart(aRouter, match.groupValue("mid"), placeholders);
    const size_t falseStart = match.index() + match.length();
    size_t falseEnd = falseStart;
    findOperandEnd(line, falseEnd, line.size(), "");
    const std::string whenFalse = convertPart(
        aRouter, trimText(line.substr(falseStart, falseEnd - falseStart)), placeholders);
    const std::string value = ternaryValue(condition, whenTrue, whenFalse, isBool);
    const std::string name = newPlaceholderName(placeholders, line, isBool);
    line = line.substr(0, conditionStart) + name + trimText(line.substr(falseEnd));
    placeholders.Add(name, value);
    replaced = true;
  }
  return replaced;
}

bool isFuncValue(const std::string& text) {
  if (trimText(text).starts_with("ifThen")) return false;
  for (const TMatch& call : regExMatches(text, R"(\b(?<funcname>\w+)(\s*>?)\s*\()")) {
    if (isInQuoteOrComment(text, call)) continue;
    const std::string name = call.groupValue("funcname");
    if (!BaseTypeNames.contains(name) && !CastFunctionNames.contains(name)) return true;
  }
  return false;
}

std::string ternaryToIfThen(const std::string& text) {
  // The false branch runs to the next ")" (or the end); a ")" that closes a
  // group around the expression is kept, as is the text around the match.
  static constexpr const char* kPattern =
      R"((?<pre>)(?<condition>\w+\s*[\>\<=!\/\*\+\-]\s*\w+)\s*\?\s*(?<if_true>.*):\s*(?<if_false>[^\)]*)(?<close>[\)]?)(?<post>))";
  const TMatchCollection matches = engineMatches(text, kPattern, roSingleLine);
  if (matches.empty()) return text;
  std::string result;
  size_t done = 0;
  for (const TMatch& match : matches) {
    std::string piece = "<pre>ifthen(<condition> , <if_true> , <if_false>)<post>";
    for (const char* group : {"pre", "condition", "if_true", "if_false", "post"})
      fillGroupPlaceholder(piece, match, group);
    result.append(text, done, match.index() - done);
    result += piece + match.groupValue("close");
    done = match.index() + match.length();
  }
  return result + text.substr(done);
}

// --- casts -------------------------------------------------------------------

bool repeatTypeConvertReplace(std::string& line, const std::string& pattern) {
  bool marked = false;
  bool replaced = true;
  // Every pass turns one cast into a call; the bound only guards the loop.
  for (size_t pass = 0; replaced && pass <= line.size(); ++pass) {
    replaced = false;
    auto convertCast = [&](const std::string& text, size_t, size_t& endPos, const TMatch* match,
                           TSegmentList& output, TMatchPart part, bool& keepOriginal) {
      if (!keepUnlessMatch(part, keepOriginal)) return;
      size_t operandEnd = endPos;
      findOperandEnd(text, operandEnd, text.size(), "/");
      const std::string operand = trimText(text.substr(endPos, operandEnd - endPos));
      endPos = operandEnd;
      const std::string type = match->groupValue("type");
      const std::string lower = lowerCase(trimText(type));
      if (lower == "pointer") {
        output.add(operand);  // an untyped pointer needs no cast
      } else if (lower == "pchar" || (type.starts_with('I') && operand == "this")) {
        output.add(type + "(" + operand + ")");
      } else {
        output.add("_____checkTypeConvert_____" + type + "(" + operand + ")");
        marked = true;
      }
      replaced = true;
    };
    std::string converted;
    regExWalkText(pattern, line, convertCast, true, 1, converted);
    line = std::move(converted);
  }
  return marked;
}

// --- small helpers -----------------------------------------------------------

std::string arrayCount(const std::string& countEpr) {
  const TMatch match = regExMatch(countEpr, R"(\[(?<count>[\s\S]*?)\](?<countEpr>[\s\S]*))", false);
  return match.success() ? trimText(match.groupValue("count")) : "";
}

std::string arrayTypeName(const std::string& typeName, bool isArray) {
  return isArray ? "TArray<" + typeName + ">" : typeName;
}

bool endsWithWordAt(const std::string& text, const std::string& word, size_t len, bool needBlank) {
  len = std::min(len, text.size());
  if (len < word.size() || !textAt(text, word, len - word.size())) return false;
  const size_t before = len - word.size();
  return !needBlank || before == 0 || isBlankByte(text[before - 1]);
}

bool endsWithWordInCode(const std::string& text, const std::string& word, size_t len) {
  len = std::min(len, text.size());
  return endsWithWordAt(text, word, len, false) &&
         !isInQuoteOrComment(text, len - word.size(), word.size());
}

std::string textAfterLastWord(const std::string& text, const std::string& word) {
  const size_t at = text.rfind(word);
  return at == std::string::npos ? text : text.substr(at + word.size());
}

}  // namespace quillon
