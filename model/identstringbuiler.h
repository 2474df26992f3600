// The text builder every printer writes through. Indentation is written
// lazily: the first Append after a line break puts the current indentation in
// front of its text, so a printer may change the width between a line break
// and the next text.
#pragma once

#include <string>

namespace quillon {

class TIndentStringBuilder {
 public:
  explicit TIndentStringBuilder(int indent = 0);

  /// Writes `value`, indented when it starts a line.
  void Append(const std::string& value);
  /// Writes `value` (indented) and a line break.
  void AppendLine(const std::string& value);
  /// Writes a line break alone, without indentation.
  void AppendLine();
  /// Writes `value`, never indented.
  void appendText(const std::string& value);
  /// Appends one character as it is.
  void appendChar(char c) { FText.push_back(c); }

  void IncIndent() { changeIndent(2); }
  void DecIndent() { changeIndent(-2); }
  /// Width and indentation text back to nothing.
  void clearIndent();
  /// Changes the width by `step`, never below 0.
  void changeIndent(int step);
  void updateIndentSpace();

  int indent() const { return Findent; }
  /// Current length in bytes.
  int Length() const { return static_cast<int>(FText.size()); }
  char charAt(int index) const { return FText[static_cast<size_t>(index)]; }
  bool endsWith(const std::string& tail) const { return FText.ends_with(tail); }
  const std::string& ToString() const { return FText; }

 private:
  std::string FText;
  std::string FindentSpace;
  int Findent = 0;
  bool FNewLine = true;
  // When set, the indentation text stays empty.
  bool FindentStored = false;
};

}  // namespace quillon
