// The pattern layer: replace, match and the callback walk over C text, all
// aware of string literals and comments.
//
// Pattern strings may end in "/i" (lower-case i): the two characters are
// removed and the pattern is compiled caseless. The helpers here compile
// multi-line and never set not-empty or single-line.
//
// Positions are 0-based byte offsets. A piece of text handed to a walk
// callback runs from `startPos` up to, not including, `endPos`.
#pragma once

#include <functional>
#include <string>

#include "translate/code_scanner.h"
#include "translate/regex.h"
#include "translate/segment_list.h"

namespace quillon {

/// What a walk callback is told about the piece it receives.
enum TMatchPart {
  mpGap,         // text between the previous accepted match and this one
  mpMatch,       // the matched text
  mpAfterMatch,  // right after a match; the piece is empty unless the callback widens it
  mpTail,        // text after the last accepted match to the end of the segment
};

/// The callback of the segment walk.
///   text          the whole segment being scanned
///   startPos      first byte of the piece
///   endPos        end of the piece (exclusive); the callback may move it and
///                 the walk goes on from there
///   match         the current match; null for mpTail
///   output        the list the callback appends to
///   keepOriginal  false on entry; set it to have the walk append the
///                 unchanged piece text[startPos, endPos) after the call
using TRegExWalkProc = std::function<void(const std::string& text, size_t startPos, size_t& endPos,
                                          const TMatch* match, TSegmentList& output,
                                          TMatchPart part, bool& keepOriginal)>;

/// For walk callbacks that handle only matches: keeps every other piece as it
/// is and tells whether this one is a match.
inline bool keepUnlessMatch(TMatchPart part, bool& keepOriginal) {
  keepOriginal = part != mpMatch;
  return part == mpMatch;
}

/// Compiles a helper pattern: "/i" suffix processed, multi-line.
PCompiledRegEx compileHelperPattern(const std::string& pattern);

/// Replaces every match of `pattern` in `text` by the expanded `replacement`,
/// skipping matches in literals and comments when `skipQuoted`. Returns
/// whether anything was replaced; `text` is assigned only then.
bool TRegExReplace(std::string& text, const std::string& pattern, const std::string& replacement,
                   bool skipQuoted = true);

/// The first match of `pattern` in `input` from `startPos`, confined to
/// `length` bytes when `length` is positive. A first match in a literal or
/// comment gives a failed match when `skipQuoted`. Pass 0 and 0 for the whole
/// input.
TMatch regExMatch(const std::string& input, const std::string& pattern, bool skipQuoted,
                  size_t startPos = 0, size_t length = 0);

/// Every match of `pattern` in `input` from `startPos` on (no quote test).
TMatchCollection regExMatches(const std::string& input, const std::string& pattern,
                              size_t startPos = 0);

/// The segment walk: calls `callback` for the gaps, matches and tails of
/// every scanned segment; protected segments pass through with their tags.
/// `maxCount` (-1: no limit) counts accepted matches over all segments.
TSegmentList regExWalk(const std::string& pattern, const TSegmentList& segments,
                       const TRegExWalkProc& callback, bool skipQuoted = true, int maxCount = -1);

/// The walk over one text; `output` always receives the joined result.
void regExWalkText(const std::string& pattern, const std::string& text,
                   const TRegExWalkProc& callback, bool skipQuoted, int maxCount,
                   std::string& output);

/// The quote test for the place of a match in `text`.
inline bool isInQuoteOrComment(const std::string& text, const TMatch& match) {
  return isInQuoteOrComment(text, match.index(), match.length());
}

/// Replaces every "<groupName>" in `tmpl` by the text of that group of `match`.
void fillGroupPlaceholder(std::string& tmpl, const TMatch& match, const std::string& groupName);

/// The first match of `pattern` in `text` (quote test on); `value` receives
/// the named group. Returns the length of the match, 0 when there is none.
size_t regExGroupValue(const std::string& text, const std::string& pattern,
                       const std::string& groupName, std::string& value);

/// Rewrites calls `cName(args)` to `pascalName(args)`.
void replaceCallName(std::string& text, const std::string& cName, const std::string& pascalName);

}  // namespace quillon
