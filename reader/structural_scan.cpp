#include "reader/structural_scan.h"

#include <functional>

#include "reader/class_reader.h"
#include "reader/code_walk.h"
#include "reader/declarations.h"
#include "reader/directives.h"
#include "reader/routine_reader.h"
#include "reader/type_finders.h"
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
// the user to see. An unclosed block, a stray closing brace and a comment or
// literal that never ends are kept too: the text after them was not read.
void recordUnreadBlocks(TFileContext& context, int side, const std::string& text) {
  TCodeCursor code(text);
  const TScanState end = code.stateAt(text.size());
  const bool unterminated = end != ssCode && end != ssLineComment;
  const bool unbalanced = !text.empty() && !isBalanced('{', '}', text, text.size());
  if (countGroups('{', '}', text) == 0 && !unbalanced && !unterminated) return;
  writeTrace("not parse >> " + context.unitName + " " + std::to_string(side));
  context.unPaseredTexts[side] = text;
}

// Errors reported while a side is read name its file.
TOnProgress namingFile(const TOnProgress& aOnProgress, const std::string& file) {
  if (file.empty()) return aOnProgress;
  return [aOnProgress, file](const std::string& msg, bool isError, double progress) {
    aOnProgress(isError ? file + ": " + msg : msg, isError, progress);
  };
}

// Runs one stage of the scan over the text. An engine failure (a match limit
// on some construct) ends only this stage: it is reported, the text stays as
// the stage found it, so what the stage did not read is in the leftover
// report, and the scan goes on.
void runStage(const char* stage, std::string& text, const TOnProgress& progress,
              const std::function<void(std::string&)>& finder) {
  std::string work = text;
  try {
    finder(work);
    text = std::move(work);
  } catch (const ERegularExpressionError& e) {
    progress(std::string(stage) + " not read: " + e.what(), true, -1);
  }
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
  const TOnProgress progress = namingFile(aOnProgress, context.cppFiles[side]);
  auto report = [&aOnProgress](const char* msg, double at) { aOnProgress(msg, false, at); };

  std::string text =
      applyCRules(context.cppCodes[side], rules1, typeRules, castRules, rules2, aOnProgress);
  auto stage = [&](const char* name, const std::function<void(std::string&)>& finder) {
    runStage(name, text, progress, finder);
  };
  stage("extern \"C\" blocks", unwrapExternC);
  stage("namespaces", [&](std::string& t) { parserNamespaces(unit, t, isHead); });
  report("Converting", 0);
  stage("defines", [&](std::string& t) { collectDefines(unit.Defines, t); });
  stage("built-in macros", replaceBuiltinMacros);
  stage("standard types", replaceStdTypes);
  stage("comments", [](std::string& t) { t = fixedComments(t); });
  context.noMicros[side] = text;

  report("Finding units...", 0.05);
  const std::string upperUnitName = upperCase(context.unitName);
  stage("function pointers", [&](std::string& t) { t = genAndReplaceFunVarible(unit, t); });
  stage("includes", [&](std::string& t) {
    if (isHead)
      addIncludeUnits(isHead, context, upperUnitName, *unit.usesListIntf, nullptr, t, includeNames,
                      excludeNames, fileExts);
    else
      addIncludeUnits(isHead, context, upperUnitName, *unit.usesListImpl, unit.usesListIntf, t, {},
                      excludeNames, fileExts);
  });
  stage("directives", [&](std::string& t) { addcompilerDirectives(unit, t, isHead); });
  stage("classes",
        [&](std::string& t) { t = AddClassesAndRemoveCode(unit, t, progress, true, isHead); });
  report("Finding routines...", 0.2);
  stage("routines", [&](std::string& t) { t = AddFunctions(unit, t, isHead, progress); });
  report("Finding enums...", 0.6);
  stage("enums", [&](std::string& t) { t = AddEnumsAndRemoveCode(unit, t); });
  // One-dimensional arrays are read with the global declarations.
  report("Finding 1D arrays...", 0.65);
  report("Finding structs...", 0.75);
  stage("structs", [&](std::string& t) { t = AddStructsAndRemoveCode(unit, t, progress, isHead); });
  report("Finding global declarations...", 0.95);
  stage("global declarations", [&](std::string& t) { AddGlobalDeclarations(unit, t, isHead); });
  recordUnreadBlocks(context, side, text);
  report("Done.", 1);
}

}  // namespace quillon
