// The workbench's settings file: file filter, save options and the texts of
// the five rule and name editors. Sections and keys ignore case; an empty
// value reads as the default.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quillon {

/// An INI file held in memory: read whole when it is opened, written back
/// whole by UpdateFile. Sections and keys ignore case; an empty value reads as
/// the default. Values keep their outer blanks and quotes.
class TIniFile {
 public:
  /// Reads `path` when it exists; a missing or unreadable file starts empty.
  /// An empty path gives a file that lives in memory only.
  explicit TIniFile(std::string path = "");
  ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  /// Replaces the contents by INI text (already decoded).
  void LoadText(const std::string& iniText);

  const std::string& FileName() const { return FFileName; }
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& fallback) const;
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;
  /// Stored as 1 or 0.
  void WriteBool(const std::string& section, const std::string& key, bool value);
  /// A list of lines kept in one value (see toListValue).
  std::vector<std::string> ReadStrings(const std::string& section, const std::string& key) const;
  void WriteStrings(const std::string& section, const std::string& key,
                    const std::vector<std::string>& lines);

  /// Section names in the file's order.
  std::vector<std::string> Sections() const;
  void EraseSection(const std::string& section);

  /// Writes the whole file (UTF-8); raises EFileError naming the path.
  void UpdateFile() const;

 private:
  struct TImpl;
  std::string FFileName;
  std::unique_ptr<TImpl> FImpl;
};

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

/// Reads the settings from an INI file in memory.
TConvertSettings readConvertSettings(const TIniFile& ini);

/// Reads a settings file; raises EFileError when it cannot be read.
TConvertSettings readConvertSettings(const std::string& path);

/// A list of lines kept in one INI value: CR LF after every line, each CR LF
/// written as the two characters "\n". A backslash run that a line holds
/// before an "n" is doubled, so a rule such as \n%%%%x comes back whole;
/// reading halves such runs again (a single backslash before n, as older
/// files hold them, is a line break).
std::string toListValue(const std::vector<std::string>& lines);
std::vector<std::string> fromListValue(const std::string& value);

}  // namespace quillon
