// The C lexical scanner: tells string literals, character literals and
// comments from code, one character at a time.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quillon {

enum TScanState { ssCode, ssSingleQuoted, ssDoubleQuoted, ssLineComment, ssBlockComment };

/// When on, a backslash inside a literal is an ordinary character (Pascal
/// text); off by default (C text).
extern bool noBackslashEscapes;

/// One step of the scanner at `pos` (0-based) with character `c` and the one
/// after it (`next`, NUL past the end). Returns true when it consumed
/// characters itself: it then appended them to `collector` (if any) and
/// advanced `pos`. On false the caller appends `c` and advances by one.
bool scanCodeChar(char c, char next, TScanState& state, std::string* collector, size_t& pos);

/// One scanner step over `text` at `pos`, the caller's part included: a
/// character the step did not consume is appended to `collector` (if any)
/// and passed.
void scanCodeStep(const std::string& text, TScanState& state, std::string* collector, size_t& pos);

/// Whether the text from `index` (0-based byte offset) for `length` bytes
/// starts inside a string literal, character literal or comment, starts with
/// the opening quote or comment mark of one, or ends inside one. Scans the
/// text from its start.
bool isInQuoteOrComment(const std::string& text, size_t index, size_t length);

/// A comment of a text: text[start, end). A line comment ends before its line
/// break; a block comment after its closing mark, or with the text when it
/// has none (`closed` false).
struct TCommentSpan {
  size_t start;
  size_t end;
  bool isLine;
  bool closed;
};

/// The comments of `text` that start in code, in text order: "//" line
/// comments and block comments, "/* */" in C text (`cBlockComments`) or
/// "{* *}" in Pascal text. A comment mark inside a string or character
/// literal, or inside another comment, starts nothing. In Pascal text a
/// backslash inside a literal is an ordinary character and "/*" is code.
std::vector<TCommentSpan> findComments(const std::string& text, bool cBlockComments = true);

/// The quote test for a walk over one text: the scanner runs forward once
/// over the text however many places are tested, with the same answers as
/// isInQuoteOrComment. Places are tested in text order, each range starting
/// at or after the end of the one before; an earlier place is answered by
/// scanning afresh. The text must outlive the cursor.
class TQuoteCursor {
 public:
  explicit TQuoteCursor(const std::string& text);
  bool isQuoted(size_t index, size_t length);

 private:
  void advanceTo(size_t limit);  // runs every step that starts before limit
  bool stepAtPos();              // one scanner step; true when it consumed characters

  const std::string& FText;
  TScanState FState = ssCode;
  size_t FPos = 0;             // where the next step starts
  bool FLastConsumed = false;  // the step that ended at FPos consumed characters itself
  size_t FAdvanced = 0;        // every step starting before this has run
};

}  // namespace quillon
