/*
 * Cuts C text into statements and comments, and supplies the bracket, search and replace helpers
 * that the cutting and the condition conversion build on. Most routines drive the scanner one step
 * at a time with a TScanState that starts at ssCode, so a delimiter, bracket or search text counts
 * only where a step starts in code, and whatever the step passes over is appended to a collector.
 * Protected segments of a TSegmentList pass through unchanged. spliteCCode reshapes switch and
 * for, cuts after braces and semicolons, and sets label lines apart; tagBodyLines then tags the
 * resulting statements.
 */
#include "translate/code_split.h"

#include <cctype>

#include "translate/loops_switch.h"
#include "translate/text_case.h"

namespace quillon {

// --- comments --------------------------------------------------------------

TSegmentList splitComments(const TSegmentList& segments, bool cBlockComments) {
  TSegmentList output;
  for (const TSegment& segment : segments) {
    if (segment.isProtected()) {
      output.add(segment);
      continue;
    }
    const std::string& text = segment.text;
    size_t done = 0;
    // done marks the end of what has been emitted; the text between comments becomes plain
    // segments, so "a; // x\nb" gives "a; ", "// x" tagged etSingleComment, then "\nb".
    for (const TCommentSpan& comment : findComments(text, cBlockComments)) {
      if (!comment.closed) break;  // an unclosed block comment stays text
      if (comment.start > done) output.add(text.substr(done, comment.start - done));
      output.add(text.substr(comment.start, comment.end - comment.start),
                 makeLineOption(comment.isLine ? etSingleComment : etMultiComment));
      done = comment.end;
    }
    if (done < text.size()) output.add(text.substr(done));
  }
  return output;
}

namespace {

// Moves the comments of one statement piece that follow code in front of it;
// comments that open the piece stay. A comment takes the white space before
// it along.
std::string fixPieceComments(const std::string& piece) {
  // Example: "a +\n  // c\n  b" has its comment at 6; the walk back over blanks stops at 3, code
  // stands before it, so the result is "\n  // c" + "\r\n" + "a +\n  b".
  std::string later, rewritten;
  bool headComment = false;
  bool afterCode = false;  // code stands between the piece's start and here
  size_t done = 0;
  for (const TCommentSpan& comment : findComments(piece)) {
    if (!comment.closed) break;
    // The comment takes the blanks before it, line breaks included, down to the end of the last
    // comment.
    size_t start = comment.start;
    while (start > done && isBlankByte(piece[start - 1]))
      --start;
    if (start > done) {
      // Once set, afterCode stays true, so every later comment of the piece is moved as well, even
      // one on a line of its own.
      afterCode = true;
      rewritten.append(piece, done, start - done);
    }
    if (afterCode) {
      later.append(piece, start, comment.end - start);
    } else {
      rewritten.append(piece, start, comment.end - start);
      headComment = true;
    }
    done = comment.end;
  }
  rewritten.append(piece, done, std::string::npos);
  if (later.empty()) return rewritten;
  // With a head comment, the moved comments go directly in front of it; otherwise a CRLF separates
  // them from the code.
  return later + (headComment ? "" : "\r\n") + rewritten;
}

}  // namespace

void FixComments(const std::string& text, std::string& output) {
  // Parts other than mpMatch and mpAfterMatch are the text between delimiters, and each is
  // rewritten on its own.
  auto fixPieces = [](const std::string& whole, size_t startPos, size_t& endPos, const TMatch*,
                      TSegmentList& out, TMatchPart part, bool& keepOriginal) {
    if (part == mpMatch || part == mpAfterMatch) {
      keepOriginal = true;  // the delimiter itself
      return;
    }
    out.add(fixPieceComments(whole.substr(startPos, endPos - startPos)));
  };
  // Delimiters are "{", "}", ";", the blanks before a "#", and a line break followed by a "name:"
  // label, so no comment is moved past a brace, a directive or a label.
  regExWalkText(R"({|}|;|(\s*(?=#))|([\r\n]+[^\S\r\n]*\b(\w+)\s*:))", text, fixPieces, true, -1,
                output);
}

void peelLeadingComments(std::string& text, bool& found, TSegmentList& comments) {
  static const char* const kLeadingComments[] = {
      R"((?<e0>^\s*)(?<e1>/\*[\s\S]*?\*/)(?<line>[\s\S]*))",  // block comment
      R"((?<e0>^\s*)(?<e1>//.*)(?<line>[\s\S]*))",            // line comment
  };
  found = false;
  for (bool taken = true; taken;) {
    taken = false;
    for (const char* pattern : kLeadingComments) {
      TMatch m = regExMatch(text, pattern, false);
      // The index test keeps only a comment at the very start of the text; its leading white space
      // (e0) goes with it into the list.
      if (!m.success() || m.index() != 0) continue;
      comments.add(m.groupValue("e0") + m.groupValue("e1"), makeLineOption(etMultiComment));
      text = m.groupValue("line");
      found = taken = true;
      break;
    }
  }
}

std::string stripComments(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  size_t done = 0;
  // Example: "a // x\nb" gives "a \nb"; the line break that ends a line comment stays.
  for (const TCommentSpan& comment : findComments(text)) {
    result.append(text, done, comment.start - done);
    done = comment.end;  // an unclosed block comment runs to the end
  }
  result.append(text, done, std::string::npos);
  return result;
}

// --- statements ------------------------------------------------------------

TSegmentList splitSegmentsAt(const TSegmentList& segments, const std::string& delimiter,
                             bool keepDelimiter) {
  TSegmentList output;
  for (const TSegment& segment : segments) {
    if (segment.isProtected()) {
      output.add(segment);
      continue;
    }
    const std::string& text = segment.text;
    std::string collected;
    TScanState state = ssCode;
    size_t pos = 0;
    while (pos < text.size()) {
      // The delimiter is tested only before a step that starts in code, so a ";" inside "a;b" or a
      // comment never cuts. Example: "x=1;y=2;" with ";" kept gives "x=1;" and "y=2;".
      if (state == ssCode && !delimiter.empty() && textAt(text, delimiter, pos)) {
        if (keepDelimiter) collected += delimiter;
        // An empty piece is never added; with the delimiter dropped, ";;" adds nothing.
        if (!collected.empty()) output.add(std::move(collected));
        collected.clear();
        pos += delimiter.size();
        continue;
      }
      scanCodeStep(text, state, &collected, pos);
    }
    if (!collected.empty()) output.add(std::move(collected));
  }
  return output;
}

TSegmentList spliteCCode(bool flag, const std::string& text) {
  TSegmentList list = TSegmentList::fromText(text);
  list = spliteCcodeSwitch(flag, list);
  list = spliteCcodeFor(flag, list);
  // Each delimiter splits the previous pass's output: "if (a) {b;}" becomes "if (a) {", "b;", "}".
  for (const char* delimiter : {"{", ";", "}"})
    list = splitSegmentsAt(list, delimiter, true);

  // A line holding only "name:" is a statement of its own, unless it is the
  // second branch of a conditional expression whose "?" ends the item before.
  auto setLabelsApart = [](const std::string& segment, size_t startPos, size_t& endPos,
                           const TMatch*, TSegmentList& output, TMatchPart part,
                           bool& keepOriginal) {
    if (!keepUnlessMatch(part, keepOriginal)) return;
    // The last item already emitted ends in "?", so this "x:" line is the second branch of a
    // conditional expression, not a label.
    const bool afterQuestion =
        !output.empty() && trimRight(output[output.count() - 1].text).ends_with('?');
    if (afterQuestion)
      endPos = startPos;  // the label line stays joined to the text after it
    else
      output.add(segment.substr(startPos, endPos - startPos));
  };
  // The label line ends before its line break: "$" would also match between
  // the CR and LF of a break and leave each alone in its own item.
  return regExWalk(R"(^\s*\w+\s*:[^\S\r\n]*$)", list, setLabelsApart, false, -1);
}

TSegmentList tagBodyLines(const TSegmentList& statements) {
  auto isBlank = [&](size_t i) { return trimText(statements[i].text).empty(); };
  TSegmentList output;
  const size_t count = statements.count();
  for (size_t i = 0; i < count; ++i) {
    const TSegment& item = statements[i];
    // The blank test runs first, so a blank protected item is still tagged etBlank.
    if (isBlank(i)) {
      output.add(item.text, makeLineOption(etBlank));
    } else if (item.isProtected()) {
      output.add(item);
    } else if (i + 1 < count && matchInCode(item.text, R"(=\s*\{\s*$)").success()) {
      // An initialiser: "= {", the values, then ";" after any blank items.
      std::string joined = item.text + statements[++i].text;
      size_t next = i + 1;
      while (next < count && isBlank(next))
        ++next;
      if (next < count && trimText(statements[next].text) == ";") joined += statements[next++].text;
      // The loop's ++i moves past the ";" that was joined in.
      i = next - 1;
      output.add(std::move(joined), makeLineOption(etRecordValue));
    } else {
      std::string rest = item.text;
      bool found = false;
      // The peeled comments are appended to output before the rest of the statement.
      peelLeadingComments(rest, found, output);
      if (found)
        output.add(std::move(rest));
      else
        output.add(item);
    }
  }
  return output;
}

// --- scanner-driven helpers --------------------------------------------------

TMatch matchInCode(const std::string& text, const std::string& pattern) {
  // Matches come in text order, so one TQuoteCursor scans the text forward once for all
  // candidates.
  TMatchCursor cursor(compileHelperPattern(pattern), std::make_shared<const std::string>(text));
  TQuoteCursor quotes(text);
  for (TMatch match; cursor.next(match);)
    if (!quotes.isQuoted(match.index(), match.length())) return match;
  return {};
}

bool replaceInCode(std::string& text, const std::string& find, const std::string& replacement,
                   bool all) {
  // An empty find would match at every position without advancing pos.
  if (find.empty()) return false;
  std::string result;
  TScanState state = ssCode;
  bool replaced = false;
  size_t pos = 0;
  while (pos < text.size()) {
    // The "/" that opens a comment belongs to the comment.
    const bool commentMark = textAt(text, "//", pos) || textAt(text, "/*", pos);
    // With all false, only the first occurrence in code is replaced. Example: "/" to " div " in
    // "a/b // c" gives "a div b // c"; the comment's slashes are left alone.
    if (state == ssCode && !commentMark && (all || !replaced) && textAt(text, find, pos)) {
      result += replacement;
      pos += find.size();
      replaced = true;
      continue;
    }
    scanCodeStep(text, state, &result, pos);
  }
  // The text is rewritten only when something was replaced.
  if (replaced) text = std::move(result);
  return replaced;
}

void appendAfterGroup(char open, char close, const std::string& text, std::string& result,
                      size_t fromPos, const std::string& insertText, const std::string& skipText) {
  fromPos = std::min(fromPos, text.size());
  // Text before fromPos is copied as it stands, with no skipText removed.
  result = text.substr(0, fromPos);
  TScanState state = ssCode;
  int depth = 0;
  bool opened = false;
  size_t pos = fromPos;
  while (pos < text.size()) {
    if (state == ssCode) {
      // skipText is tested before the bracket test, so brackets inside skipText are not counted.
      if (!skipText.empty() && textAt(text, skipText, pos)) {
        pos += skipText.size();
        continue;
      }
      const char c = text[pos];
      if (c == open) {
        ++depth;
        opened = true;
      } else if (c == close && --depth == 0 && opened) {
        // The close is appended here because no scanner step runs for it; the rest of the text
        // follows unfiltered. Example: "f(a) x" with insertText " + 1" gives "f(a) + 1 x". With no
        // closed group, result is the filtered copy and insertText is never added.
        result += c;
        result += insertText;
        result.append(text, pos + 1, std::string::npos);
        return;
      }
    }
    scanCodeStep(text, state, &result, pos);
  }
}

bool extractGroup(char open, char close, const std::string& text, bool untilEnd,
                  std::string& result, size_t startPos) {
  std::string collected;
  TScanState state = ssCode;
  int depth = 0;
  bool began = false;
  size_t pos = startPos;
  while (pos < text.size()) {
    const char c = text[pos];
    if (state == ssCode && c == open) {
      ++depth;
      began = true;
    } else if (state == ssCode && c == close) {
      // An unmatched close ends the group without itself: "a(b)c)d" with untilEnd gives "a(b)c".
      if (--depth < 0) {
        result = std::move(collected);
        return true;
      }
      // Text before the first open is collected too: "x(y)z" gives "x(y)", and "(a)(b)" gives
      // "(a)".
      if (depth == 0 && began && !untilEnd) {
        collected += c;
        result = std::move(collected);
        return true;
      }
    }
    scanCodeStep(text, state, &collected, pos);
  }
  // Without untilEnd, reaching the end leaves result untouched and returns false.
  if (!untilEnd) return false;
  result = std::move(collected);
  return true;
}

bool isWholeGroup(char open, char close, const std::string& text) {
  if (text.empty() || text.front() != open || text.back() != close) return false;
  std::string group;
  // "(a)+(b)" yields "(a)", which differs from the text, so it is not one group.
  return extractGroup(open, close, text, false, group, 0) && group == text;
}

bool isBalanced(const std::string& opens, const std::string& closes, const std::string& text,
                size_t toPos, size_t fromPos) {
  toPos = std::min(toPos, text.size());
  if (toPos <= fromPos) return false;
  std::vector<int> depths(opens.size(), 0);
  TScanState state = ssCode;
  size_t pos = fromPos;
  while (pos < toPos) {
    if (state == ssCode) {
      const char c = text[pos];
      // opens[k] pairs with closes[k]; characters beyond the shorter string are ignored, and each
      // pair keeps its own depth.
      for (size_t k = 0; k < opens.size() && k < closes.size(); ++k) {
        if (c == opens[k]) ++depths[k];
        if (c == closes[k] && --depths[k] < 0) return false;
      }
    }
    // A literal or comment that runs past toPos ends the loop, and its brackets are not counted.
    scanCodeStep(text, state, nullptr, pos);
  }
  for (int depth : depths)
    if (depth != 0) return false;
  return true;
}

bool isBalanced(char open, char close, const std::string& text, size_t toPos, size_t fromPos) {
  return isBalanced(std::string(1, open), std::string(1, close), text, toPos, fromPos);
}

int countGroups(char open, char close, const std::string& text) {
  TScanState state = ssCode;
  int depth = 0, groups = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    if (state == ssCode) {
      if (text[pos] == open) ++depth;
      // A group counts when a close takes the depth from one to zero: "(a)(b(c))" gives 2.
      if (text[pos] == close && --depth == 0) ++groups;
    }
    scanCodeStep(text, state, nullptr, pos);
  }
  return groups;
}

bool isBlankByte(char c) {
  // '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isNameByte(char c) {
  // The unsigned cast keeps isalnum defined for bytes of 0x80 and above, which count as name bytes
  // so UTF-8 letters stay inside names.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool wordAt(const std::string& text, const std::string& word, size_t pos) {
  // "int" stands at 0 of "int x" but not of "integer", nor at 1 of "xint".
  return textAt(text, word, pos) && (pos == 0 || !isNameByte(text[pos - 1])) &&
         (pos + word.size() >= text.size() || !isNameByte(text[pos + word.size()]));
}

bool textAt(const std::string& text, const std::string& sub, size_t index) {
  // Testing index against the size first keeps size - index from wrapping below zero.
  return index <= text.size() && text.size() - index >= sub.size() &&
         text.compare(index, sub.size(), sub) == 0;
}

std::vector<std::string> splitWordLists(const std::vector<std::string>& lines, bool upper) {
  std::vector<std::string> words;
  for (const std::string& line : lines) {
    size_t start = 0;
    // The <= lets a trailing separator or an empty line yield one empty piece, which is dropped:
    // "a, b;;c" gives "a", "b", "c".
    while (start <= line.size()) {
      size_t end = line.find_first_of(",;", start);
      if (end == std::string::npos) end = line.size();
      std::string word = trimText(line.substr(start, end - start));
      if (!word.empty()) words.push_back(upper ? upperCase(word) : word);
      start = end + 1;
    }
  }
  return words;
}

void prefixEachItem(const std::string& text, const std::string& prefix, std::string& result) {
  if (trimText(text).empty()) {
    result = text;
    return;
  }
  result.clear();
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    // An empty item such as between ",," is skipped; blank items are kept as they stand.
    if (end > start) result += prefix + text.substr(start, end - start) + ";";
    start = end + 1;
  }
}

// --- routine-header words --------------------------------------------------

// No word boundaries: a word is found inside a longer identifier too.
static const std::vector<TFunWordRow> kFunPrefixWords = {
    {"auto", R"((?<exp>auto)\s*)"},       {"const", R"((?<exp>const)\s*)"},
    {"static", R"((?<exp>static)\s*/i)"}, {"local", R"((?<exp>local|LOCAL)\s*/i)"},
    {"extern", R"((?<exp>extern)\s*/i)"}, {"register", R"((?<exp>register)\s*/i)"},
    {"inline", R"((?<exp>inline)\s*/i)"}, {"virtual", R"((?<exp>virtual)\s*)"},
    {"friend", R"((?<exp>friend)\s*)"},   {"export", R"((?<exp>__export)\s*)"},
};

static const std::vector<TFunWordRow> kFunSuffixWords = {
    {"const", R"((?<exp>const)\s*)"},
    {"reintroduce", R"((?<exp>reintroduce)\s*)"},
    {"override", R"((?<exp>override)\s*)"},
};

TFunWords innerGetFunWords(const std::string& text, const std::vector<TFunWordRow>& table) {
  TFunWords words;
  std::string current = text;
  // Rows run in table order, each on the text the rows before it left.
  for (const TFunWordRow& row : table) {
    auto takeWord = [&](const std::string&, size_t, size_t&, const TMatch* match, TSegmentList&,
                        TMatchPart part, bool& keepOriginal) {
      if (keepUnlessMatch(part, keepOriginal))
        words.AddOrSetValue(row.key, match->groupValue("exp"));
    };
    std::string rest;
    regExWalkText(row.pattern, current, takeWord, true, 1, rest);
    current = std::move(rest);
  }
  return words;
}

TFunWords getFunPrefixWords(const std::string& text) {
  return innerGetFunWords(text, kFunPrefixWords);
}

TFunWords getFunSuffixWords(const std::string& text) {
  return innerGetFunWords(text, kFunSuffixWords);
}

// --- names ------------------------------------------------------------------

std::string autoFreeName(const std::string& name) {
  // "buf" gives "buf_autofree"; with number 2, "buf_autofree2".
  return name + "_autofree";
}

std::string autoFreeName(const std::string& name, int number) {
  return name + "_autofree" + std::to_string(number);
}

}  // namespace quillon
