#include "reader/declarations.h"

#include <charconv>
#include <functional>

#include <fmt/format.h>

#include "reader/routine_reader.h"
#include "reader/type_finders.h"
#include "translate/code_split.h"
#include "translate/text_case.h"

namespace quillon {

// --- helpers ------------------------------------------------------------------

std::string getInitValue(const std::string& text) {
  const std::string trimmed = trimText(text);
  if (trimmed.empty()) return "";
  TMatch m = regExMatch(trimmed, R"((=(?<e2>[\s\S]*)))", true);
  return m.success() ? trimText(m.groupValue("e2")) : "";
}

std::string getArraySize(const std::string& text) {
  TMatch m = regExMatch(text, R"(\[(?<arrSize>[^\[\]]+)\])", true);
  return m.success() ? trimText(m.groupValue("arrSize")) : "";
}

bool isTypeWord(const std::string& word) {
  // Statements and type declarations that stand where a type would.
  static const char* const kNoTypes[] = {"return", "class", "using",  "struct",
                                         "union",  "enum",  "typedef"};
  for (const char* keyword : kNoTypes)
    if (word == keyword) return false;
  return true;
}

std::vector<std::string> splitAtCommas(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    pieces.push_back(text.substr(start, comma - start));
  pieces.push_back(text.substr(start));
  return pieces;
}

bool tryStrToInt(const std::string& text, int64_t& value) {
  std::string digits = trimText(text);
  bool negative = false;
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
    negative = digits[0] == '-';
    digits.erase(0, 1);
  }
  int base = 10;
  if (digits.starts_with("$")) {
    base = 16;
    digits.erase(0, 1);
  } else if (digits.starts_with("0x") || digits.starts_with("0X")) {
    base = 16;
    digits.erase(0, 2);
  }
  if (digits.empty()) return false;
  uint64_t magnitude = 0;
  auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  if (error != std::errc() || end != digits.data() + digits.size()) return false;
  value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

namespace {

int toInt(const std::string& text) {
  int64_t value = 0;
  tryStrToInt(text, value);
  return static_cast<int>(value);
}

bool isInt(const std::string& text) {
  int64_t value = 0;
  return tryStrToInt(text, value);
}

// --- the cascade ------------------------------------------------------------------

// Name, type, flags and value of a match of the array or constant row.
struct TDeclGroups {
  std::string name, type, value;
  bool isConst = false, isStatic = false;
};

TDeclGroups readDeclGroups(const TMatch& m) {
  TDeclGroups g;
  g.name = trimText(m.groupValue("name"));
  std::string parent = m.groupValue("parentClass");
  while (parent.ends_with(':'))
    parent.pop_back();
  g.isConst = !trimText(m.groupValue("const")).empty();
  g.isStatic = !trimText(m.groupValue("static")).empty();
  g.type = m.groupValue("type");
  if (!parent.empty()) {
    // A qualified definition of a static member is no constant.
    g.name = parent + "." + g.name;
    g.isConst = false;
  }
  g.value = getInitValue(m.groupValue("e1"));
  return g;
}

struct TArrayType {
  std::string type, value, singleType;
  bool isArray = false, is2dArray = false;
};

// "array[0..size -1] of "; an array of unknown size (extern int t[];) is an
// open array rather than one of -1 elements.
std::string arrayOf(const std::string& size, const char* minusOne) {
  return size.empty() ? "array of " : "array[0.." + size + minusOne + "] of ";
}

// The Pascal type of a C array declaration; a character array with a string
// initialiser is a string.
TArrayType genArrayTypeName(const std::string& type, std::string value, const std::string& arr1,
                            const std::string& arr2) {
  TArrayType a;
  replaceAll(value, "\"", "'");
  a.value = value;
  a.type = type;
  if (!arr1.empty() && (value.starts_with("'") || value.starts_with("L'"))) {
    a.type = "string";
    a.singleType = type;
  } else {
    size_t end = type.find_last_not_of("*&");
    a.singleType = end == std::string::npos ? "" : type.substr(0, end + 1);
    if (!arr1.empty()) {
      const std::string size1 = getArraySize(arr1);
      a.isArray = true;
      if (!arr2.empty()) {
        a.is2dArray = true;
        a.type = !value.empty() ? "TArray<TArray<" + type + "> >"
                                : arrayOf(size1, " -1") + arrayOf(getArraySize(arr2), "-1") + type;
      } else {
        a.type = !value.empty() ? "TArray<" + type + ">" : arrayOf(size1, " -1") + type;
      }
    }
  }
  return a;
}

using TDeclReader = bool (*)(const TMatch& m, std::string& text, TVariableList* list,
                             TVariable*& made);

// The variable name and type groups of rows 3 to 13.
std::string varName(const TMatch& m) {
  return m.groupValue("varname");
}
std::string varType(const TMatch& m) {
  return trimText(m.groupValue("vartype"));
}

bool readArray(const TMatch& m, std::string& text, TVariableList* list, TVariable*& made) {
  const TDeclGroups g = readDeclGroups(m);
  const TArrayType a = genArrayTypeName(g.type, g.value, trimText(m.groupValue("arr1")),
                                        trimText(m.groupValue("arr2")));
  made = TVariable::DoCreate(list, m.value(), g.name, g.isConst, a.type, TDir::inout, g.isStatic,
                             a.value, nullptr, a.singleType, a.isArray, a.is2dArray);
  text = "   ";
  return true;
}

bool readConstant(const TMatch& m, std::string& text, TVariableList* list, TVariable*& made) {
  const TDeclGroups g = readDeclGroups(m);
  made = TVariable::DoCreate(list, m.value(), g.name, g.isConst, g.type, TDir::inout, g.isStatic,
                             g.value);
  text = "   ";
  return true;
}

bool readStaticConstant(const TMatch& m, std::string&, TVariableList* list, TVariable*& made) {
  made = TVariable::DoCreate(list, m.value(), varName(m), true, m.groupValue("vartype"), TDir::in,
                             true, m.groupValue("value"));
  return true;
}

bool readCommentedConstant(const TMatch& m, std::string&, TVariableList* list, TVariable*& made) {
  made = TVariable::DoCreate(list, m.value(), varName(m), true, m.groupValue("vartype"), TDir::in,
                             false, m.groupValue("expression"));
  if (made) {
    std::string comment = trimText(m.groupValue("comment"));
    comment.erase(0, std::min(comment.find_first_not_of('/'), comment.size()));
    made->FComment = trimText(comment);
  }
  return true;
}

bool readValuelessConstant(const TMatch& m, std::string&, TVariableList* list, TVariable*& made) {
  made = TVariable::DoCreate(list, m.value(), varName(m), false, m.groupValue("vartype"), TDir::in,
                             false, "");
  return true;
}

bool readPlainVariable(const TMatch& m, std::string&, TVariableList* list, TVariable*& made) {
  if (!isTypeWord(varType(m))) return false;
  made =
      TVariable::DoCreate(list, m.value(), varName(m), false, varType(m), TDir::inout, false, "");
  return true;
}

bool readInitialisedVariable(const TMatch& m, std::string&, TVariableList* list, TVariable*& made) {
  if (!isTypeWord(varType(m))) return false;
  made = TVariable::DoCreate(list, m.value(), varName(m), false, m.groupValue("vartype"),
                             TDir::inout, false, "");
  return true;
}

bool readPointerVariable(const TMatch& m, std::string&, TVariableList* list, TVariable*& made) {
  if (!isTypeWord(varType(m))) return false;
  std::string type = m.groupValue("pointer");
  replaceAll(type, "*", "^");
  made = TVariable::DoCreate(list, m.value(), varName(m), false, type + varType(m), TDir::inout,
                             false, "");
  return true;
}

bool readLoopCounter(const TMatch& m, std::string&, TVariableList* list, TVariable*& made) {
  made = TVariable::DoCreate(list, m.value(), varName(m), false, "int", TDir::inout, false, "");
  return true;
}

bool read2DArray(const TMatch& m, std::string&, TVariableList* list, TVariable*& made) {
  const std::string size1 = trimText(m.groupValue("arraysize1"));
  const std::string size2 = trimText(m.groupValue("arraysize2"));
  if (isInt(size1) && isInt(size2))
    made = TVariable::DoCreate(list, m.value(), varName(m), false,
                               fmt::format("array[0..{},0..{}] of {}", toInt(size1) - 1,
                                           toInt(size2) - 1, m.groupValue("vartype")),
                               TDir::inout, false, "");
  return true;
}

bool read1DArray(const TMatch& m, std::string&, TVariableList* list, TVariable*& made) {
  const std::string size = trimText(m.groupValue("arraysize"));
  const std::string type = m.groupValue("vartype");
  std::string arrayType;
  if (size.empty())
    arrayType = "array of " + type;
  else if (isInt(size))
    arrayType = fmt::format("array[0..{}] of {}", toInt(size) - 1, type);
  else
    arrayType = fmt::format("array[0..({})-1] of {}", size, type);
  made = TVariable::DoCreate(list, m.value(), varName(m), false, arrayType, TDir::inout, false, "");
  return true;
}

bool readDeclarators(const TMatch& m, std::string& text, TVariableList* list, TVariable*& made) {
  if (!isTypeWord(varType(m))) return true;
  // The sizes are those of the last declarator that had them: every name of
  // the statement gets the same type.
  std::string type = m.groupValue("vartype");
  const std::string size1 = m.groupValue("arraysize1"), size2 = m.groupValue("arraysize2");
  if (!size1.empty())
    type = !size2.empty()
               ? fmt::format("Array[0..{},0..{}] of {}", toInt(size1) - 1, toInt(size2) - 1, type)
               : fmt::format("Array[0..{}] of {}", toInt(size1) - 1, type);
  for (const std::string& piece : splitAtCommas(m.groupValue("vars"))) {
    const std::string name = trimText(piece.substr(0, piece.find('[')));
    if (TVariable* v =
            TVariable::DoCreate(list, m.value(), name, false, type, TDir::inout, false, ""))
      made = v;
  }
  text = "   ";
  return true;
}

bool readMember(const TMatch& m, std::string& text, TVariableList* list, TVariable*& made) {
  if (!isTypeWord(varType(m))) return true;
  made = TVariable::DoCreate(list, m.value(), trimText(varName(m)), false, varType(m), TDir::inout,
                             !trimText(m.groupValue("static")).empty(), "");
  text = "   ";
  return true;
}

struct TDeclRow {
  const char* pattern;
  TDeclReader read;  // false: the statement goes on to the next row
};

// Most specific first; the first row that takes the statement decides.
static const TDeclRow kDeclRows[] = {
    // 1 arrays, with initial values and one or two dimensions; anchored at
    // the statement start so that a prototype's array parameter is no global
    {R"(^\s*(?:\w+\s+)*?(?<static>static\s+)?(?<const>\bconst\s+)?(struct\s+)?(?<type>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?)\s+(?<parentClass>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?::)?(?<name>\b\w+\b(\*)?)\s*(?<arr1>\[[^\[\]]*\])\s*(?<arr2>\[[^\[\]]*\])?(?<e1>[\s\S]*);)",
     readArray},
    // 2 constants; anchored, and the value must follow the name, so that a
    // prototype's const parameter is no constant
    {R"(^\s*(?:\w+\s+)*?(?<static>static\s+)?(?<const>\bconst\s+)(struct\s+)?(?<type>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?)\s+(?<parentClass>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?::)?(?<name>\b\w+\b(\*)?)(?<e1>\s*(?:=[\s\S]*)?);)",
     readConstant},
    // 3 static constants with a value
    {R"(^\s*(?<static>static)\s+(?<const>const)\s+(?<vartype>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?)\s+(?<varname>\b\w+\b(\*)?)\s*\=\s*(?<value>.*)\;$)",
     readStaticConstant},
    // 4 constants with a value and a trailing comment
    {R"(^\s*(?<const>const)\s+(struct\s+)?(?<vartype>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?)\s+(?<varname>\b\w+\b(\*)?)\s*=\s*(?<expression>.*)\s*;\s*(?<comment>.*)\s*;\s*$)",
     readCommentedConstant},
    // 5 constants without a value; the statement must end behind the name
    {R"(^\s*(?<const>const)\s+(struct\s+)?(?<vartype>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?)\s+(?<varname>\b\w+\b(\*)?)(?=\s*;))",
     readValuelessConstant},
    // 6 plain variables
    {R"(^\s*(struct\s+)?(?<vartype>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?)\s+(?<varname>\b\w+\b(\*)?)\s*;\s*$)",
     readPlainVariable},
    // 7 variables with an initialiser (the initialiser is not carried over)
    {R"(^\s*(struct\s+)?(?<vartype>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?)\s+(?<varname>\b\w+\b(\*)?)\s*=\s*(?<expression>.*)\s*;\s*$)",
     readInitialisedVariable},
    // 8 pointer variables: int **pp gives ^^int
    {R"(^(?<indent>\s*)(struct\s+)?(?<vartype>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?)\s+(?<pointer>[\*]{0,2})?(?<varname>\b\w+\b(\*)?)\s*;)",
     readPointerVariable},
    // 9 loop counters
    {R"(^(?<indent>\s*)for\s*\(\s*(?<vartype>int(?:\s+))(?<varname>\b\w+\b(\*)?)\s*\=\s*(?<min>[^\;])\s*;\s*(?<varname2>\b\w+\b(\*)?)\s*(?<op><[\=]{0,1})\s*(?<max>.*)\s*\;\s*(?<varname3>\w+\+\+)\s*\)\s*(.*))",
     readLoopCounter},
    // 10 two-dimensional arrays of number sizes
    {R"(^\s*(?<vartype>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?)\s+(?<varname>\b\w+\b(\*)?)\s*\[\s*(?<arraysize1>.*)\s*\]\s*\[\s*(?<arraysize2>.*)\s*\])",
     read2DArray},
    // 11 one-dimensional arrays
    {R"(^\s*(?<vartype>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?)\s+(?<varname>\b\w+\b(\*)?)\s*\[\s*(?<arraysize>.*)\s*\]\s*)",
     read1DArray},
    // 12 several declarators in one statement
    {R"(^\s*(?<vartype>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?)\s+(?<vars>((\b\w+\b(\*)?)\s*(\[\s*(?<arraysize1>\d)\s*\])?\s*(\[\s*(?<arraysize2>\d)\s*\])?\s*\,\s*)+\s*(\b\w+\b(\*)?))\s*(=\s*[^;]*)?;)",
     readDeclarators},
    // 13 static and bit-field members (the bit width is dropped)
    {R"((?<static>static\s+)?(?<vartype>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?)\s+(?<varname>(\b\w+\b(\*)?))\s*(:\s*\w+\s*)?;$)",
     readMember},
};

}  // namespace

TVariable* parserVarDeclaration(std::string& text, TVariableList* list) {
  if (trimText(text).empty()) return nullptr;
  for (const TDeclRow& row : kDeclRows) {
    TMatch m = regExMatch(text, row.pattern, true);
    if (!m.success()) continue;
    TVariable* made = nullptr;
    if (row.read(m, text, list, made)) return made;
  }
  return nullptr;
}

// --- labels -----------------------------------------------------------------------

TVariable* parserLabel(const std::string& line, TLabelList* list) {
  TMatch m = engineMatch(line, R"(^\s*(?!default\s*)(?<labelName>[a-zA-Z_$][\w]*)(?<!:):(?!:))");
  if (!m.success()) return nullptr;
  return TVariable::DoCreate(list, m.value(), m.groupValue("labelName"), false, "", TDir::none,
                             true, "");
}

void parserLabels(const std::vector<std::string>& lines, TLabelList* list) {
  for (const std::string& line : lines)
    parserLabel(line, list);
}

// --- global declarations ----------------------------------------------------------

namespace {

// One `#define NAME value` line; blanks may stand between "#" and "define".
const char* const kDefineLine =
    R"(#[^\S\n\r]*define[^\S\n\r]+(?<name>\b\w+\b(\*)?)[^\S\n\r]+(?<expr>[^\r\n]+))";

// Where the first comment of `text` starts in code (the text's length when
// it has none).
size_t commentStart(const std::string& text) {
  TScanState state = ssCode;
  size_t pos = 0;
  while (pos < text.size()) {
    if (state == ssCode && text[pos] == '/' && pos + 1 < text.size() &&
        (text[pos + 1] == '/' || text[pos + 1] == '*'))
      return pos;
    scanCodeStep(text, state, nullptr, pos);
  }
  return text.size();
}

// Every `#define` with a value becomes a global constant. A define inside a
// comment is none, and a comment behind the value is no part of it (it would
// comment out the ";" printed after the value).
void addDefineConstants(TPascalUnit& unit, const std::string& text) {
  TQuoteCursor quotes(text);
  for (const TMatch& m : regExMatches(text, kDefineLine)) {
    if (quotes.isQuoted(m.index(), 1)) continue;
    const std::string name = trimText(m.groupValue("name"));
    const std::string expr = trimText(m.groupValue("expr"));
    const std::string value = trimText(expr.substr(0, commentStart(expr)));
    if (value.empty() || value.starts_with("#include")) continue;
    TVariable* constant =
        TVariable::DoCreate(unit.FFieldList, m.value(), name, true, "", TDir::in, true, value);
    if (constant) constant->FPlace = vpGlobal;
  }
}

// Preprocessor lines (with the lines they continue onto) blanked; the line
// breaks stay, so positions in the text stay too.
std::string maskPreprocessorLines(const std::string& text) {
  std::string masked = text;
  bool directive = false, lineStart = true;
  char last = 0;  // the last character of the line so far
  for (size_t i = 0; i < masked.size(); ++i) {
    const char c = masked[i];
    if (c == '\r' || c == '\n') {
      const bool lineEnds = c == '\n' || i + 1 == masked.size() || masked[i + 1] != '\n';
      if (lineEnds) {
        directive = directive && last == '\\';
        lineStart = true;
        last = 0;
      }
      continue;
    }
    if (lineStart && c == '#') directive = true;
    if (c != ' ' && c != '\t') lineStart = false;
    last = c;
    if (directive) masked[i] = ' ';
  }
  return masked;
}

// The text without its comments. A block comment that never ends stays as
// it is, rather than taking the rest of the text with it unseen.
std::string withoutComments(const std::string& text) {
  TScanState state = ssCode;
  size_t pos = 0, commentStart = 0;
  while (pos < text.size()) {
    if (state == ssCode) commentStart = pos;
    scanCodeStep(text, state, nullptr, pos);
  }
  if (state != ssBlockComment) return stripComments(text);
  return stripComments(text.substr(0, commentStart)) + text.substr(commentStart);
}

// The parameter declarations of a K&R definition (between its parameter
// list and its body) blanked: they declare no globals.
std::string maskKnrParameters(std::string masked) {
  for (const TMatch& m :
       engineMatches(masked, R"(\)[^\S\r\n]*\r?\n(?<params>(?:[^;{}()]*;)+)\s*\{)")) {
    const TGroup& params = m.group(static_cast<size_t>(m.groupNumber("params")));
    for (size_t i = params.index; i < params.index + params.length; ++i)
      if (masked[i] != '\r' && masked[i] != '\n') masked[i] = ' ';
  }
  return masked;
}

// The brace depth after `code`, braces in literals not counted; never below
// zero, so a stray closing brace does not hide what follows.
int braceDepthAfter(const std::string& code, int depth) {
  TScanState state = ssCode;
  size_t pos = 0;
  while (pos < code.size()) {
    if (state == ssCode && code[pos] == '{') ++depth;
    if (state == ssCode && code[pos] == '}' && depth > 0) --depth;
    scanCodeStep(code, state, nullptr, pos);
  }
  return depth;
}

// A routine declaration (int add(int a, int b);) whole: it becomes a routine
// of the unit, or of its class, which a definition read later merges into.
bool readPrototype(TPascalUnit& unit, std::string& statement, bool isHeadFile) {
  const std::string trimmed = trimText(statement);
  if (!trimmed.ends_with(';') || trimmed.starts_with("typedef")) return false;
  const TMatch m = engineMatch(trimmed, kRoutinePattern, roMultiLine);
  if (!m.success() || m.index() != 0 || trimText(trimmed.substr(m.length())) != ";") return false;
  TClassDef* classDef = nullptr;
  std::unique_ptr<TRoutine> routine;
  if (!parserRoutine(unit, 0, classDef, trimmed, nullptr, routine, isHeadFile)) return false;
  classDef->AddRoutine(std::move(routine), nullptr);
  statement = "   ";
  return true;
}

// The readers a global statement is offered to, in order; the first that
// reads it takes it.
void readGlobalStatement(TPascalUnit& unit, std::string& statement, bool isHeadFile) {
  TVariable* v = parserTypedefAlias(statement, unit.FTypedefList);
  if (!v) v = parserVarDeclaration(statement, unit.FFieldList);
  if (!v) v = parserFunTypedef(statement, unit.FFunDefList);
  if (v)
    v->FPlace = vpGlobal;
  else
    readPrototype(unit, statement, isHeadFile);
}

}  // namespace

std::string readTopLevelStatements(const std::string& text,
                                   const std::function<void(std::string&)>& read) {
  // A statement that ends inside a brace block (the members of a block no
  // finder read, a body) is no declaration of this level; neither is what
  // stands on a preprocessor line or between a K&R parameter list and its
  // body.
  const std::string masked = maskKnrParameters(maskPreprocessorLines(text));
  const TSegmentList statements = splitSegmentsAt(TSegmentList::fromText(text), ";", true);
  std::string result;
  result.reserve(text.size());
  size_t offset = 0;
  int depth = 0;
  for (const TSegment& statement : statements) {
    std::string code = masked.substr(offset, statement.text.size());
    offset += statement.text.size();
    depth = braceDepthAfter(code, depth);
    const std::string before = code;
    if (depth == 0 && !trimText(code).empty()) read(code);
    result += code == before ? statement.text : code;
  }
  return result;
}

void AddGlobalDeclarations(TPascalUnit& unit, std::string& text, bool isHeadFile) {
  addDefineConstants(unit, text);
  TRegExReplace(text, kDefineLine, "      ");
  text = withoutComments(text);
  text = engineReplace(text, kDefineLine, "   ", roMultiLine);
  text = readTopLevelStatements(
      text, [&](std::string& statement) { readGlobalStatement(unit, statement, isHeadFile); });
}

}  // namespace quillon
