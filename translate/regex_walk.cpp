/*
 * Runs the pattern helpers of the translator over text. Each helper compiles its pattern with
 * multi-line matching, caseless when the pattern ends in "/i", and walks the matches of one shared
 * subject. walkSegment cuts a subject into gap, match, after-match and tail pieces and hands each
 * to a callback, which may write its own output or ask to keep the original piece. regExWalk feeds
 * it the unprotected segments of a list and passes protected ones through, and TRegExReplace uses
 * it to build the replaced text in one string. regExMatch and regExMatches search from a clamped
 * start; the rest fill "<name>" placeholders, read one named group or rewrite calls.
 */
#include <algorithm>

#include <fmt/format.h>

#include "translate/utils.h"

namespace quillon {

// The "/i" is stripped from a copy, so the caller's pattern keeps it. Unlike the direct engine
// calls, roNotEmpty is not set, so empty matches reach the walk.
PCompiledRegEx compileHelperPattern(const std::string& pattern) {
  std::string stripped = pattern;
  TRegExOptions options = roMultiLine;
  if (stripCaselessSuffix(stripped)) options |= roIgnoreCase;
  return compileRegEx(stripped, options);
}

namespace {

using PSubject = std::shared_ptr<const std::string>;

// Walks one scanned segment; `accepted` counts over the whole walk. The
// matches share `subject`, so a callback may keep one.
void walkSegment(const PCompiledRegEx& regex, const PSubject& subject,
                 const TRegExWalkProc& callback, bool skipQuoted, int maxCount, int& accepted,
                 TSegmentList& output) {
  const std::string& text = *subject;
  // Calls the callback for one piece and keeps the piece when asked to.
  auto emit = [&](size_t startPos, size_t& endPos, const TMatch* match, TMatchPart part) {
    // Reset for each piece, so the callback must ask again every time to keep the original text.
    bool keepOriginal = false;
    callback(text, startPos, endPos, match, output, part, keepOriginal);
    if (keepOriginal && startPos < text.size()) {
      // The callback may move endPos; it is clamped to the text here, and a piece that ends before
      // its start is added as an empty segment.
      size_t end = std::min(endPos, text.size());
      output.add(text.substr(startPos, end > startPos ? end - startPos : 0));
    }
  };
  TQuoteCursor quotes(text);

  // End of the text already handed out. emit takes it by reference, so a callback can push it
  // forward; matches that begin before it are then skipped.
  size_t lastEnd = 0;
  TMatchCursor cursor(regex, subject);
  for (TMatch m; cursor.next(m);) {
    if (m.index() < lastEnd || (skipQuoted && quotes.isQuoted(m.index(), m.length()))) continue;
    size_t startPos = lastEnd;
    lastEnd = m.index();
    // For "a1b" and the pattern \d, the pieces are the gap [0,1) "a", the match [1,2), the empty
    // after-match piece [2,2) and the tail [2,3) "b".
    if (lastEnd > startPos) emit(startPos, lastEnd, &m, mpGap);
    if (m.index() + m.length() <= lastEnd) continue;  // empty: its gap is out, nothing more

    startPos = lastEnd;
    lastEnd = m.index() + m.length();
    emit(startPos, lastEnd, &m, mpMatch);
    startPos = lastEnd;
    // An empty piece at the match end; a callback may extend lastEnd here to take over the text
    // after the match.
    emit(startPos, lastEnd, &m, mpAfterMatch);

    // Empty matches are not counted. The count runs over every segment of one walk, and a negative
    // maxCount means no limit.
    ++accepted;
    if (maxCount >= 0 && accepted >= maxCount) break;
  }
  // The tail has no match, so callbacks get a null pointer for it.
  if (lastEnd < text.size()) {
    size_t endPos = text.size();
    emit(lastEnd, endPos, nullptr, mpTail);
  }
}

}  // namespace

TSegmentList regExWalk(const std::string& pattern, const TSegmentList& segments,
                       const TRegExWalkProc& callback, bool skipQuoted, int maxCount) {
  TSegmentList output;
  PCompiledRegEx regex = compileHelperPattern(pattern);
  int accepted = 0;
  for (const TSegment& segment : segments) {
    if (segment.isProtected()) {
      output.add(segment);
      continue;
    }
    // Each segment gets its own shared copy, so a match kept by a callback stays valid after the
    // segment is done.
    walkSegment(regex, std::make_shared<const std::string>(segment.text), callback, skipQuoted,
                maxCount, accepted, output);
  }
  return output;
}

void regExWalkText(const std::string& pattern, const std::string& text,
                   const TRegExWalkProc& callback, bool skipQuoted, int maxCount,
                   std::string& output) {
  TSegmentList pieces;
  int accepted = 0;
  walkSegment(compileHelperPattern(pattern), std::make_shared<const std::string>(text), callback,
              skipQuoted, maxCount, accepted, pieces);
  // The output is overwritten with the joined pieces that the callback added.
  output = pieces.text();
}

bool TRegExReplace(std::string& text, const std::string& pattern, const std::string& replacement,
                   bool skipQuoted) {
  PCompiledRegEx regex = compileHelperPattern(pattern);
  // The walk reads the text from a shared subject; it is moved there and
  // back, not copied. The new text is built in one string rather than in
  // output segments: a file-sized text has tens of thousands of pieces.
  auto subject = std::make_shared<std::string>(std::move(text));
  std::string result;
  result.reserve(subject->size());
  bool replaced = false;
  auto copyOrReplace = [&](const std::string& segment, size_t startPos, size_t& endPos,
                           const TMatch* match, TSegmentList&, TMatchPart part, bool&) {
    if (part == mpMatch) {
      result += match->expand(replacement);
      replaced = true;
    } else if (startPos < endPos) {
      result.append(segment, startPos, endPos - startPos);
    }
  };
  TSegmentList unused;
  int accepted = 0;
  try {
    // -1 means no limit. The pieces are written to `result`, so the segment list and the keep flag
    // are ignored.
    walkSegment(regex, subject, copyOrReplace, skipQuoted, -1, accepted, unused);
  } catch (...) {
    // The text was moved out into the subject. It is moved back before rethrowing, so the caller
    // does not lose it.
    text = std::move(*subject);
    throw;
  }
  text = replaced ? std::move(result) : std::move(*subject);
  return replaced;
}

TMatch regExMatch(const std::string& input, const std::string& pattern, bool skipQuoted,
                  size_t startPos, size_t length) {
  if (input.empty()) return {};
  PCompiledRegEx regex = compileHelperPattern(pattern);
  // The start is clamped to the last byte, and a length of 0 searches to the end. For "abcdef",
  // startPos 10 with length 3 gives start 5 and end 8, which throws.
  const size_t start = std::min(startPos, input.size() - 1);
  length = std::min(length, input.size());
  if (length > 0 && start + length > input.size())
    throw ERegularExpressionError(fmt::format("Index out of bounds ({})", start + length));
  const size_t stop = length > 0 ? start + length : input.size();
  TMatchCursor cursor(regex, std::make_shared<const std::string>(input), start, stop);
  TMatch match;
  if (!cursor.next(match)) return {};
  // Only the first match is tested. One that lies in a quote or comment gives a failed match; no
  // later match is tried.
  if (skipQuoted && isInQuoteOrComment(input, match.index(), match.length())) return {};
  return match;
}

TMatchCollection regExMatches(const std::string& input, const std::string& pattern,
                              size_t startPos) {
  TMatchCollection matches;
  if (input.empty()) return matches;
  PCompiledRegEx regex = compileHelperPattern(pattern);
  // Same clamp as regExMatch, but there is no quote test and no stop. The cursor's match is
  // reused, and a copy of it is pushed each time.
  const size_t start = std::min(startPos, input.size() - 1);
  TMatchCursor cursor(regex, std::make_shared<const std::string>(input), start);
  for (TMatch m; cursor.next(m);)
    matches.push_back(m);
  return matches;
}

void fillGroupPlaceholder(std::string& tmpl, const TMatch& match, const std::string& groupName) {
  const std::string placeholder = "<" + groupName + ">";
  const std::string value = match.groupValue(groupName);
  std::string filled;
  size_t from = 0;
  for (size_t at; (at = tmpl.find(placeholder, from)) != std::string::npos;) {
    filled.append(tmpl, from, at - from);
    filled += value;
    from = at + placeholder.size();
  }
  // from is still 0 only when no placeholder was found, because the placeholder is never empty.
  // The template is then left as it is, with no copy made.
  if (from == 0) return;
  filled.append(tmpl, from, std::string::npos);
  tmpl = std::move(filled);
}

size_t regExGroupValue(const std::string& text, const std::string& pattern,
                       const std::string& groupName, std::string& value) {
  TMatch match = regExMatch(text, pattern, true);
  value = match.success() ? match.groupValue(groupName) : std::string();
  // The length is 0 when there is no match, and the value is then empty.
  return match.length();
}

void replaceCallName(std::string& text, const std::string& cName, const std::string& pascalName) {
  // Drops the spaces after "(". The greedy group keeps the ones before ")": "foo( a, b )" with
  // "Foo" becomes "Foo(a, b )".
  text = engineReplace(text, cName + R"(\s*\(\s*([^\)]*)\s*\))", pascalName + "(\\1)", roMultiLine);
}

}  // namespace quillon
