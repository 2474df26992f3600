// The conversion entry: C text of header/source pairs in, Pascal units out.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "model/unit_printer.h"
#include "workbench/rep_recs.h"

namespace quillon {

/// One header/source pair and everything a run produces for it. Side 0 is
/// the header, side 1 the source.
struct TFileContext {
  std::array<std::string, 2> cppFiles;        // file names without directory; empty: no file
  std::array<std::string, 2> cppCodes;        // C text; an empty text skips that side
  std::string unitName;                       // final unit name
  std::string orgUnitname;                    // base name of the pair; empty for a typed text
  std::unique_ptr<TPascalUnit> unitPas;       // the model of the last run
  std::array<std::string, 2> noMicros;        // C text after the rule lists and pre-passes
  std::string pasText;                        // the printed unit before the final rules
  std::string finalPas;                       // the final Pascal
  std::array<std::string, 2> unPaseredTexts;  // what is left of a side that kept brace blocks
  std::array<int64_t, 2> fileDates{};         // modification time when last read; 0: never
};
using PFileContext = TFileContext*;

/// Unit or file key -> context, in insertion order; owns the contexts.
using TFileContexts = tsl::ordered_map<std::string, std::unique_ptr<TFileContext>>;

/// Built-in rules: C type names, casts, and the marker of reserved words.
extern const TRegExReplaceRec cTypeRepRecs[48];
extern const TRegExReplaceRec castRepRecs[7];
extern const TRegExReplaceRec finalRepRecs[1];

/// Converts every context: rewrites the C text with the rule lists, reads it
/// into one unit per context (headers first), prints the units, applies the
/// final rules and renames references across units. Results stay in the
/// contexts. A failing rule raises after its report.
void genPascalUnits(TFileContexts& files, const TRegExReplaceRecs& rules1,
                    const TRegExReplaceRecs& rules2, const TRegExReplaceRecs& rules3,
                    const std::vector<std::string>& includeUses,
                    const std::vector<std::string>& excludeUses, const TOnProgress& aOnProgress,
                    const std::vector<std::string>& fileExts);

/// Frees the contexts and their units.
void freeFileContexts(std::unique_ptr<TFileContexts>& files);

/// Entries 0 to highIndex of a built-in table, sorted and word-bounded.
TRegExReplaceRecs genRepRecsFromArray(std::span<const TRegExReplaceRec> table, int highIndex);

/// Rewrites "Key." (any case, blanks before the point) to "Value." in the
/// final Pascal of every context whose base name is not the key.
void replaceUnitReferences(const TIgnoreCaseLinedMap<std::string>& map, TFileContexts& files);

}  // namespace quillon
