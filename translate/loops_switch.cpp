#include "translate/loops_switch.h"

#include <fmt/format.h>
#include <utf8proc.h>
#include <algorithm>
#include <vector>

#include "translate/code_split.h"

namespace quillon {

namespace {

// The rows of convertForHeader, tried in order; the first that rewrites wins.
struct ForHeadRow {
  const char* pattern;
  const char* head;
  bool counting;  // through rewriteForLoop; otherwise a plain replace
};

static const ForHeadRow kForHeadRows[] = {
    // typed counter, post-increment
    {R"(\bfor\s*\(\s*(?<e1>\w+)\s+(?<e2>\w+)\s*\=\s*(?<e3>\w+)\s*;\s*(\2)\s*<(?<eq>=)?\s*(?<e4>[^;]+)\s*;\s*\2\+\+\s*\))",
     "for var ${e2}: Int32 = ${e3} to Int32(${e4})", true},
    // typed counter, pre-increment
    {R"(\bfor\s*\(\s*(?<e1>\w+)\s+(?<e2>\w+)\s*\=\s*(?<e3>\w+)\s*;\s*(\2)\s*<(?<eq>=)?\s*(?<e4>[^;]+)\s*;\s*\+\+\2\s*\))",
     "for var ${e2}: Int32 = ${e3} to Int32(${e4})", true},
    // counter declared elsewhere, post-increment
    {R"(\bfor\s*\(\s*(?<e2>\w+)\s*\=\s*(?<e3>\w+)\s*;\s*(\1)\s*<(?<eq>=)?\s*(?<e4>[^;]+)\s*;\s*(\1)\+\+\s*\))",
     "for ${e2} = ${e3} to ${e4}", true},
    // counter declared elsewhere, pre-increment
    {R"(\bfor\s*\(\s*(?<e2>\w+)\s*\=\s*(?<e3>\w+)\s*;\s*(\1)\s*<(?<eq>=)?\s*(?<e4>[^;]+)\s*;\s*\+\+(\1)\s*\))",
     "for ${e2} = ${e3} to ${e4}", true},
    // typed range loop
    {R"(\bfor\s*\(\s*(?<e1>\w+)\s+(?<e2>\w+)\s*:(?<e3>[^{]+?)\))",
     "for var ${e2} : ${e1} in ${e3} do ", false},
    // untyped range loop
    {R"(\bfor\s*\(\s*(?<e2>\w+)\s*:(?<e3>[^{]+?)\))", "for ${e2} in ${e3} do ", false},
    // endless loop: no initialisation, test or step
    {R"(\bfor\s*\(\s*;\s*;\s*\))", "while true do ", false},
};

// The loops convertForHeader turns into Pascal for heads (rows 1-4 and 6):
// the for splitter leaves them alone.
static const int kCountingLoopRows[] = {0, 1, 2, 3, 5};

// A case label: its colon is not one of a scope operator (case Color::Red:).
constexpr const char* kCaseLabel = R"((?<e1>\bcase\b\s+.+?\s*(?<!:):(?!:)))";

// Where the branch that starts at `from` ends: before the next case or
// default label of its own switch, or before the brace that closes the
// switch. The words in a nested block (a switch in the branch), in a literal
// or in a comment end nothing.
size_t branchEnd(const std::string& text, size_t from) {
  int depth = 0;
  TScanState state = ssCode;
  size_t pos = from;
  while (pos < text.size()) {
    if (state == ssCode) {
      const char c = text[pos];
      if (c == '{') ++depth;
      if (c == '}' && --depth < 0) return pos;
      if (depth == 0 && (wordAt(text, "case", pos) || wordAt(text, "default", pos))) return pos;
    }
    scanCodeStep(text, state, nullptr, pos);
  }
  return text.size();
}

// Rewrites the branch after the label `match` and appends both; the walk
// goes on after the branch.
void appendBranch(const std::string& text, const TMatch& match, bool flag, size_t& endPos,
                  TSegmentList& output) {
  const size_t bodyStart = match.index() + match.length();
  endPos = branchEnd(text, bodyStart);
  std::string body = text.substr(bodyStart, endPos - bodyStart);
  spliteInCaseCode(body, flag);
  wrapCaseBody(body);
  output.add(match.value() + body);
}

// The default branch at the end of a switch block.
std::string convertDefaultBranch(const std::string& tail, bool flag) {
  auto defaultBranch = [flag](const std::string& text, size_t, size_t& endPos, const TMatch* match,
                              TSegmentList& output, TMatchPart part, bool& keepOriginal) {
    if (keepUnlessMatch(part, keepOriginal)) appendBranch(text, *match, flag, endPos, output);
  };
  std::string out;
  regExWalkText(R"(\bdefault\s*:)", tail, defaultBranch, true, -1, out);
  return out;
}

// A whole switch block, from "switch" through the brace that closes it.
std::string convertSwitchBlock(const std::string& block, bool flag) {
  auto caseBranch = [flag](const std::string& text, size_t startPos, size_t& endPos,
                           const TMatch* match, TSegmentList& output, TMatchPart part,
                           bool& keepOriginal) {
    if (part == mpTail)
      output.add(convertDefaultBranch(text.substr(startPos, endPos - startPos), flag));
    else if (keepUnlessMatch(part, keepOriginal))
      appendBranch(text, *match, flag, endPos, output);
  };
  std::string out;
  regExWalkText(kCaseLabel, block, caseBranch, true, -1, out);
  return out;
}

// The line of `pos` in `text`, counted from `firstLine`; CR LF is one break.
int lineAt(const std::string& text, size_t pos, int firstLine) {
  int line = firstLine;
  for (size_t i = 0; i < pos && i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
      ++line;
  return line;
}

// Raises ENestingTooDeep when switch blocks in code nest deeper than
// kMaxNesting in `text`: the splitter goes one call deeper per level.
void checkSwitchNesting(const std::string& text, int firstLine) {
  std::vector<bool> opened;  // per open brace: whether it opened a switch block
  int switches = 0;
  bool switchHead = false;  // after the word switch, before its block
  TScanState state = ssCode;
  size_t pos = 0;
  while (pos < text.size()) {
    if (state == ssCode) {
      const char c = text[pos];
      if (c == 's' && wordAt(text, "switch", pos)) {
        switchHead = true;
      } else if (c == '{') {
        opened.push_back(switchHead);
        if (switchHead && ++switches > kMaxNesting)
          throw ENestingTooDeep(
              fmt::format("nesting too deep at line {}", lineAt(text, pos, firstLine)));
        switchHead = false;
      } else if (c == '}' && !opened.empty()) {
        if (opened.back()) --switches;
        opened.pop_back();
      } else if (c == ';') {
        switchHead = false;
      }
    }
    scanCodeStep(text, state, nullptr, pos);
  }
}

void checkSwitchNesting(const TSegmentList& segments) {
  int line = 1;
  for (const TSegment& segment : segments) {
    if (!segment.isProtected()) checkSwitchNesting(segment.text, line);
    line = lineAt(segment.text, segment.text.size(), line);
  }
}

}  // namespace

TSegmentList spliteCcodeSwitch(bool flag, const TSegmentList& segments) {
  checkSwitchNesting(segments);
  auto switchBlock = [flag](const std::string& text, size_t, size_t& endPos, const TMatch* match,
                            TSegmentList& output, TMatchPart part, bool& keepOriginal) {
    if (!keepUnlessMatch(part, keepOriginal)) return;
    std::string block;
    if (!extractGroup('{', '}', text, false, block, match->index())) {
      keepOriginal = true;  // no closing brace here: the text stays as it is
      return;
    }
    endPos = match->index() + block.size();
    output.add(convertSwitchBlock(block, flag));
  };
  TSegmentList switches =
      regExWalk(R"(\bswitch\s*\(\s*[\s\S]+?\s*\)\s*\{)", segments, switchBlock, false, -1);

  // A run of labels "case 1: case 2:" becomes one label list "case 1, case 2:".
  auto joinLabels = [](const std::string&, size_t, size_t&, const TMatch* match,
                       TSegmentList& output, TMatchPart part, bool& keepOriginal) {
    if (!keepUnlessMatch(part, keepOriginal)) return;
    std::string labels = match->groupValue("e1");
    TRegExReplace(labels, R"((?<e1>\bcase\b\s+.+?\s*)(?<!:):(?!:))", "${e1},", true);
    output.add(labels + match->groupValue("e2"));
  };
  return regExWalk(
      R"((?<e1>(\s*\bcase\b\s+.+?\s*(?<!:):(?!:))+)(?<e2>\s*\bcase\b\s+.+?\s*(?<!:):(?!:)))",
      switches, joinLabels, false, -1);
}

namespace {

// The first byte at or after `pos` that is neither white space nor part of
// a comment.
size_t skipBlanksAndComments(const std::string& text, size_t pos) {
  for (;;) {
    while (pos < text.size() && isBlankByte(text[pos]))
      ++pos;
    if (textAt(text, "//", pos))
      pos = std::min(text.find_first_of("\r\n", pos), text.size());
    else if (textAt(text, "/*", pos))
      pos = std::min(text.find("*/", pos), text.size() - 2) + 2;
    else
      return pos;
  }
}

// The end of the bracket group that opens at `pos`, or npos when none does.
size_t groupEnd(char open, char close, const std::string& text, size_t pos) {
  std::string group;
  if (pos >= text.size() || text[pos] != open ||
      !extractGroup(open, close, text, false, group, pos))
    return std::string::npos;
  return pos + group.size();
}

// The end of the statement that the keyword at `pos` begins and whose body
// is a brace block: "while (...) {...}", "for (...) {...}", "switch (...)
// {...}", "do {...} while (...)". npos for any other shape, such as a loop
// whose body is one statement without braces, or the "while" that ends a
// do loop.
size_t bracedStatementEnd(const std::string& text, size_t pos, const std::string& keyword) {
  pos = skipBlanksAndComments(text, pos + keyword.size());
  if (keyword != "do") pos = groupEnd('(', ')', text, pos);
  if (pos == std::string::npos) return pos;
  const size_t end = groupEnd('{', '}', text, skipBlanksAndComments(text, pos));
  if (keyword != "do" || end == std::string::npos) return end;
  const size_t test = skipBlanksAndComments(text, end);
  if (!wordAt(text, "while", test)) return end;
  const size_t testEnd = groupEnd('(', ')', text, skipBlanksAndComments(text, test + 5));
  return testEnd == std::string::npos ? end : testEnd;
}

}  // namespace

void spliteInCaseCode(std::string& text, bool flag) {
  auto branchCode = [flag](const std::string& whole, size_t startPos, size_t& endPos,
                           const TMatch* match, TSegmentList& output, TMatchPart part,
                           bool& keepOriginal) {
    if (part == mpAfterMatch) return;
    if (part != mpMatch) {  // the branch's own statements: its breaks go
      std::string piece = whole.substr(startPos, endPos - startPos);
      TRegExReplace(piece, R"(\s*\bbreak\s*;)", "", true);
      output.add(std::move(piece));
      return;
    }
    const size_t end = bracedStatementEnd(whole, match->index(), match->value());
    if (end == std::string::npos) {
      keepOriginal = true;  // the keyword alone; what follows is branch text
      return;
    }
    endPos = end;
    // A loop keeps its own break statements; a switch in it, or the switch
    // itself, is converted with its own branches.
    const std::string block = whole.substr(match->index(), end - match->index());
    output.add(spliteCcodeSwitch(flag, TSegmentList::fromText(block)).text());
  };
  std::string out;
  regExWalkText(R"(\b(while|for|foreach|do|switch)\b)", text, branchCode, true, -1, out);
  text = std::move(out);
}

void wrapCaseBody(std::string& text) {
  const std::string t = trimText(text);
  if (t.starts_with('{') && t.ends_with('}')) return;
  const std::string idn = regExMatch(text, R"(^(?<idn>\s*))", false).groupValue("idn");
  const auto semicolons = std::count(t.begin(), t.end(), ';');
  // One plain statement needs no block; a return becomes two statements.
  if (semicolons <= 1 && !matchInCode(text, R"(^\s*return\b)").success()) return;
  text = wrapKeepingBlanks(text, "{" + idn + "  ", idn + "}");
}

namespace {

bool isWrapBlank(int32_t cp) {
  switch (cp) {
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case ' ':
    case 0x85:
    case 0xA0:
      return true;
  }
  const auto category = utf8proc_category(cp);
  return category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL ||
         category == UTF8PROC_CATEGORY_ZP;
}

// The code point starting at `pos`, and its length in bytes (1 for a stray byte).
int32_t codePointAt(const std::string& text, size_t pos, size_t& length) {
  utf8proc_int32_t cp = -1;
  auto bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  utf8proc_ssize_t n =
      utf8proc_iterate(bytes + pos, static_cast<utf8proc_ssize_t>(text.size() - pos), &cp);
  length = n > 0 ? static_cast<size_t>(n) : 1;
  return n > 0 ? cp : -1;
}

}  // namespace

std::string wrapKeepingBlanks(const std::string& text, const std::string& opening,
                              const std::string& closing) {
  size_t leadEnd = 0, length = 0;
  while (leadEnd < text.size() && isWrapBlank(codePointAt(text, leadEnd, length)))
    leadEnd += length;
  if (leadEnd == text.size())  // white space only: it is both lead and trail
    return text + opening + closing + text;
  size_t trailStart = text.size();
  while (trailStart > leadEnd) {
    size_t start = trailStart - 1;
    while (start > leadEnd && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
      --start;
    if (!isWrapBlank(codePointAt(text, start, length))) break;
    trailStart = start;
  }
  return text.substr(0, leadEnd) + opening + text.substr(leadEnd, trailStart - leadEnd) + closing +
         text.substr(trailStart);
}

namespace {

// The parts of a rewritten loop that F2 and F3 share: the while head, the
// body, the step at its end.
std::string whileLoop(const std::string& idn, const std::string& test, const std::string& body,
                      const std::string& step) {
  std::string steps;
  prefixEachItem(step, idn, steps);
  return idn + "while (" + test + ")" + idn + "{" + body + idn + steps + ";" + idn + "}";
}

// The block of a loop whose head `match` ends with its opening brace, and
// the body inside the braces. False when the block has no closing brace.
bool loopBlock(const std::string& text, const TMatch& match, std::string& block,
               std::string& body) {
  if (!extractGroup('{', '}', text, false, block, match.index())) return false;
  if (block.size() <= match.length()) return false;
  body = block.substr(match.length(), block.size() - match.length() - 1);
  return true;
}

bool isBlank(const std::string& text) {
  return trimText(text).empty();
}

// Whether a loop head is one that convertForHeader turns into a Pascal for.
bool isCountingLoop(const std::string& head) {
  for (int row : kCountingLoopRows)
    if (regExMatch(head, kForHeadRows[row].pattern, true).success()) return true;
  return false;
}

}  // namespace

TSegmentList spliteCcodeFor(bool, const TSegmentList& segments) {
  // F1: a loop with no step; its body stays where it is.
  auto noStep = [](const std::string&, size_t, size_t&, const TMatch* match, TSegmentList& output,
                   TMatchPart part, bool& keepOriginal) {
    if (!keepUnlessMatch(part, keepOriginal)) return;
    if (isBlank(match->groupValue("e2"))) {
      keepOriginal = true;  // an endless loop: its head is cut out below
      return;
    }
    const std::string idn = match->groupValue("idn");
    std::string init;
    prefixEachItem(match->groupValue("e1"), idn, init);
    output.add(init + idn + "while (" + match->groupValue("e2") + ")");
  };
  // F2 and F3: a loop with a braced body becomes a while loop with the step
  // at the end of its body. A loop without a test is endless and keeps its
  // head; so does a counting loop (F3), which becomes a Pascal for head later.
  auto bracedLoop = [](bool general) {
    return [general](const std::string& text, size_t, size_t& endPos, const TMatch* match,
                     TSegmentList& output, TMatchPart part, bool& keepOriginal) {
      if (!keepUnlessMatch(part, keepOriginal)) return;
      std::string block, body;
      if (isBlank(match->groupValue("e1")) || (general && isCountingLoop(match->value())) ||
          !loopBlock(text, *match, block, body)) {
        keepOriginal = true;
        return;
      }
      endPos = match->index() + block.size();
      const std::string idn = match->groupValue("idn");
      std::string init;
      if (general) prefixEachItem(match->groupValue("e0"), idn, init);
      output.add(init + whileLoop(idn, match->groupValue("e1"), body, match->groupValue("e2")));
    };
  };
  // F4: every remaining head is cut out whole and protected.
  auto protectHead = [](const std::string& text, size_t, size_t& endPos, const TMatch* match,
                        TSegmentList& output, TMatchPart part, bool& keepOriginal) {
    if (!keepUnlessMatch(part, keepOriginal)) return;
    std::string head;
    if (!extractGroup('(', ')', text, false, head, match->index())) {
      keepOriginal = true;
      return;
    }
    endPos = match->index() + head.size();
    output.add(head, makeLineOption(etFor));
  };

  TSegmentList list = segments;
  list =
      regExWalk(R"((?<idn>\s*)\bfor\s*\((?<e1>[^;]+?);(?<e2>[^;]+?);\))", list, noStep, false, -1);
  list = regExWalk(R"((?<idn>\s*)\bfor\s*\(\s*;(?<e1>[^;]+?);(?<e2>[\s\S]+?)\)\s+{)", list,
                   bracedLoop(false), false, -1);
  list = regExWalk(R"((?<idn>\s*)\bfor\s*\((?<e0>[^;]+)\s*;(?<e1>[^;]+?);(?<e2>[^;]+?)\)\s+{)",
                   list, bracedLoop(true), false, -1);
  return regExWalk(R"(\bfor\b\s*\()", list, protectHead, false, -1);
}

bool rewriteForLoop(std::string& line, const std::string& pattern, const std::string& tmpl) {
  TMatch match = regExMatch(line, pattern, true);
  if (!match.success()) return false;
  const bool inclusive = !trimText(match.groupValue("eq")).empty();
  TRegExReplace(line, pattern, tmpl + (inclusive ? " do " : " -1 do "), false);
  return true;
}

void convertForHeader(std::string& line, bool& done) {
  for (const ForHeadRow& row : kForHeadRows) {
    done = row.counting ? rewriteForLoop(line, row.pattern, row.head)
                        : TRegExReplace(line, row.pattern, row.head, true);
    if (done) return;
  }
}

}  // namespace quillon
