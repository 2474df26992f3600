// The workbench's settings file: file filter, save options and the texts of
// the five rule and name editors. Sections and keys ignore case; an empty
// value reads as the default.
#pragma once

#include <string>
#include <vector>

namespace quillon {

struct TConvertSettings {
  std::string mask;                   // "open"/"mask": the file filter
  bool backUp = false;                // "save"/"BackUp"
  bool printCcode = true;             // "save"/"PrintCcode"
  bool autoFree = false;              // "save"/"AutoFree"
  std::vector<std::string> mmMicro;   // rules 1)
  std::vector<std::string> mmMid;     // rules 2)
  std::vector<std::string> mmAfter;   // rules 3)
  std::vector<std::string> mmUses;    // include uses 4)
  std::vector<std::string> mmUnUses;  // exclude uses 5)
};

/// The defaults of a missing settings file.
TConvertSettings defaultConvertSettings();

/// Reads the settings from INI text (already decoded).
TConvertSettings parseConvertSettings(const std::string& iniText);

/// Reads a settings file; raises EFileError when it cannot be read.
TConvertSettings readConvertSettings(const std::string& path);

/// A list of lines kept in one INI value: CR LF after every line, each CR LF
/// written as the two characters "\n".
std::string toListValue(const std::vector<std::string>& lines);
std::vector<std::string> fromListValue(const std::string& value);

}  // namespace quillon
