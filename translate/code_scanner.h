// The C lexical scanner: tells string literals, character literals and
// comments from code, one character at a time.
#pragma once

#include <cstddef>
#include <cstdint>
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

/// Whether the text from `index` (0-based byte offset) for `length` bytes
/// starts inside a string literal, character literal or comment, starts with
/// the opening quote or comment mark of one, or ends inside one. Scans the
/// text from its start.
bool isInQuoteOrComment(const std::string& text, size_t index, size_t length);

/// The scanner run once over a whole text, answering the quote test for any
/// place in it in constant time, with the same answers as
/// isInQuoteOrComment. Reads noBackslashEscapes when it is made.
class TQuoteMap {
 public:
  explicit TQuoteMap(const std::string& text);
  bool isQuoted(size_t index, size_t length) const;

 private:
  enum : uint8_t {
    kStateMask = 0x07,    // scanner state after the step covering the byte
    kLandedQuoted = 0x08, // a step that consumed characters ended here, not in code
    kStayedQuoted = 0x10, // a one-character step here left the state not in code
  };
  std::vector<uint8_t> FFlags;  // one per byte, plus one for the end
};

}  // namespace quillon
