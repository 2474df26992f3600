// A walk over the matches of a pattern that start in code: a match that
// starts inside a comment or a literal is no construct, and the search goes
// on where that comment or literal ends, so no real construct behind it is
// passed over.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "translate/utils.h"

namespace quillon {

/// The scanner state of a text at increasing positions, the text scanned
/// once. The text must outlive the cursor.
class TCodeCursor {
 public:
  explicit TCodeCursor(const std::string& text) : FText(text) {}

  /// Whether `pos` (not before an earlier question) starts in code: not
  /// inside a literal or comment, nor inside an escape or comment end.
  bool inCode(size_t pos);
  /// The first position at or after `pos` that is in code.
  size_t codeFrom(size_t pos);
  /// The scanner state at `pos`, before its character is read.
  TScanState stateAt(size_t pos);
  /// How many brace blocks are open at `pos` (braces in code; a closing
  /// brace without an open block is passed over).
  int depthAt(size_t pos);

 private:
  void advanceTo(size_t pos);

  const std::string& FText;
  TScanState FState = ssCode;
  size_t FPos = 0;
  int FDepth = 0;
};

/// What a match callback of walkCodeMatches answers: how far the construct
/// reaches (at least to the match end), or kKeepMatch to leave the match as
/// it is.
inline constexpr size_t kKeepMatch = static_cast<size_t>(-1);

/// Called for every match that starts in code, with the scanner state of the
/// text at the match. Appends its replacement to `output` and returns the
/// end of the text it consumed, or kKeepMatch.
using TCodeMatchProc = std::function<size_t(const std::string& text, TCodeCursor& code,
                                            const TMatch& match, std::string& output)>;

/// Walks the matches of `pattern` (multi-line, "/i" processed) in `text`
/// that start in code; the text outside consumed constructs is kept. An
/// engine failure is raised with the line of the text where the search
/// stood.
std::string walkCodeMatches(const std::string& pattern, const std::string& text,
                            const TCodeMatchProc& onMatch);

/// The 1-based line of `pos` in `text`.
size_t lineOf(const std::string& text, size_t pos);

}  // namespace quillon
