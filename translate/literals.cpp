#include "translate/literals.h"

#include <cctype>

#include "model/variable.h"
#include "translate/code_split.h"
#include "translate/conditions.h"
#include "translate/text_case.h"
#include "translate/utils.h"

namespace quillon {

namespace {

bool isWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The body of a C string literal between Pascal quotes: a bare `'` is
// doubled; escapes stay for convertStringLiterals.
std::string toSingleQuoted(const std::string& body) {
  std::string quoted = "'";
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\\' && i + 1 < body.size()) {
      quoted.append(body, i++, 2);
      continue;
    }
    quoted += body[i] == '\'' ? "''" : std::string(1, body[i]);
  }
  return quoted + "'";
}

// One operand that can be assigned: a name with member accesses and indexes.
bool isAssignable(const std::string& text) {
  return engineIsMatch(text, R"(^\*?\w+(?:(?:->|\.)\w+|\[[^\]]*\])*$)");
}

// --- output calls -----------------------------------------------------------------

// `x op= y;` as the assignment x := x op y. Only a compound operator in code
// with one operand before it is read; the text after the statement stays.
void convertCompoundForm(std::string& line) {
  static const char* const kCompound =
      R"(^(?<indent>\s*)(?<varname>.*)\s*(?<op>[\+\-\*\/\%\&\^\~])\s*\=\s*(?<expr>.*);)";
  const TMatch m = engineMatch(line, kCompound);
  if (!m.success()) return;
  const TGroup& op = m.group(static_cast<size_t>(m.groupNumber("op")));
  if (isInQuoteOrComment(line, op.index, op.length) ||
      !isAssignable(trimText(m.groupValue("varname"))))
    return;
  std::string filled = "<indent><varname> := <varname> <op> <expr>;";
  for (const char* group : {"indent", "varname", "op"})
    fillGroupPlaceholder(filled, m, group);
  std::string expr = ternaryToIfThen(m.groupValue("expr"));
  if (!engineIsMatch(expr, R"(^[a-zA-Z0-9\-\>\.\$\_]+$)")) expr = "(" + expr + ")";
  replaceAll(filled, "<expr>", expr);
  line = filled + line.substr(m.index() + m.length());
}

// printf with a format literal. The format ends at its closing quote, and a
// call inside a longer statement keeps the text around it.
struct TPrintfRow {
  const char* pattern;
  const char* call;  // null: Writeln when the format ends with \n, else Write
  bool hasParams;
};

// A third form with arguments (Writeln(Format(...)) after the format's \n)
// could only meet a printf inside a literal or comment once these rows ran;
// it is left out.
static const TPrintfRow kPrintfRows[] = {
    {R"re(\bprintf\s*\(\s*"(?<format_str>(?:[^"\\]|\\.)*?)\\n"\s*,\s*(?<params>.*)\s*\)\s*;)re",
     "writeln", true},
    {R"re(\bprintf\s*\(\s*"(?<format_str>(?:[^"\\]|\\.)*)"\s*,\s*(?<params>.*)\s*\)\s*;)re",
     "write", true},
    {R"re((?<indent>\s*)\bprintf\s*\(\s*"(?<format_str>(?:[^"\\]|\\.)*)"\s*\)\s*;)re", nullptr,
     false},
};

std::string printfCall(const TPrintfRow& row, const TMatch& match) {
  std::string format = match.groupValue("format_str");
  if (row.hasParams)
    return std::string(row.call) + "(format(" + toSingleQuoted(format) + ",[" +
           match.groupValue("params") + "]));";
  const bool newLine = format.ends_with("\\n");
  if (newLine) format.resize(format.size() - 2);
  // Without arguments nothing reads the format: %% is one %.
  replaceAll(format, "%%", "%");
  return match.groupValue("indent") + (newLine ? "Writeln(" : "Write(") + toSingleQuoted(format) +
         ");";
}

void convertPrintf(std::string& line) {
  if (line.find("printf") == std::string::npos) return;
  for (const TPrintfRow& row : kPrintfRows) {
    auto writeCall = [&row](const std::string&, size_t, size_t&, const TMatch* match,
                            TSegmentList& output, TMatchPart part, bool& keepOriginal) {
      if (keepUnlessMatch(part, keepOriginal)) output.add(printfCall(row, *match));
    };
    std::string out;
    regExWalkText(row.pattern, line, writeCall, true, -1, out);
    line = std::move(out);
  }
}

void convertScanf(std::string& line) {
  if (line.find("scanf") == std::string::npos) return;
  auto readCall = [](const std::string&, size_t, size_t&, const TMatch* match, TSegmentList& output,
                     TMatchPart part, bool& keepOriginal) {
    if (!keepUnlessMatch(part, keepOriginal)) return;
    std::string params = match->groupValue("params");
    std::erase(params, '&');
    output.add(match->groupValue("indent") + "Readln(" + params + ");");
  };
  std::string out;
  regExWalkText(
      R"re((?<indent>\s*)\bscanf\(\s*"(?<format_str>(?:[^"\\]|\\.)*)"\s*,\s*(?<params>.*)\s*\)\s*;)re",
      line, readCall, true, -1, out);
  line = std::move(out);
}

// The pieces of a `<<` chain, split outside literals.
std::vector<std::string> chainPieces(const std::string& chain) {
  std::vector<std::string> pieces;
  std::string piece;
  TScanState state = ssCode;
  size_t pos = 0;
  while (pos < chain.size()) {
    if (state == ssCode && chain.compare(pos, 2, "<<") == 0) {
      pieces.push_back(trimText(piece));
      piece.clear();
      pos += 2;
      continue;
    }
    scanCodeStep(chain, state, &piece, pos);
  }
  pieces.push_back(trimText(piece));
  return pieces;
}

// cout << a << "b" << endl; becomes Writeln(a,'b'); the statement's `;`
// follows the call.
void convertCout(std::string& line) {
  const std::string trimmed = trimText(line);
  const char* stream = trimmed.starts_with("std::cout") ? "std::cout" : "cout";
  if (!trimmed.starts_with(stream)) return;
  const size_t at = line.find(stream);
  const size_t chainStart = at + std::string(stream).size();
  size_t end = line.find_last_of(';');
  if (end == std::string::npos || end < chainStart) end = line.size();
  const std::vector<std::string> pieces = chainPieces(line.substr(chainStart, end - chainStart));
  if (pieces.size() < 2 || !pieces[0].empty()) return;  // no << right after the stream

  std::vector<std::string> args;
  bool newLine = false;
  for (size_t i = 1; i < pieces.size(); ++i) {
    const std::string& piece = pieces[i];
    const bool endl = piece == "endl" || piece == "std::endl";
    if (endl && i + 1 == pieces.size()) {
      newLine = true;
    } else if (endl) {
      args.push_back("sLineBreak");
    } else if (engineIsMatch(piece, R"re(^"(?:[^"\\]|\\.)*"$)re")) {
      args.push_back(toSingleQuoted(piece.substr(1, piece.size() - 2)));
    } else {
      args.push_back(piece);
    }
  }
  std::string call = newLine ? "Writeln" : "Write";
  if (!args.empty()) call += "(" + joinTexts(args, ",") + ")";
  line = line.substr(0, at) + call + (end < line.size() ? line.substr(end) : "");
}

// --- string literals --------------------------------------------------------------

enum TLiteralState { lsCode, lsSingle, lsDouble, lsLineComment, lsBlockComment };

// A literal prefix (L, u8, u, U) standing before a quote at `pos`: its
// length, 0 for none.
size_t literalPrefixAt(const std::string& text, size_t pos) {
  if (pos > 0 && isWordChar(text[pos - 1])) return 0;
  for (const char* prefix : {"u8", "L", "u", "U"}) {
    const size_t length = std::string(prefix).size();
    if (text.compare(pos, length, prefix) == 0 && pos + length < text.size() &&
        (text[pos + length] == '"' || text[pos + length] == '\''))
      return length;
  }
  return 0;
}

// The character codes of the escapes that Pascal writes outside quotes.
int controlEscapeCode(char c) {
  switch (c) {
    case 'a':
      return 7;
    case 'b':
      return 8;
    case 'f':
      return 12;
    case 'n':
      return 10;
    case 'r':
      return 13;
    case 't':
      return 9;
    case 'v':
      return 11;
    default:
      return -1;
  }
}

// The number written by up to `maxDigits` digits of `base` at `pos`; `used`
// receives how many were read.
long readDigits(const std::string& text, size_t pos, int base, size_t maxDigits, size_t& used) {
  long value = 0;
  used = 0;
  while (used < maxDigits && pos + used < text.size()) {
    const char c = text[pos + used];
    const int digit = std::isdigit(static_cast<unsigned char>(c))    ? c - '0'
                      : std::isxdigit(static_cast<unsigned char>(c)) ? std::tolower(c) - 'a' + 10
                                                                     : 99;
    if (digit >= base) break;
    value = value * base + digit;
    ++used;
  }
  return value;
}

// Appends the Pascal form of the escape whose backslash is at `pos`;
// returns how many characters it took. A code closes the literal, follows
// it and reopens it.
size_t appendEscape(const std::string& text, size_t pos, bool wide, std::string& out) {
  const char c = text[pos + 1];
  auto code = [&out](long value) { out += "'#" + std::to_string(value) + "'"; };
  size_t used = 0;
  switch (c) {
    case '\'':
      out += "''";
      return 2;
    case '"':
    case '\\':
    case '?':
      out += c;
      return 2;
    case '\r':
    case '\n':  // a line continuation joins the lines
      return pos + 2 < text.size() && text[pos + 2] == '\n' && c == '\r' ? 3 : 2;
    case 'x': {
      const long value = readDigits(text, pos + 2, 16, wide ? 8 : 2, used);
      if (used == 0) break;
      code(value);
      return 2 + used;
    }
    case 'u':
    case 'U': {
      const size_t digits = c == 'u' ? 4 : 8;
      const long value = readDigits(text, pos + 2, 16, digits, used);
      if (used != digits) break;
      code(value);
      return 2 + used;
    }
    default:
      if (c >= '0' && c <= '7') {
        code(readDigits(text, pos + 1, 8, 3, used));
        return 1 + used;
      }
      if (controlEscapeCode(c) >= 0) {
        code(controlEscapeCode(c));
        return 2;
      }
      break;
  }
  out.append(text, pos, 2);  // an escape Pascal does not know stays as it was
  return 2;
}

// After the closing quote at `pos` of a double-quoted literal: where the
// next double-quoted literal begins when only blanks stand between them
// (adjacent literals are one), else npos.
size_t adjacentLiteralAt(const std::string& text, size_t pos) {
  size_t next = pos + 1;
  while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next])))
    ++next;
  if (next >= text.size()) return std::string::npos;
  next += literalPrefixAt(text, next);
  return next < text.size() && text[next] == '"' ? next : std::string::npos;
}

}  // namespace

void convertOutputCalls(std::string& line) {
  convertCompoundForm(line);
  convertPrintf(line);
  convertScanf(line);
  convertCout(line);
}

bool convertStringLiterals(std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  TLiteralState state = lsCode;
  bool wide = false;
  size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    const char next = pos + 1 < text.size() ? text[pos + 1] : '\0';
    switch (state) {
      case lsCode:
        if (const size_t prefix = literalPrefixAt(text, pos)) {
          wide = text[pos] != 'u' || next != '8';
          pos += prefix;
          continue;
        }
        if (c == '\'' || c == '"') {
          state = c == '\'' ? lsSingle : lsDouble;
          out += '\'';
        } else if (c == '/' && (next == '/' || next == '*')) {
          state = next == '/' ? lsLineComment : lsBlockComment;
          out += c;
          out += next;
          ++pos;
        } else {
          out += c;
        }
        ++pos;
        continue;
      case lsSingle:
      case lsDouble:
        if (c == '\\' && !noBackslashEscapes && pos + 1 < text.size()) {
          pos += appendEscape(text, pos, wide, out);
        } else if ((state == lsSingle && c == '\'') || (state == lsDouble && c == '"')) {
          const size_t adjacent =
              state == lsDouble ? adjacentLiteralAt(text, pos) : std::string::npos;
          if (adjacent != std::string::npos) {
            pos = adjacent + 1;
            continue;
          }
          out += '\'';
          state = lsCode;
          wide = false;
          ++pos;
        } else {
          out += c == '\'' ? "''" : std::string(1, c);  // a quote inside a string is doubled
          ++pos;
        }
        continue;
      case lsLineComment:
        out += c;
        ++pos;
        if (c == '\r' || c == '\n') {
          if (next == '\r' || next == '\n') {
            out += next;
            ++pos;
          }
          state = lsCode;
        }
        continue;
      case lsBlockComment:
        if (c == '*' && next == '/') {
          out += "*/";
          pos += 2;
          state = lsCode;
        } else {
          out += c;
          ++pos;
        }
        continue;
    }
  }
  text = std::move(out);
  return true;
}

bool convertCharValue(const std::string& typeName, std::string& value) {
  if (CharTypeNames.contains(typeName)) {
    // The digits of a $ number are no number of their own.
    const bool numbers =
        TRegExReplace(value, R"((?<![+\-$])(?<e0>\s*)(?<e1>\b\d+)\b/i)", "${e0}#${e1}");
    const bool hex =
        TRegExReplace(value, R"((?<![+-])(?<e0>\s*)(?<e1>(?:\b0x|\$)\w+)\b/i)", "${e0}#${e1}");
    return numbers || hex;
  }
  if (NumberTypeNames.contains(typeName))
    return TRegExReplace(value, R"((L)?('[\w\W]'))", "ord($2)", false);
  return false;
}

}  // namespace quillon
