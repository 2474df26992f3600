/*
 * Converts a run of C/C++ file contexts into Pascal units in fixed phases. Each context first gets
 * an empty unit. Side 0 of every file is then parsed, followed by side 1 of every file. Bodies are
 * checked and converted across all units, and each unit is printed and post-processed with regex
 * tables. Finally, qualified unit and namespace names are rewritten in the printed texts. The
 * global class registry is shared by these phases and cleared at both ends of a run, and rule
 * failures are tagged with the file being processed before they propagate.
 */
#include <stdexcept>

#include "reader/Orv.Pascal.CReader.h"
#include "reader/body_conversion.h"
#include "reader/structural_scan.h"
#include "translate/code_scanner.h"
#include "translate/code_split.h"
#include "translate/utils.h"

namespace quillon {

namespace {

using TNameMap = TIgnoreCaseLinedMap<std::string>;

// The run's class registry starts empty and is emptied again when the run
// ends, however it ends.
class TClassRegistryRun {
 public:
  TClassRegistryRun() { gClassDefMap.Clear(); }
  ~TClassRegistryRun() { gClassDefMap.Clear(); }
};

// Backslashes in Pascal literals are ordinary characters while the units'
// references are renamed.
class TPascalLiteralsScope {
 public:
  TPascalLiteralsScope() : FSaved(noBackslashEscapes) { noBackslashEscapes = true; }
  ~TPascalLiteralsScope() { noBackslashEscapes = FSaved; }

 private:
  bool FSaved;
};

struct TPreparedRules {
  TRegExReplaceRecs rules1, rules2, rules3;
  TRegExReplaceRecs typeRules, castRules, finalRules;
  std::vector<std::string> includeNames, excludeNames;
};

// Takes the rule lists by value and returns sorted copies. The three built-in tables are cut by
// genRepRecsFromArray at an inclusive last index: 47 keeps 48 records, and 0 keeps only the first.
TPreparedRules prepareRules(TRegExReplaceRecs rules1, TRegExReplaceRecs rules2,
                            TRegExReplaceRecs rules3, const std::vector<std::string>& includeUses,
                            const std::vector<std::string>& excludeUses) {
  TPreparedRules prepared;
  prepared.rules1 = genSortedRepRecs(rules1, true);
  prepared.rules3 = genSortedRepRecs(rules3, true);
  prepared.rules2 = genSortedRepRecs(rules2, true);
  prepared.typeRules = genRepRecsFromArray(cTypeRepRecs, 47);
  prepared.castRules = genRepRecsFromArray(castRepRecs, 6);
  prepared.includeNames = splitWordLists(includeUses, false);
  prepared.excludeNames = splitWordLists(excludeUses, true);
  prepared.finalRules = genRepRecsFromArray(finalRepRecs, 0);
  return prepared;
}

// A rule that fails names the file of the run it was converting.
template <class Step>
void namingFailedRule(const std::string& fileName, Step&& step) {
  // Only an empty inputName is filled, so a name set deeper in the call takes precedence. The bare
  // throw rethrows the same exception object, carrying that change.
  try {
    step();
  } catch (ERuleFailed& failure) {
    if (failure.inputName.empty()) failure.inputName = fileName;
    throw;
  }
}

// All headers are read before any source, so a source's member definitions
// find the classes of every header of the run.
void scanAllSides(TFileContexts& files, const TPreparedRules& rules, const TOnProgress& aOnProgress,
                  const std::vector<std::string>& fileExts) {
  for (int side : {0, 1})
    for (auto& entry : files) {
      TFileContext& context = *entry.second;
      namingFailedRule(context.cppFiles[side], [&] {
        parserCppCode(context, side, rules.rules1, rules.typeRules, rules.castRules, rules.rules2,
                      rules.includeNames, rules.excludeNames, aOnProgress, fileExts);
      });
    }
}

// Stack type fields are checked for every unit before any unit's methods are converted.
void convertBodies(TFileContexts& files, const TOnProgress& aOnProgress) {
  for (auto& [key, context] : files)
    checkStackTypeFields(*context->unitPas, aOnProgress);
  for (auto& [key, context] : files)
    convertMethods(*context->unitPas, aOnProgress);
}

// Prints the unit, then applies the final table and list 3) outside its
// comments.
void printUnit(TFileContext& context, const TNameMap& baseNames, const TPreparedRules& rules,
               const TOnProgress& aOnProgress, TNameMap& namespaces) {
  TPascalUnit& unit = *context.unitPas;
  unit.SetDefaultVisible();
  context.pasText = unit.ToPascal(&baseNames);
  // Comment segments are split off so the two tables that follow rewrite only code; finalRules
  // runs before rules3.
  TSegmentList segments = splitComments(TSegmentList::fromText(context.pasText), false);
  applyRepRecs(rules.finalRules, segments, aOnProgress);
  applyRepRecs(rules.rules3, segments, aOnProgress);
  context.finalPas = segments.text();
  const std::string unitNamespaces = unit.getNamespaces();
  // A namespace maps to the unit that declares it, so a later unit with the same namespace
  // overwrites an earlier one.
  if (!unitNamespaces.empty()) namespaces.AddOrSetValue(unitNamespaces, context.unitName);
}

}  // namespace

void genPascalUnits(TFileContexts& files, const TRegExReplaceRecs& rules1,
                    const TRegExReplaceRecs& rules2, const TRegExReplaceRecs& rules3,
                    const std::vector<std::string>& includeUses,
                    const std::vector<std::string>& excludeUses, const TOnProgress& aOnProgress,
                    const std::vector<std::string>& fileExts) {
  // Maps each original unit name to its new unit name; it is used both when printing and in the
  // final reference rewrite.
  TNameMap baseNames;
  for (auto& [key, context] : files)
    baseNames.AddOrSetValue(context->orgUnitname, context->unitName);
  // Constructed before the callback check, so the registry is cleared on every exit, including
  // that throw.
  TClassRegistryRun registry;
  if (!aOnProgress) throw std::invalid_argument("No progress callback provided");
  const TPreparedRules rules = prepareRules(rules1, rules2, rules3, includeUses, excludeUses);

  for (auto& [key, context] : files) {
    context->unitPas = std::make_unique<TPascalUnit>();
    context->unitPas->FunitName = context->unitName;
  }
  // Parsing finishes for all files before any body conversion starts, and conversion finishes
  // before any printing.
  scanAllSides(files, rules, aOnProgress, fileExts);
  convertBodies(files, aOnProgress);

  TNameMap namespaces;
  for (auto& entry : files) {
    TFileContext& context = *entry.second;
    const auto& names = context.cppFiles;
    // Failures are named after the first file name, or after the second when the first is empty.
    namingFailedRule(names[0].empty() ? names[1] : names[0],
                     [&] { printUnit(context, baseNames, rules, aOnProgress, namespaces); });
  }

  // Set only for the rewrites that follow and restored when the function returns. Namespaces are
  // rewritten before base names.
  TPascalLiteralsScope pascalLiterals;
  replaceUnitReferences(namespaces, files);
  replaceUnitReferences(baseNames, files);
}

void freeFileContexts(std::unique_ptr<TFileContexts>& files) {
  if (!files) return;
  for (auto& [key, context] : *files)
    context->unitPas.reset();
  files.reset();
}

TRegExReplaceRecs genRepRecsFromArray(std::span<const TRegExReplaceRec> table, int highIndex) {
  // highIndex is the last index taken: highIndex 6 copies table[0] through table[6], seven
  // records, so it must be below table.size().
  TRegExReplaceRecs list(table.begin(), table.begin() + highIndex + 1);
  return genSortedRepRecs(list, true);
}

void replaceUnitReferences(const TNameMap& map, TFileContexts& files) {
  for (const std::string& key : map.keys()) {
    const std::string value = map.GetItem(key);
    // An empty key (a typed text has no base name) would stand for every
    // qualified name; an empty value (the namespace of a typed text) would
    // leave ".X" behind.
    if (value == key || key.empty() || value.empty()) continue;
    // Matches the key as a whole word followed by optional blanks and a dot. With key Foo and
    // value UFoo, "Foo .Bar" becomes "UFoo.Bar".
    const std::string pattern = "\\b" + literalPattern(key) + "\\b\\s*\\./i";
    // A unit's own original name is left unchanged in its own text.
    for (auto& [fileKey, context] : files)
      if (context->orgUnitname != key) TRegExReplace(context->finalPas, pattern, value + ".");
  }
}

}  // namespace quillon
