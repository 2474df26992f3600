// The regular-expression engine: compiled patterns, matches and template
// expansion. PCRE2 (8-bit, UTF-8, newline convention ANY) is the only engine
// and this file's implementation is its only caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

/// Raised for every engine failure: empty pattern, syntax error, match limit.
class ERegularExpressionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Compile and match options; combine with `|`.
enum TRegExOption : unsigned {
  roNone = 0,
  roIgnoreCase = 1,  // caseless matching
  roMultiLine = 2,   // ^ and $ also match at every line start and end
  roSingleLine = 4,  // . also matches line breaks
  roNotEmpty = 8,    // an empty match is never reported
};
using TRegExOptions = unsigned;

/// The options of a direct engine call that names none: not-empty alone.
inline constexpr TRegExOptions roDefault = roNotEmpty;

/// One compiled pattern; shared between the cache and the matches made by it.
class TCompiledRegEx;
using PCompiledRegEx = std::shared_ptr<const TCompiledRegEx>;

/// Compiles `pattern` (no `/i` processing) or takes it from the cache.
/// Raises ERegularExpressionError for an empty or malformed pattern.
PCompiledRegEx compileRegEx(const std::string& pattern, TRegExOptions options);

/// Turns the compiled-pattern cache on or off (on at start); returns the
/// previous setting. Off, every call compiles its own pattern.
bool setRegExCaching(bool on);

/// `text` as a pattern that matches it literally (metacharacters escaped).
std::string literalPattern(const std::string& text);

/// Removes a trailing "/i" (lower-case i only) from `pattern`; returns
/// whether it was there.
bool stripCaselessSuffix(std::string& pattern);

/// One capture group of a match. Positions are byte offsets in the subject.
struct TGroup {
  bool success = false;
  size_t index = 0;
  size_t length = 0;
};

/// One match: the whole match is group 0. A default-made match is failed.
class TMatch {
 public:
  TMatch() = default;

  bool success() const { return !FGroups.empty() && FGroups[0].success; }
  size_t index() const { return success() ? FGroups[0].index : 0; }
  size_t length() const { return success() ? FGroups[0].length : 0; }
  std::string value() const { return groupText(0); }

  /// The number of capture groups of the pattern (group 0 not counted).
  size_t groupCount() const;
  /// Group `number`; a number beyond the pattern's groups gives a failed group.
  const TGroup& group(size_t number) const;
  /// The text of group `number`; empty when it did not take part.
  std::string groupText(size_t number) const;
  /// The number of the group called `name`, or -1 when the pattern has none.
  int groupNumber(std::string_view name) const;
  /// The text of the named group; empty when undefined or not taking part.
  std::string groupValue(std::string_view name) const;
  /// Whether the named group exists and took part in the match.
  bool groupSuccess(std::string_view name) const;

  /// The text the match was made in (empty for a failed match).
  const std::string& subject() const;

  /// Expands a replacement template for this match (`\1`, `$1`, `${name}`,
  /// `\g<name>`, `$&`, `$_`, `` $` ``, `$'`, `$+`, `\U1` `\L1` `\F1` `\I1`,
  /// `\$`, `$$`, `\\`).
  std::string expand(std::string_view replacement) const;

 private:
  friend class TMatchCursor;  // refills a match in place, without allocating
  PCompiledRegEx FRegEx;
  std::shared_ptr<const std::string> FSubject;
  std::vector<TGroup> FGroups;
};

using TMatchCollection = std::vector<TMatch>;

/// The engine's successive matches of one pattern over one subject. After an
/// empty match the next search starts at the same place but may not be empty
/// there, so the scan always moves on.
class TMatchCursor {
 public:
  /// Searches `subject` from byte `start`; a match must end at or before
  /// `stop` (the subject is cut there, as the engine's length argument).
  /// `subjectChecked`: the caller knows the subject is well-formed UTF-8 (a
  /// walk that searches one text again from several places checks it once).
  TMatchCursor(PCompiledRegEx regex, std::shared_ptr<const std::string> subject, size_t start = 0,
               size_t stop = std::string::npos, bool subjectChecked = false);
  ~TMatchCursor();
  TMatchCursor(const TMatchCursor&) = delete;
  TMatchCursor& operator=(const TMatchCursor&) = delete;

  /// Finds the next match; false when there is none. Reusing one `match`
  /// for the whole scan saves an allocation per match.
  bool next(TMatch& match);

 private:
  PCompiledRegEx FRegEx;
  std::shared_ptr<const std::string> FSubject;
  size_t FOffset;
  size_t FStop;
  bool FLastWasEmpty = false;
  bool FDone = false;
  bool FChecked = false;  // the subject is known to be well-formed UTF-8
  void* FMatchData;       // pcre2_match_data_8*
};

// Direct engine calls: no "/i" processing and no quote test; the options are
// the caller's own (roDefault when it names none).
TMatch engineMatch(const std::string& input, const std::string& pattern,
                   TRegExOptions options = roDefault);
TMatchCollection engineMatches(const std::string& input, const std::string& pattern,
                               TRegExOptions options = roDefault);
bool engineIsMatch(const std::string& input, const std::string& pattern,
                   TRegExOptions options = roDefault);
std::string engineReplace(const std::string& input, const std::string& pattern,
                          const std::string& replacement, TRegExOptions options = roDefault);

}  // namespace quillon
