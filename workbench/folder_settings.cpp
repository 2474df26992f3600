/*
 * Reads and writes the workbench's folder file and picks where both settings files live. Each
 * directory edit keeps a "directory" value and a "histroys" list in the section of its key, while
 * per-directory values sit in sections named by the directory path. Each per-directory accessor
 * passes the path through withTrailingSeparator, so a path given with or without its "/" reaches
 * the same section. saveDirConfig also prunes directory sections once the file grows past
 * kMaxFolderSections.
 */
#include "workbench/folder_settings.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "translate/text_case.h"

namespace quillon {

namespace fs = std::filesystem;

namespace {

// The two sections every folder file keeps.
bool isEditSection(const std::string& lowerName) {
  // Names come lower-cased; these two sections are never pruned.
  return lowerName == "open" || lowerName == "save";
}

}  // namespace

std::string withTrailingSeparator(const std::string& dir) {
  // An empty directory becomes "/".
  return dir.ends_with('/') ? dir : dir + '/';
}

std::string loadDirConfig(const TIniFile& folderIni, TDirectConfig& config,
                          const std::string& defaultDir) {
  const std::string dir = folderIni.ReadString(config.Key, "directory", defaultDir);
  std::vector<std::string> history;
  for (const std::string& line : folderIni.ReadStrings(config.Key, "histroys")) {
    const std::string trimmed = trimText(line);
    // Blank history lines are skipped.
    if (trimmed.empty()) continue;
    history.push_back(trimmed.ends_with('/') ? line : trimmed + '/');
  }
  // The stored history goes in before Add, so the current directory moves to the front, or is put
  // there, without reordering the rest; AddRange ignores the capacity, so a longer stored list
  // remains longer.
  config.Histroys.AddRange(history);
  config.Histroys.Add(withTrailingSeparator(dir));
  return withTrailingSeparator(dir);
}

void saveDirConfig(TIniFile& folderIni, TDirectConfig& config, const std::string& editText) {
  const std::string dir = trimText(editText);
  // The directory value is stored trimmed as typed, while the history entry always gets a trailing
  // "/".
  folderIni.WriteString(config.Key, "directory", dir);
  config.Histroys.Add(withTrailingSeparator(dir));
  folderIni.WriteStrings(config.Key, "histroys", config.Histroys.Items());

  // Only the history of the edit that changed keeps sections: a new open
  // directory drops the memory of save directories it does not also hold.
  const std::vector<std::string> sections = folderIni.Sections();
  // History entries and section names are compared lower-cased, so sections differing only in case
  // are kept; directory sections remembered by the other edit are erased too.
  if (sections.size() > kMaxFolderSections) {
    std::vector<std::string> kept;
    for (const std::string& entry : config.Histroys.Items())
      kept.push_back(lowerCase(entry));
    for (const std::string& section : sections) {
      const std::string name = lowerCase(section);
      if (!isEditSection(name) && std::find(kept.begin(), kept.end(), name) == kept.end())
        folderIni.EraseSection(section);
    }
  }
}

std::string readSelectedFile(const TIniFile& folderIni, const std::string& openDir) {
  return folderIni.ReadString(withTrailingSeparator(openDir), "Selected", "");
}

void writeSelectedFile(TIniFile& folderIni, const std::string& openDir, const std::string& name) {
  folderIni.WriteString(withTrailingSeparator(openDir), "Selected", name);
}

std::vector<std::string> readExcludedFiles(const TIniFile& folderIni, const std::string& openDir) {
  return folderIni.ReadStrings(withTrailingSeparator(openDir), "exclude");
}

void writeExcludedFiles(TIniFile& folderIni, const std::string& openDir,
                        const std::vector<std::string>& names) {
  folderIni.WriteStrings(withTrailingSeparator(openDir), "exclude", names);
}

std::string readUnitPrefix(const TIniFile& folderIni, const std::string& saveDir) {
  return folderIni.ReadString(withTrailingSeparator(saveDir), "prefix", "");
}

std::string readUnitSuffix(const TIniFile& folderIni, const std::string& saveDir) {
  // The key is spelled "subfix"; without it the suffix is ".pas".
  return folderIni.ReadString(withTrailingSeparator(saveDir), "subfix", ".pas");
}

void writeUnitAffixes(TIniFile& folderIni, const std::string& saveDir, const std::string& prefix,
                      const std::string& suffix) {
  const std::string section = withTrailingSeparator(saveDir);
  folderIni.WriteString(section, "prefix", prefix);
  folderIni.WriteString(section, "subfix", suffix);
}

TSettingsPaths settingsPaths(const std::string& exePath, const std::string& fallbackDir) {
  const fs::path exe(exePath);
  std::string base = exePath;
  // When the executable's directory is not writable or does not exist, the fallback directory is
  // created (errors ignored) and the executable's file name is placed inside it, so both files
  // keep that name with ".ini" or ".folder.ini" appended.
  if (::access(exe.parent_path().c_str(), W_OK) != 0) {
    std::error_code ec;
    fs::create_directories(fallbackDir, ec);
    base = (fs::path(fallbackDir) / exe.filename()).string();
  }
  return {base + ".ini", base + ".folder.ini"};
}

}  // namespace quillon
