// The structural scan of one side of a file context: the rule lists rewrite
// the C text, then the finders read it into the context's unit.
#pragma once

#include <string>
#include <vector>

#include "reader/Orv.Pascal.CReader.h"

namespace quillon {

/// Side 0 is read as a header; side 1 too when the pair has no header text.
bool isHeadFile(const TFileContext& context, int side);

/// Reads one side of `context` into its unit. An empty side is skipped.
void parserCppCode(TFileContext& context, int side, const TRegExReplaceRecs& rules1,
                   const TRegExReplaceRecs& typeRules, const TRegExReplaceRecs& castRules,
                   const TRegExReplaceRecs& rules2, const std::vector<std::string>& includeNames,
                   const std::vector<std::string>& excludeNames, const TOnProgress& aOnProgress,
                   const std::vector<std::string>& fileExts);

}  // namespace quillon
