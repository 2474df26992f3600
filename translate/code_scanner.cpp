/*
 * Tracks whether positions in C source text fall in code, a quoted literal, a line comment or a
 * block comment. scanCharWith is the one-character state machine, and scanCodeChar applies it with
 * the global noBackslashEscapes setting. scanCodeStep, isInQuoteOrComment and findComments drive
 * it over a text. TQuoteCursor answers repeated isQuoted queries in one forward pass: it keeps its
 * state and position between calls, jumps over runs of bytes that cannot change the state, and
 * scans afresh from the start when asked about an index behind where it has already been.
 */
#include "translate/code_scanner.h"

#include <algorithm>
#include <string_view>

namespace quillon {

// The setting is read on every call, so changing it affects later scans, including a cursor
// part-way through its text.
bool noBackslashEscapes = false;

namespace {

bool isLineBreak(char c) {
  return c == '\r' || c == '\n';
}

void collect(std::string* collector, char c) {
  if (collector) collector->push_back(c);
}

// scanCodeChar with the escape rule given: `escapes` tells whether a
// backslash in a literal escapes the character after it.
bool scanCharWith(char c, char next, TScanState& state, std::string* collector, size_t& pos,
                  bool escapes) {
  // Returns true only when it consumed characters itself and moved pos. On false, the caller must
  // collect c and advance by one. In code, the opening quote or slash is left for the caller, and
  // only the state changes.
  switch (state) {
    case ssCode:
      if (c == '\'')
        state = ssSingleQuoted;
      else if (c == '"')
        state = ssDoubleQuoted;
      else if (c == '/' && next == '/')
        state = ssLineComment;
      else if (c == '/' && next == '*')
        state = ssBlockComment;
      return false;
    case ssSingleQuoted:
    case ssDoubleQuoted:
      // An escape consumes both characters, so an escaped quote or backslash cannot close the
      // literal. Other escapes such as \n pass as single characters.
      if (escapes && c == '\\' && (next == '"' || next == '\'' || next == '\\')) {
        collect(collector, c);
        collect(collector, next);
        pos += 2;
        return true;
      }
      // Only the quote that opened the literal closes it, so an apostrophe inside "..." stays
      // quoted.
      if (c == (state == ssSingleQuoted ? '\'' : '"')) state = ssCode;
      return false;
    case ssLineComment:
      // A line break ends the comment. A second line-break byte directly after it is consumed too,
      // so CR LF is one step.
      if (!isLineBreak(c)) return false;
      state = ssCode;
      collect(collector, c);
      ++pos;
      if (isLineBreak(next)) {
        collect(collector, next);
        ++pos;
      }
      return true;
    case ssBlockComment:
      if (c != '*' || next != '/') return false;
      collect(collector, c);
      collect(collector, next);
      state = ssCode;
      pos += 2;
      return true;
  }
  return false;
}

}  // namespace

bool scanCodeChar(char c, char next, TScanState& state, std::string* collector, size_t& pos) {
  return scanCharWith(c, next, state, collector, pos, !noBackslashEscapes);
}

namespace {

char charAt(const std::string& text, size_t pos) {
  return pos < text.size() ? text[pos] : '\0';
}

// The scan of a quote test stops before this byte: the end of the range or
// of the text, whichever comes first.
size_t scanLimit(size_t size, size_t index, size_t length) {
  // Example: with size 10, index 4 and length 3, the limit is 7. An index at or past the end gives
  // the size. Length is first capped at the size, so index + length cannot overflow.
  return index >= size ? size : std::min(size, index + std::min(length, size));
}

}  // namespace

void scanCodeStep(const std::string& text, TScanState& state, std::string* collector, size_t& pos) {
  const char c = text[pos];
  // A consuming step has already collected its characters and moved pos.
  if (scanCodeChar(c, charAt(text, pos + 1), state, collector, pos)) return;
  if (collector) collector->push_back(c);
  ++pos;
}

// Scans from the start of the text up to the end of the range. The result is true as soon as the
// state at index is not code. The character at index counts after its own step, so an opening
// quote at index is already quoted.
bool isInQuoteOrComment(const std::string& text, size_t index, size_t length) {
  if (text.empty()) return false;
  const size_t last = scanLimit(text.size(), index, length);
  TScanState state = ssCode;
  size_t pos = 0;
  while (pos < last) {
    bool consumed = scanCodeChar(text[pos], charAt(text, pos + 1), state, nullptr, pos);
    if (pos == index && state != ssCode) return true;
    if (!consumed) ++pos;
  }
  // Otherwise, the range counts as quoted when it ends inside a literal or comment.
  return state != ssCode;
}

std::vector<TCommentSpan> findComments(const std::string& text, bool cBlockComments) {
  const std::string_view open = cBlockComments ? "/*" : "{*";
  const std::string_view close = cBlockComments ? "*/" : "*}";
  const bool escapes = cBlockComments && !noBackslashEscapes;
  auto startsWith = [&](std::string_view mark, size_t pos) {
    return std::string_view(text).substr(pos, mark.size()) == mark;
  };
  std::vector<TCommentSpan> comments;
  TScanState state = ssCode;
  size_t pos = 0;
  while (pos < text.size()) {
    if (state == ssCode && startsWith("//", pos)) {
      const size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
      comments.push_back({pos, end, true, true});
      pos = end;
    } else if (state == ssCode && startsWith(open, pos)) {
      const size_t found = text.find(close, pos + open.size());
      const size_t end = found == std::string::npos ? text.size() : found + close.size();
      comments.push_back({pos, end, false, found != std::string::npos});
      pos = end;
    } else if (state == ssCode && text[pos] == '/') {
      ++pos;  // a division, or "/*" in Pascal text
    } else if (!scanCharWith(text[pos], charAt(text, pos + 1), state, nullptr, pos, escapes)) {
      ++pos;
    }
  }
  return comments;
}

namespace {

// A set of bytes at which a run of scanning stops.
class StopSet {
 public:
  // Bytes are indexed as unsigned char, so values above 127 find their own entries in the
  // 256-entry table.
  constexpr explicit StopSet(std::string_view stops) {
    for (char c : stops)
      FStop[static_cast<unsigned char>(c)] = true;
  }
  // The first position in [pos, limit) whose byte is in the set, or limit.
  size_t skip(const std::string& text, size_t pos, size_t limit) const {
    const char* bytes = text.data();
    while (pos < limit && !FStop[static_cast<unsigned char>(bytes[pos])])
      ++pos;
    return pos;
  }

 private:
  bool FStop[256] = {};
};

// Where a run of one-character steps that leave the state as it is ends.
constexpr StopSet kCodeStops("'\"/");
// Quoted states stop at a backslash only when escapes apply. Line comments stop at a line break,
// and block comments at '*'.
constexpr StopSet kSingleQuotedStops("'\\");
constexpr StopSet kDoubleQuotedStops("\"\\");
constexpr StopSet kSingleQuotedPlainStops("'");
constexpr StopSet kDoubleQuotedPlainStops("\"");
constexpr StopSet kLineCommentStops("\r\n");
constexpr StopSet kBlockCommentStops("*");

const StopSet& stopsOf(TScanState state, bool escapes) {
  switch (state) {
    case ssSingleQuoted:
      return escapes ? kSingleQuotedStops : kSingleQuotedPlainStops;
    case ssDoubleQuoted:
      return escapes ? kDoubleQuotedStops : kDoubleQuotedPlainStops;
    case ssLineComment:
      return kLineCommentStops;
    case ssBlockComment:
      return kBlockCommentStops;
    case ssCode:
      break;
  }
  return kCodeStops;
}

}  // namespace

TQuoteCursor::TQuoteCursor(const std::string& text) : FText(text) {}

void TQuoteCursor::advanceTo(size_t limit) {
  while (FPos < limit) {
    // Bytes outside the stop set are one-character steps that leave the state unchanged, so the
    // whole run is skipped at once. The last move then consumed nothing.
    const size_t runEnd = stopsOf(FState, !noBackslashEscapes).skip(FText, FPos, limit);
    if (runEnd > FPos) {  // one-character steps that change nothing
      FPos = runEnd;
      FLastConsumed = false;
      continue;
    }
    // At a stop byte, one real state-machine step is taken.
    stepAtPos();
  }
}

bool TQuoteCursor::stepAtPos() {
  // Records whether the step consumed characters, which isQuoted uses to tell a step ending
  // exactly at index.
  FLastConsumed = scanCodeChar(FText[FPos], charAt(FText, FPos + 1), FState, nullptr, FPos);
  if (FLastConsumed) return true;
  ++FPos;
  return false;
}

bool TQuoteCursor::isQuoted(size_t index, size_t length) {
  if (FText.empty()) return false;
  const size_t last = scanLimit(FText.size(), index, length);
  if (last == 0) return false;
  // The cursor only moves forward. FAdvanced marks how far earlier queries went, and an index
  // behind it costs a full rescan.
  if (index < FAdvanced) return isInQuoteOrComment(FText, index, length);  // behind: scan afresh
  bool quoted = false;
  // An index past the end of the text skips the position checks, and only the state at the range
  // end decides.
  if (index <= last) {
    advanceTo(index);
    // A step that consumed characters and ended exactly at index.
    if (FPos == index && FLastConsumed && FState != ssCode) quoted = true;
    // The step at index itself, when it takes one character.
    if (FPos == index && index < last && !stepAtPos() && FState != ssCode) quoted = true;
  }
  // Moving on to the range end makes a range that ends inside a literal or comment count as
  // quoted, as isInQuoteOrComment does.
  advanceTo(last);
  // Later queries below this point fall back to the fresh scan.
  FAdvanced = last;
  return quoted || FState != ssCode;
}

}  // namespace quillon
