// User rewrite rules: one rule per line ("pattern%%%%replacement"), parsed
// into rule lists, prepared (longest pattern first, word-bounded) and applied
// to C or Pascal text.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "translate/segment_list.h"

namespace quillon {

/// The progress callback of a run: a message, whether it reports a failure,
/// and the fraction done of the current file side (-1 with a failure).
using TOnProgress = std::function<void(const std::string& msg, bool isError, double progress)>;

/// The kind of a rule line.
enum TRegExReloaceType {
  rrRegEx,    // a usable rule
  rrComment,  // a line starting with "//"
  rrEmpty,    // a line without a pattern
  rrError,    // a line whose pattern does not compile
};

/// One rewrite rule; only rrRegEx rules have their texts filled.
struct TRegExReplaceRec {
  std::string regEx;
  std::string replace;
  TRegExReloaceType rrType = rrEmpty;
};

using TRegExReplaceRecs = std::vector<TRegExReplaceRec>;

/// A rule that raised while it was applied; the message is the engine's.
/// `inputName` names the file being converted when the run knows it.
class ERuleFailed : public std::runtime_error {
 public:
  ERuleFailed(const std::string& message, TRegExReplaceRec aRule);
  /// "regEx: <pattern> , pass:<replacement> , failed! message:<message>"
  std::string report() const;

  TRegExReplaceRec rule;  // as prepared: sorted and word-bounded
  std::string inputName;
};

/// Whether the engine compiles `pattern` exactly as written.
bool isValidRegEx(const std::string& pattern);

TRegExReplaceRec parseRepRec(const std::string& line);

/// The rules of an editor's lines; only usable ones unless keepAll. Empty
/// lines give nothing.
TRegExReplaceRecs parseRepRecs(const std::vector<std::string>& lines, bool keepAll);

/// Sorts `list` (longest pattern first, then by pattern) and returns it
/// prepared: with addBounds, a pattern that starts or ends with a letter or
/// digit gets "\b" there, or for a non-ASCII one a look-around that knows
/// every letter and digit (a trailing "/i" stays last).
TRegExReplaceRecs genSortedRepRecs(TRegExReplaceRecs& list, bool addBounds);

/// Applies prepared rules to every untagged segment, in rule order, leaving
/// literals and comments alone. A failing rule is reported through
/// onProgress (or the trace when there is none) and raised again as
/// ERuleFailed. Running out of memory is no fault of a rule: it passes
/// unreported.
bool applyRepRecs(const TRegExReplaceRecs& rules, TSegmentList& segments,
                  const TOnProgress& onProgress);

}  // namespace quillon
