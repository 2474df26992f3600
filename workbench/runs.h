// The workbench's conversion runs: a file run converts the checked files of
// the open directory together, re-reading only the files that changed; a
// selection run converts a piece of C text alone. The window gathers what a
// run is given at its start and shows what the contexts hold afterwards.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "reader/Orv.Pascal.CReader.h"

namespace quillon {

/// A message line of a run that is no progress report ("same file:...").
using TNote = std::function<void(const std::string& line)>;

/// What every run is given, as the window holds it when the run starts.
struct TRunInput {
  std::vector<std::string> rules1, rules2, rules3;  // the lines of the three rule editors
  std::vector<std::string> includeUses;             // the lines of "4) include uses"
  std::vector<std::string> excludeUses;             // the lines of "5) exclude uses"
  std::string filter;                               // the file filter (its extensions)
  bool printC = true;                               // the "print c" switch
  bool autoFree = false;                            // the "auto free" switch
};

/// The files of a file run.
struct TFileRun {
  std::string openDir;                    // with a trailing "/"
  std::vector<std::string> checkedFiles;  // names of the checked entries, in list order
  std::string prefix, suffix;             // shape the unit names
  bool rebuild = false;                   // start from empty contexts
  /// The C editor's text stands in for this file (empty: every file is read).
  std::string editorFile;
  std::string editorText;
};

/// Pairs the checked files into `contexts` (kept from earlier runs unless
/// rebuild), reads the sides whose files changed and, when anything changed,
/// converts every context; otherwise notes "no files changed". A file that
/// another of its unit and side replaces is noted. A failing rule raises
/// after its report.
void convertCheckedFiles(TFileContexts& contexts, const TFileRun& run, const TRunInput& input,
                         const TOnProgress& onProgress, const TNote& note);

/// Converts `text` as the header of one unit named `unitName`.
TFileContexts convertText(const std::string& text, const std::string& unitName,
                          const TRunInput& input, const TOnProgress& onProgress);

/// The context of a file's pair, or null.
TFileContext* contextOfFile(const TFileContexts& contexts, const std::string& fileName);

/// Saves the final Pascal of every context as saveDir/<unitName>.pas, only
/// when it changed (keeping the replaced file when `backup`). `note` hears
/// "check and save file: <unitName>" for each unit and the message of each
/// file that cannot be saved; the others are saved all the same. Returns
/// whether every unit was saved.
bool saveAllUnits(const TFileContexts& contexts, const std::string& saveDir, bool backup,
                  const TNote& note);

}  // namespace quillon
