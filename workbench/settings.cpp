#include "workbench/settings.h"

#define SI_CONVERT_ICU
#include <SimpleIni.h>

#include "translate/text_case.h"
#include "workbench/file_pairing.h"
#include "workbench/text_files.h"

namespace quillon {

namespace {

// Sections and keys compare without regard to case.
using TIniFile = CSimpleIniA;

std::string readString(const TIniFile& ini, const char* section, const char* key,
                       const std::string& fallback) {
  const char* value = ini.GetValue(section, key, "");
  return value && *value ? value : fallback;
}

bool readBool(const TIniFile& ini, const char* section, const char* key, bool fallback) {
  const std::string value = lowerCase(trimText(readString(ini, section, key, "")));
  if (value.empty()) return fallback;
  return value == "1" || value == "true" || value == "yes" || value == "on";
}

}  // namespace

TConvertSettings defaultConvertSettings() {
  TConvertSettings settings;
  settings.mask = defaultFileMask();
  return settings;
}

TConvertSettings parseConvertSettings(const std::string& iniText) {
  TIniFile ini;
  ini.SetUnicode(true);
  ini.SetMultiKey(false);
  ini.LoadData(iniText.data(), iniText.size());

  TConvertSettings settings = defaultConvertSettings();
  settings.mask = readString(ini, "open", "mask", settings.mask);
  settings.backUp = readBool(ini, "save", "BackUp", settings.backUp);
  settings.printCcode = readBool(ini, "save", "PrintCcode", settings.printCcode);
  settings.autoFree = readBool(ini, "save", "AutoFree", settings.autoFree);
  const struct {
    const char* key;
    std::vector<std::string>* lines;
  } editors[] = {
      {"mmMicro", &settings.mmMicro},   {"mmMid", &settings.mmMid},
      {"mmAfter", &settings.mmAfter},   {"mmUses", &settings.mmUses},
      {"mmUnUses", &settings.mmUnUses},
  };
  for (const auto& editor : editors)
    *editor.lines = fromListValue(readString(ini, "parser", editor.key, ""));
  return settings;
}

TConvertSettings readConvertSettings(const std::string& path) {
  return parseConvertSettings(loadTextFile(path));
}

std::string toListValue(const std::vector<std::string>& lines) {
  std::string value;
  for (const std::string& line : lines)
    value += line + "\r\n";
  replaceAll(value, "\r\n", "\\n");
  return value;
}

std::vector<std::string> fromListValue(const std::string& value) {
  std::string text = value;
  replaceAll(text, "\\n", "\r\n");
  return splitLines(text);
}

}  // namespace quillon
