#include "reader/code_walk.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "translate/text_case.h"

namespace quillon {

void TCodeCursor::advanceTo(size_t pos) {
  while (FPos < pos) {
    if (FState == ssCode && FText[FPos] == '{') ++FDepth;
    if (FState == ssCode && FText[FPos] == '}' && FDepth > 0) --FDepth;
    scanCodeStep(FText, FState, nullptr, FPos);
  }
}

int TCodeCursor::depthAt(size_t pos) {
  advanceTo(pos);
  return FDepth;
}

TScanState TCodeCursor::stateAt(size_t pos) {
  advanceTo(pos);
  return FState;
}

bool TCodeCursor::inCode(size_t pos) {
  advanceTo(pos);
  // A step that ran past `pos` consumed it as part of an escape or a
  // comment end.
  return FPos == pos && FState == ssCode;
}

size_t TCodeCursor::codeFrom(size_t pos) {
  if (inCode(pos)) return pos;
  while (FPos < FText.size() && FState != ssCode)
    advanceTo(FPos + 1);
  return FPos;
}

size_t lineOf(const std::string& text, size_t pos) {
  pos = std::min(pos, text.size());
  return static_cast<size_t>(std::count(text.begin(), text.begin() + pos, '\n')) + 1;
}

std::string walkCodeMatches(const std::string& pattern, const std::string& text,
                            const TCodeMatchProc& onMatch) {
  const PCompiledRegEx regex = compileHelperPattern(pattern);
  const auto subject = std::make_shared<const std::string>(text);
  TCodeCursor code(*subject);
  std::string output;
  output.reserve(text.size());
  size_t lastEnd = 0;   // the text before it is in the output
  size_t searchAt = 0;  // where the engine's search starts
  // The text is checked for well-formed UTF-8 once, not at every new search.
  const bool wellFormed = isValidUtf8(text);
  try {
    for (bool searching = true; searching;) {
      searching = false;
      TMatchCursor cursor(regex, subject, searchAt, std::string::npos, wellFormed);
      for (TMatch m; cursor.next(m);) {
        if (m.length() == 0 || m.index() < lastEnd) continue;
        if (!code.inCode(m.index())) {
          // Go on behind the comment or literal the match started in.
          searchAt = code.codeFrom(m.index());
          searching = true;
          break;
        }
        output.append(text, lastEnd, m.index() - lastEnd);
        const size_t matchEnd = m.index() + m.length();
        const size_t end = onMatch(*subject, code, m, output);
        if (end == kKeepMatch) output.append(text, m.index(), m.length());
        lastEnd = end == kKeepMatch ? matchEnd : std::max(end, matchEnd);
        if (lastEnd > matchEnd) {
          // The construct reached beyond the match: search behind it.
          searchAt = lastEnd;
          searching = true;
          break;
        }
      }
    }
  } catch (const ERegularExpressionError& e) {
    throw ERegularExpressionError(std::string(e.what()) + " (line " +
                                  std::to_string(lineOf(text, std::max(lastEnd, searchAt))) + ")");
  }
  output.append(text, std::min(lastEnd, text.size()), std::string::npos);
  return output;
}

}  // namespace quillon
