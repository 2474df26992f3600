// Elements the unit printer uses: enumerations, constant arrays, code
// blocks and uses clauses, and the word wrap they are laid out with.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/element.h"

namespace quillon {

class TPascalUnit;

struct TEnumItem {
  int Index = 0;      // position in the enumeration
  int64_t Value = 0;  // the ordinal
  std::string Name;
  std::string Comment;
  int MaxNameLen = 0;  // widths filled by the printer
  int MaxValueLen = 0;
};

/// The shorter of decimal and "$" + hexadecimal, judged without trailing
/// zeros: 255 is $FF, 256 is $100, 10 and 100 stay decimal.
std::string formatEnumValue(int64_t v);

/// An enumeration; an unnamed C enumeration has an empty name.
class TEnumDef : public TPascalElement {
 public:
  using TPascalElement::TPascalElement;

  /// The enumeration type with aligned items (names padded, values
  /// right-aligned).
  std::string ToPascal() override;

  std::vector<TEnumItem> Items;

 private:
  std::string formatEnumItem(const TEnumItem& item) const;
};

/// A constant array of one dimension; the name is the constant's name.
class TArrayDef1D : public TPascalElement {
 public:
  using TPascalElement::TPascalElement;
  std::string ToPascal() override;

  std::string itemType;
  std::string rangeMin;
  std::string rangeMax;
  std::vector<std::string> Items;  // element values as C text
};

/// A constant array of two dimensions.
class TArrayDef2D : public TPascalElement {
 public:
  using TPascalElement::TPascalElement;
  std::string ToPascal() override;

  std::string itemType;
  std::array<std::pair<std::string, std::string>, 2> ranges;  // as read
  std::vector<std::vector<std::string>> Items;                // rows
};

/// A block of Pascal code lines.
class TCode : public TPascalElement {
 public:
  explicit TCode(std::string aName = "", std::vector<std::string> codeLines = {})
      : TPascalElement(std::move(aName)), Flines(std::move(codeLines)) {}

  void add(const std::string& line) { Flines.push_back(line); }
  const std::vector<std::string>& lines() const { return Flines; }
  void setLines(std::vector<std::string> lines) { Flines = std::move(lines); }
  int LineCount() const { return static_cast<int>(Flines.size()); }
  /// Every line followed by CR LF.
  std::string ToPascal() override;

 protected:
  bool hiddenWhenEmpty() const override { return true; }

 private:
  std::vector<std::string> Flines;
};

/// The body of a routine.
class TMethodImplCode : public TCode {
 public:
  using TCode::TCode;
};

/// One used unit; its name is the unit name.
class TUsesListItem : public TPascalElement {
 public:
  using TPascalElement::TPascalElement;
};

/// A uses clause. A dotted name and its last segment never both appear.
class TUsesList : public TPascalElementList<TUsesListItem> {
 public:
  TUsesList(TPascalUnit& aUnit, std::string aName);

  bool canAddUnit(const std::string& unitName) const;
  void AddUnit(const std::string& unitName);
  /// "uses" and the names as unitNameMap maps them, wrapped at 80 columns.
  void ToPascal(TIndentStringBuilder& sl, const TIgnoreCaseLinedMap<std::string>* unitNameMap);
  using TPascalElement::ToPascal;

  TPascalUnit& unit;
  /// Every name an entry is known by (its name and, for a dotted name, its
  /// last segment) -> the entry's name.
  TIgnoreCaseLinedMap<std::string> allUsers;

 protected:
  bool hiddenWhenEmpty() const override { return true; }
};

/// Word wrap: cuts a line that reaches maxCol columns after its last break
/// character and inserts breakText there. Quoted stretches are never cut,
/// and breakText in the text counts as a cut already made.
std::string wrapText(const std::string& text, const std::string& breakText,
                     const std::string& breakChars, int maxCol);

}  // namespace quillon
