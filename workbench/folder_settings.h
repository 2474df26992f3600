// The workbench's folder file: the open and save directories with their
// recent histories, and per directory the file last selected, the files left
// out of runs and the prefix and suffix of saved unit names. Directory
// sections are named by the directory's path with a trailing "/".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "workbench/LRUList.h"
#include "workbench/settings.h"

namespace quillon {

/// Recent directories a directory edit remembers.
inline constexpr size_t kHistoryCapacity = 10;
/// Past this many sections, a directory change prunes the folder file.
inline constexpr size_t kMaxFolderSections = 12;

/// The memory of one directory edit.
struct TDirectConfig {
  explicit TDirectConfig(std::string aKey) : Key(std::move(aKey)) {}

  TLruList<std::string> Histroys{kHistoryCapacity};  // newest first, each ending in "/"
  std::string Key;  // the section of the edit's "directory" and "histroys": "open" or "save"
};

/// `dir` with a trailing "/" ensured.
std::string withTrailingSeparator(const std::string& dir);

/// The edit's stored directory (else `defaultDir`) with a trailing "/". The
/// stored history is loaded whole behind it (blank entries dropped, each
/// entry ending in "/").
std::string loadDirConfig(const TIniFile& folderIni, TDirectConfig& config,
                          const std::string& defaultDir);

/// Stores the edit's text as its directory and puts it first in the
/// history. Once the file holds more than 12 sections, the sections of
/// directories this history does not hold go. The caller writes the file.
void saveDirConfig(TIniFile& folderIni, TDirectConfig& config, const std::string& editText);

/// The file last selected in an open directory's list.
std::string readSelectedFile(const TIniFile& folderIni, const std::string& openDir);
void writeSelectedFile(TIniFile& folderIni, const std::string& openDir, const std::string& name);

/// The files of an open directory whose check mark is cleared.
std::vector<std::string> readExcludedFiles(const TIniFile& folderIni, const std::string& openDir);
void writeExcludedFiles(TIniFile& folderIni, const std::string& openDir,
                        const std::vector<std::string>& names);

/// The unit-name prefix (default empty) and suffix (default ".pas") used for
/// a save directory.
std::string readUnitPrefix(const TIniFile& folderIni, const std::string& saveDir);
std::string readUnitSuffix(const TIniFile& folderIni, const std::string& saveDir);
void writeUnitAffixes(TIniFile& folderIni, const std::string& saveDir, const std::string& prefix,
                      const std::string& suffix);

/// Where the two settings files live.
struct TSettingsPaths {
  std::string convertIni;  // filter, save options, rule editors
  std::string folderIni;   // directories and their memory
};

/// The executable's path followed by ".ini" and ".folder.ini" when the
/// executable's directory is writable; otherwise the same file names in
/// `fallbackDir` (the user's configuration directory).
TSettingsPaths settingsPaths(const std::string& exePath, const std::string& fallbackDir);

}  // namespace quillon
