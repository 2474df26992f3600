// Which files form a unit and what the unit is called: the decisions the
// command line and the workbench share.
#pragma once

#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "reader/Orv.Pascal.CReader.h"

namespace quillon {

/// The file name without directory and without its last extension.
std::string baseName(const std::string& fileName);

/// A header: the extension begins with ".h" (any case), so .h, .hpp, .hxx,
/// .hh and even .h5 are headers; everything else is a source.
bool isHeaderFile(const std::string& fileName);

/// "*.h;*.hpp;*.hxx;*.hh;*.c;*.cpp;*.cc;*.cxx;*.cu"
std::string defaultFileMask();

/// The extensions of a filter (".h", ".cpp", ...), split at ";" and ",".
std::vector<std::string> fileExtensions(const std::string& filter);

/// prefix + base name + suffix, as a base name: prefix u and suffix .pas
/// make foo into ufoo, suffix _x into ufoo_x.
std::string pairUnitName(const std::string& prefix, const std::string& key,
                         const std::string& suffix);

/// File-name wildcard match with *, ? and [sets] ([a-c], [!a-c]), ignoring
/// case.
bool matchesFileMask(const std::string& fileName, const std::string& mask);

/// The names of the files (not directories) in `directory` that match one of
/// the ";"-separated masks of `filter`, sorted by name. Empty when the
/// directory cannot be listed; `error` (when given) then tells why.
std::vector<std::string> listMatchingFiles(const std::string& directory, const std::string& filter,
                                           std::error_code* error = nullptr);

/// Puts each file into the context of its base name (compared with case):
/// headers on side 0, other files on side 1. A later file of the same key
/// and side replaces an earlier one; `onReplaced` (when given) hears of it.
using TOnFileReplaced = std::function<void(const std::string& replaced, const std::string& by)>;
void pairFiles(const std::vector<std::string>& fileNames, TFileContexts& contexts,
               const TOnFileReplaced& onReplaced = nullptr);

/// The C editor's text, which stands in for the file of that name.
struct TEditorText {
  std::string fileName;
  std::string text;
};

/// Reads the sides whose files changed since the last read and names every
/// context's unit. pathOf gives the path of a paired file name. A file that
/// cannot be read gives an empty text, or raises EFileError when `strict`.
/// Returns whether any side changed; `note` hears "same file:" lines.
bool readPairedFiles(TFileContexts& contexts,
                     const std::function<std::string(const std::string&)>& pathOf,
                     const std::string& prefix, const std::string& suffix, bool strict,
                     const std::function<void(const std::string&)>& note,
                     const TEditorText* editorText = nullptr);

}  // namespace quillon
