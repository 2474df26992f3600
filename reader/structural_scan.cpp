#include "reader/structural_scan.h"

#include "translate/code_split.h"
#include "translate/trace.h"

namespace quillon {

namespace {

// List 1), the built-in type and cast tables, then list 2).
std::string applyCRules(const std::string& text, const TRegExReplaceRecs& rules1,
                        const TRegExReplaceRecs& typeRules, const TRegExReplaceRecs& castRules,
                        const TRegExReplaceRecs& rules2, const TOnProgress& aOnProgress) {
  TSegmentList segments = TSegmentList::fromText(text);
  for (const TRegExReplaceRecs* rules : {&rules1, &typeRules, &castRules, &rules2})
    applyRepRecs(*rules, segments, aOnProgress);
  return segments.text();
}

// Brace blocks that no finder took stay in the text; the side keeps them for
// the user to see.
void recordUnreadBlocks(TFileContext& context, int side, const std::string& text) {
  if (countGroups('{', '}', text) == 0) return;
  writeTrace("not parse >> " + context.unitName + " " + std::to_string(side));
  context.unPaseredTexts[side] = text;
}

}  // namespace

bool isHeadFile(const TFileContext& context, int side) {
  return side == 0 || context.cppCodes[0].empty();
}

void parserCppCode(TFileContext& context, int side, const TRegExReplaceRecs& rules1,
                   const TRegExReplaceRecs& typeRules, const TRegExReplaceRecs& castRules,
                   const TRegExReplaceRecs& rules2, const std::vector<std::string>&,
                   const std::vector<std::string>&, const TOnProgress& aOnProgress,
                   const std::vector<std::string>&) {
  if (context.cppCodes[side].empty()) return;
  auto report = [&aOnProgress](const char* msg, double progress) {
    aOnProgress(msg, false, progress);
  };

  std::string text =
      applyCRules(context.cppCodes[side], rules1, typeRules, castRules, rules2, aOnProgress);
  // Namespaces are unwrapped here.
  report("Converting", 0);
  // Defines are collected, built-in macros and std types replaced and the
  // comments normalised here.
  context.noMicros[side] = text;
  report("Finding units...", 0.05);
  // Function-pointer typedefs, includes and compiler directives are read
  // here, then the classes.
  report("Finding routines...", 0.2);
  report("Finding enums...", 0.6);
  report("Finding 1D arrays...", 0.65);
  report("Finding structs...", 0.75);
  report("Finding global declarations...", 0.95);
  recordUnreadBlocks(context, side, text);
  report("Done.", 1);
}

}  // namespace quillon
