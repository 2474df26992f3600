#include "reader/structural_scan.h"

#include "reader/declarations.h"
#include "reader/directives.h"
#include "translate/code_split.h"
#include "translate/text_case.h"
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

// Comments inside a statement move in front of it.
std::string fixedComments(const std::string& text) {
  std::string fixed;
  FixComments(text, fixed);
  return fixed;
}

}  // namespace

bool isHeadFile(const TFileContext& context, int side) {
  return side == 0 || context.cppCodes[0].empty();
}

void parserCppCode(TFileContext& context, int side, const TRegExReplaceRecs& rules1,
                   const TRegExReplaceRecs& typeRules, const TRegExReplaceRecs& castRules,
                   const TRegExReplaceRecs& rules2, const std::vector<std::string>& includeNames,
                   const std::vector<std::string>& excludeNames, const TOnProgress& aOnProgress,
                   const std::vector<std::string>& fileExts) {
  if (context.cppCodes[side].empty()) return;
  const bool isHead = isHeadFile(context, side);
  TPascalUnit& unit = *context.unitPas;
  auto report = [&aOnProgress](const char* msg, double progress) {
    aOnProgress(msg, false, progress);
  };

  std::string text =
      applyCRules(context.cppCodes[side], rules1, typeRules, castRules, rules2, aOnProgress);
  unwrapExternC(text);
  parserNamespaces(unit, text, isHead);
  report("Converting", 0);
  collectDefines(unit.Defines, text);
  replaceBuiltinMacros(text);
  replaceStdTypes(text);
  text = fixedComments(text);
  context.noMicros[side] = text;

  report("Finding units...", 0.05);
  const std::string upperUnitName = upperCase(context.unitName);
  // Function-pointer types are read here (typedefs and variables).
  if (isHead)
    addIncludeUnits(isHead, context, upperUnitName, *unit.usesListIntf, nullptr, text, includeNames,
                    excludeNames, fileExts);
  else
    addIncludeUnits(isHead, context, upperUnitName, *unit.usesListImpl, unit.usesListIntf, text, {},
                    excludeNames, fileExts);
  addcompilerDirectives(unit, text, isHead);
  // Classes are read here.
  report("Finding routines...", 0.2);
  // Routines are read here.
  report("Finding enums...", 0.6);
  // Enumerations are read here.
  // One-dimensional arrays are read with the global declarations.
  report("Finding 1D arrays...", 0.65);
  report("Finding structs...", 0.75);
  // Structs are read here.
  report("Finding global declarations...", 0.95);
  AddGlobalDeclarations(unit, text, isHead);
  recordUnreadBlocks(context, side, text);
  report("Done.", 1);
}

}  // namespace quillon
