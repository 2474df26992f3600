// Reshaping of C loops and switch statements before a routine body is cut
// into statements, and the rewrite of counting loops into Pascal for heads.
#pragma once

#include <stdexcept>
#include <string>

#include "translate/utils.h"

namespace quillon {

/// Raised when C text nests deeper than the translator follows: switch
/// blocks within switch blocks, conditional expressions within conditional
/// expressions. The message names the line ("nesting too deep at line N").
class ENestingTooDeep : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// How deep switch blocks may nest (and conditional expressions chain): each
/// level takes the translator one call deeper.
inline constexpr int kMaxNesting = 100;

/// Groups runs of case labels, removes the break that ends each branch and
/// wraps branches of several statements in braces. `flag` has no effect.
/// Raises ENestingTooDeep for switch blocks nested deeper than kMaxNesting
/// (lines counted from the start of the list's text).
TSegmentList spliteCcodeSwitch(bool flag, const TSegmentList& segments);

/// Turns general for loops into while loops and cuts every remaining for
/// head out as a segment tagged etFor. `flag` has no effect.
TSegmentList spliteCcodeFor(bool flag, const TSegmentList& segments);

/// Rewrites the code of one case branch: its own break statements go, loops
/// keep theirs, a nested switch is converted with its own branches.
void spliteInCaseCode(std::string& text, bool flag);

/// Wraps a branch of several statements (or a return) in braces.
void wrapCaseBody(std::string& text);

/// Puts `opening` after the leading white space of `text` and `closing`
/// before its trailing white space.
std::string wrapKeepingBlanks(const std::string& text, const std::string& opening,
                              const std::string& closing);

/// Rewrites a counting or range loop head into a Pascal for head, and an
/// endless "for (;;)" into "while true do "; `done` tells whether a row
/// rewrote the line.
void convertForHeader(std::string& line, bool& done);

/// One counting-loop row of convertForHeader: "<" gives "... -1 do ",
/// "<=" gives "... do ".
bool rewriteForLoop(std::string& line, const std::string& pattern, const std::string& tmpl);

}  // namespace quillon
