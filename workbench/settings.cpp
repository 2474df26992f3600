/*
 * Wraps a SimpleIni document in TIniFile through a private implementation: the file is read whole
 * at construction and written whole by UpdateFile through saveTextFile. readConvertSettings
 * overlays stored values on defaults key by key. Lists of lines are packed into one value by
 * toListValue, which uses backslash escaping, and unpacked by fromListValue.
 */
#include "workbench/settings.h"

#include <filesystem>

#define SI_CONVERT_ICU
#include <SimpleIni.h>

#include "translate/text_case.h"
#include "workbench/file_pairing.h"
#include "workbench/text_files.h"

namespace quillon {

namespace {

// Sections and keys compare without regard to case.
using TSimpleIni = CSimpleIniA;

// A value that starts and ends with a quote gets one more pair, which reading
// strips again (quotes around a value are how outer blanks are kept).
std::string quotedIfNeeded(const std::string& value) {
  // For example "\"x\"" is stored as "\"\"x\"\"", so a value that really is quoted keeps its
  // quotes after reading.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return '"' + value + '"';
  return value;
}

// The number of backslashes from text[i] on.
size_t backslashRun(const std::string& text, size_t i) {
  // For example "a\\\\n" (a, two backslashes, n) at i=1 gives 2; a run at the end counts up to the
  // text's size.
  const size_t end = text.find_first_not_of('\\', i);
  return (end == std::string::npos ? text.size() : end) - i;
}

}  // namespace

struct TIniFile::TImpl {
  TImpl() {
    ini.SetUnicode(true);
    // Without multi-keys, a key written again replaces its earlier value.
    ini.SetMultiKey(false);
    ini.SetQuotes(true);
  }
  TSimpleIni ini;
};

TIniFile::TIniFile(std::string path)
    : FFileName(std::move(path)), FImpl(std::make_unique<TImpl>()) {
  // With an empty path nothing is read, and the file lives in memory only.
  if (!FFileName.empty()) LoadText(readTextFile(FFileName));
}

TIniFile::~TIniFile() = default;

void TIniFile::LoadText(const std::string& iniText) {
  // Reset drops the previous contents; LoadData's result is not checked.
  FImpl->ini.Reset();
  FImpl->ini.LoadData(iniText.data(), iniText.size());
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& fallback) const {
  const char* value = FImpl->ini.GetValue(section.c_str(), key.c_str(), "");
  // GetValue's default is "", so a missing key and an empty value both give the fallback.
  return value && *value ? value : fallback;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  FImpl->ini.SetValue(section.c_str(), key.c_str(), quotedIfNeeded(value).c_str());
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const {
  const std::string value = lowerCase(trimText(ReadString(section, key, "")));
  if (value.empty()) return fallback;
  // Case and outer blanks are ignored ("  TRUE " is true); any other non-empty text, e.g. "2",
  // reads false.
  return value == "1" || value == "true" || value == "yes" || value == "on";
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::vector<std::string> TIniFile::ReadStrings(const std::string& section,
                                               const std::string& key) const {
  return fromListValue(ReadString(section, key, ""));
}

void TIniFile::WriteStrings(const std::string& section, const std::string& key,
                            const std::vector<std::string>& lines) {
  WriteString(section, key, toListValue(lines));
}

std::vector<std::string> TIniFile::Sections() const {
  TSimpleIni::TNamesDepend sections;
  FImpl->ini.GetAllSections(sections);
  // GetAllSections returns no particular order; sorting by LoadOrder restores the file's order.
  sections.sort(TSimpleIni::Entry::LoadOrder());
  std::vector<std::string> names;
  for (const auto& section : sections)
    names.push_back(section.pItem);
  return names;
}

void TIniFile::EraseSection(const std::string& section) {
  // A null key deletes the whole section with all its keys.
  FImpl->ini.Delete(section.c_str(), nullptr);
}

void TIniFile::UpdateFile() const {
  std::string text;
  // Save returns a negative code on failure, and that becomes EFileError.
  if (FImpl->ini.Save(text) < 0) throw EFileError("cannot write " + FFileName);
  const std::filesystem::path path(FFileName);
  // No backup is kept of the settings file itself.
  saveTextFile(path.parent_path().string(), path.filename().string(), text, false, false);
}

TConvertSettings defaultConvertSettings() {
  TConvertSettings settings;
  settings.mask = defaultFileMask();
  return settings;
}

TConvertSettings parseConvertSettings(const std::string& iniText) {
  TIniFile ini;
  ini.LoadText(iniText);
  return readConvertSettings(ini);
}

TConvertSettings readConvertSettings(const TIniFile& ini) {
  // Starting from the defaults means any missing or empty key keeps its default value.
  TConvertSettings settings = defaultConvertSettings();
  settings.mask = ini.ReadString("open", "mask", settings.mask);
  settings.backUp = ini.ReadBool("save", "BackUp", settings.backUp);
  settings.printCcode = ini.ReadBool("save", "PrintCcode", settings.printCcode);
  settings.autoFree = ini.ReadBool("save", "AutoFree", settings.autoFree);
  const struct {
    const char* key;
    std::vector<std::string>* lines;
  } editors[] = {
      {"mmMicro", &settings.mmMicro},   {"mmMid", &settings.mmMid},
      {"mmAfter", &settings.mmAfter},   {"mmUses", &settings.mmUses},
      {"mmUnUses", &settings.mmUnUses},
  };
  for (const auto& editor : editors)
    *editor.lines = ini.ReadStrings("parser", editor.key);
  return settings;
}

TConvertSettings readConvertSettings(const std::string& path) {
  return parseConvertSettings(loadTextFile(path));
}

// In a list value the two characters backslash and n are a line break; a
// line's own backslashes before an "n" or at its end are written doubled.
std::string toListValue(const std::vector<std::string>& lines) {
  std::string value;
  for (const std::string& line : lines) {
    for (size_t i = 0; i < line.size();) {
      const size_t run = backslashRun(line, i);
      if (run == 0) {
        value += line[i++];
        continue;
      }
      i += run;
      // Only runs before an "n" or at the line end are doubled; e.g. "a\b" stays "a\b", while a
      // line holding backslash-n becomes two backslashes and n.
      const bool beforeBreak = i == line.size() || line[i] == 'n';
      value.append(beforeBreak ? 2 * run : run, '\\');
    }
    // Every line, the last included, ends with a break, so an empty list gives an empty value.
    value += "\\n";
  }
  return value;
}

std::vector<std::string> fromListValue(const std::string& value) {
  std::string text;
  for (size_t i = 0; i < value.size();) {
    const size_t run = backslashRun(value, i);
    if (run == 0) {
      text += value[i++];
      continue;
    }
    i += run;
    // For example three backslashes and n give one backslash and a line break, while two
    // backslashes and n give backslash-n as text.
    if (i < value.size() && value[i] == 'n') {
      // An odd run ends in a line break; before it stand doubled backslashes.
      text.append(run / 2, '\\');
      text += run % 2 ? "\r\n" : "n";
      ++i;
    } else {
      // A run not followed by "n", e.g. in "a\b" or at the value's end, is kept as written.
      text.append(run, '\\');
    }
  }
  // The CR LF breaks decoded above become the line boundaries.
  return splitLines(text);
}

}  // namespace quillon
