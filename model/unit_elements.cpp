/*
 * Turns enumerations, constant arrays, code blocks and uses clauses into Pascal text, and provides
 * the word wrap they are laid out with. Enumerations are printed in two passes: widths are
 * measured over all items and stored on each, then every item is padded to them. Array items have
 * C hexadecimal literals and block comments rewritten before wrapping, and a uses list keeps each
 * unit once through allUsers.
 */
#include "model/unit_elements.h"

#include <algorithm>

#include <fmt/format.h>

#include "model/unit_printer.h"
#include "translate/regex.h"
#include "translate/text_case.h"

namespace quillon {

namespace {

// Width in code points.
int textWidth(const std::string& text) {
  return static_cast<int>(codePointCount(text));
}

std::string padRight(const std::string& text, int width) {
  return text + std::string(static_cast<size_t>(std::max(0, width - textWidth(text))), ' ');
}

std::string padLeft(const std::string& text, int width) {
  return std::string(static_cast<size_t>(std::max(0, width - textWidth(text))), ' ') + text;
}

std::string withoutTrailingZeros(const std::string& digits) {
  // For all zeros find_last_not_of gives npos, and npos + 1 wraps to 0: "100" becomes "1", "0"
  // becomes "".
  return digits.substr(0, digits.find_last_not_of('0') + 1);
}

// C hexadecimal literals and block comments in array items, in Pascal form.
std::string pascalItems(const std::vector<std::string>& items) {
  std::string text = engineReplace(joinTexts(items, ", "), R"(0[xX]([\da-fA-F]+))", "$$$1");
  replaceAll(text, "/*", "{");
  replaceAll(text, "*/", "}");
  return text;
}

const char kArrayBreak[] = "\r\n   ";

}  // namespace

// --- enumerations -----------------------------------------------------------------

std::string formatEnumValue(int64_t v) {
  // Hex is taken from the unsigned value, so -1 gives sixteen Fs and stays decimal; 4096 compares
  // "4096" with "1" (from "1000") and becomes $1000.
  const std::string hex = fmt::format("{:X}", static_cast<uint64_t>(v));
  const std::string decimal = std::to_string(v);
  return withoutTrailingZeros(decimal).size() > withoutTrailingZeros(hex).size() ? "$" + hex
                                                                                 : decimal;
}

std::string TEnumDef::formatEnumItem(const TEnumItem& item) const {
  std::string text = padRight(escapeIdentifier(item.Name), item.MaxNameLen) + " = " +
                     padLeft(formatEnumValue(item.Value), item.MaxValueLen);
  if (!item.Comment.empty()) text += " { " + item.Comment + " }";
  return text;
}

std::string TEnumDef::ToPascal() {
  int maxName = 0, maxValue = 0;
  for (const TEnumItem& item : Items) {
    maxName = std::max(maxName, textWidth(item.Name));
    maxValue = std::max(maxValue, textWidth(formatEnumValue(item.Value)));
  }
  std::vector<std::string> lines;
  // Every width must be known before any item is formatted, hence this second pass, which writes
  // the widths onto Items.
  for (TEnumItem& item : Items) {
    item.MaxNameLen = maxName;
    item.MaxValueLen = maxValue;
    lines.push_back(formatEnumItem(item));
  }
  // An unnamed enumeration has no type to enclose its items, so each item gets its own line,
  // separated by ";" and without parentheses.
  if (FName.empty()) return "  " + joinTexts(lines, ";\r\n  ") + "\r\n";
  return "  " + escapeIdentifier(FName) + " = (\r\n    " + joinTexts(lines, ",\r\n    ") + ");\r\n";
}

// --- constant arrays ----------------------------------------------------------------

std::string TArrayDef1D::ToPascal() {
  std::vector<std::string> items = Items;
  for (std::string& item : items) {
    // "1." becomes "1.0" and ".5" becomes "0.5"; a lone "." becomes "0.0".
    if (item.ends_with('.')) item += "0";
    if (item.starts_with('.')) item = "0" + item;
  }
  const std::string text = wrapText(pascalItems(items), kArrayBreak, ",", 70);
  return fmt::format("  {} : array[0..{}] of {} = (\r\n    {} );\r\n", FName,
                     static_cast<int>(Items.size()) - 1, itemType, text);
}

std::string TArrayDef2D::ToPascal() {
  std::vector<std::string> rows;
  for (const std::vector<std::string>& row : Items)
    rows.push_back(std::string("(").append(wrapText(pascalItems(row), kArrayBreak, ",", 200)) +
                   ")");
  std::string text;
  if (!Items.empty())
    text = fmt::format("  {} : array[0..{},0..{}] of {} = (\r\n    ", FName,
                       static_cast<int>(Items.size()) - 1,
                       static_cast<int>(Items.front().size()) - 1, itemType);
  return text + joinTexts(rows, ",\r\n    ") + ");\r\n";
}

// --- code blocks ----------------------------------------------------------------------

std::string TCode::ToPascal() {
  std::string text;
  for (const std::string& line : Flines)
    text += line + "\r\n";
  return text;
}

// --- uses clauses -----------------------------------------------------------------------

TUsesList::TUsesList(TPascalUnit& aUnit, std::string aName)
    : TPascalElementList(std::move(aName)), unit(aUnit) {}

bool TUsesList::canAddUnit(const std::string& unitName) const {
  // Rejected are the unit's own name, a name already known, and a dotted name whose last segment
  // is known: after "System.SysUtils" neither "SysUtils" nor "Other.SysUtils" can be added.
  if (upperCase(unitName) == upperCase(unit.GetName())) return false;
  if (contains(unitName) || allUsers.ContainsKey(unitName)) return false;
  const size_t dot = unitName.rfind('.');
  return dot == std::string::npos || !allUsers.ContainsKey(unitName.substr(dot + 1));
}

void TUsesList::AddUnit(const std::string& unitName) {
  if (!canAddUnit(unitName)) return;
  add(createChild<TUsesListItem>(unitName));
  allUsers.AddOrSetValue(unitName, unitName);
  const size_t dot = unitName.rfind('.');
  if (dot != std::string::npos) allUsers.AddOrSetValue(unitName.substr(dot + 1), unitName);
}

void TUsesList::ToPascal(TIndentStringBuilder& sl,
                         const TIgnoreCaseLinedMap<std::string>* unitNameMap) {
  const std::vector<TUsesListItem*> items = getElements();
  if (items.empty()) return;
  std::string text = "uses \r\n    ";
  for (size_t i = 0; i < items.size(); ++i) {
    std::string name = items[i]->GetName();
    if (unitNameMap) unitNameMap->TryGetValue(name, name);
    text += name + (i + 1 < items.size() ? ", " : ";");
  }
  // Wrapped at 80 columns at CR, LF, space or comma, continuing with four spaces of indent, with
  // an extra CR LF after the clause.
  sl.AppendLine(wrapText(text, "\r\n    ", "\r\n ,", 80) + "\r\n");
}

// --- word wrap ----------------------------------------------------------------------------

std::string wrapText(const std::string& text, const std::string& breakText,
                     const std::string& breakChars, int maxCol) {
  auto isBreakChar = [&breakChars](char c) { return breakChars.find(c) != std::string::npos; };
  auto isQuote = [](char c) { return c == '\'' || c == '"'; };
  std::string result;
  size_t pos = 0, linePos = 0;
  size_t breakPos = 0;
  bool hasBreak = false;  // a break character (or breakText) after the line start
  char quoteChar = 0;
  // True while a breakText already in the text ends at the current position; it forces a cut there
  // with no breakText added.
  bool existingBreak = false;
  int col = 1;
  while (pos < text.size()) {
    const char current = text[pos];
    const auto byte = static_cast<unsigned char>(current);
    if (byte >= 0xC0) {
      // A multi-byte character takes one column and is never a break.
      pos += byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
    } else {
      // Only the quote that opened a stretch closes it, so an apostrophe inside double quotes does
      // not end it.
      if (isQuote(current)) {
        if (!quoteChar)
          quoteChar = current;
        else if (current == quoteChar)
          quoteChar = 0;
      }
      if (!quoteChar) {
        if (!breakText.empty() && current == breakText[0]) {
          existingBreak = text.compare(pos, breakText.size(), breakText) == 0;
          if (existingBreak) {
            pos += breakText.size() - 1;
            breakPos = pos;
            // A break at the line's first character does not count, so a cut by width never leaves
            // an empty piece.
            hasBreak = breakPos > linePos;
          }
        }
        if (!existingBreak && isBreakChar(current)) {
          breakPos = pos;
          hasBreak = breakPos > linePos;
        }
      }
    }
    ++pos;
    ++col;
    // Cuts never fall inside quotes. Example: "ab,cd,ef" with breakText "|", break character ","
    // and maxCol 4 cuts when a line's fourth character is read, at its last comma, giving
    // "ab,|cd,|ef".
    if (!quoteChar && (existingBreak || (col > maxCol && hasBreak))) {
      col = 1;
      result.append(text, linePos, breakPos - linePos + 1);
      if (!isQuote(current)) {
        // Only to decide whether breakText is needed: the scan resumes right
        // after the kept break character.
        while (pos < text.size()) {
          if (isBreakChar(text[pos])) {
            ++pos;
            existingBreak = false;
          } else if (text.compare(pos, 2, "\r\n") == 0) {
            pos += 2;
            existingBreak = true;
          } else {
            break;
          }
        }
      }
      // breakText is not added at the end of the text, nor where the look-ahead stopped right
      // after a CR LF.
      if (pos < text.size() && !existingBreak) result += breakText;
      linePos = breakPos + 1;
      // Characters between the kept break and the current position are read again with col
      // restarted at 1; the piece just written keeps its break character.
      pos = linePos;
      hasBreak = false;
      existingBreak = false;
    }
  }
  result.append(text, linePos, std::string::npos);
  return result;
}

}  // namespace quillon
