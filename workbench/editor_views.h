// What the workbench's linked editor views decide, in plain C++: where a
// character position lies, which model element a line of the printed Pascal
// belongs to, which lines an element covers, where a message points to, and
// which rule lines do not compile.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/unit_printer.h"

namespace quillon {

struct TLineCol {
  int line = 0;  // from 0
  int col = 0;   // from 0
  bool operator==(const TLineCol&) const = default;
};

/// The line and column of a character position in a text's lines, where
/// every line counts its length plus 2 for its line break. A position past
/// the last line gives line 0, column 0.
TLineCol positionToLineCol(const std::vector<std::string>& lines, int64_t position);

/// Where an element landed in the printed Pascal. A routine records the
/// span of its body, so its own span is that of its body.
TSourceInfo renderedSpan(const TPascalElement& element);

/// Where an element's C text stands in `cText`, the C text as the scan
/// began to read it (rules and pre-passes applied). The reader records a
/// position in the text left by the finders before it, which earlier finders
/// had already shortened: the element's own C text (its definition, else its
/// declaration) is looked for from that position on, then anywhere; without
/// a C text, or when it is not found, the recorded span stands.
TSourceInfo cTextSpan(const TPascalElement& element, const std::string& cText);

/// The first and last line of a span in a text's lines; none when the span
/// is empty, or starts before the text or past its end.
struct TLineRange {
  int first = 0;
  int last = 0;
  bool operator==(const TLineRange&) const = default;
};
std::optional<TLineRange> spanLines(const std::vector<std::string>& lines, TSourceInfo span);

/// The element a line (from 0) of the printed unit belongs to, searched in
/// this order: the routines of the unit and of its classes, the constant
/// arrays of one and then two dimensions, the classes. Null when none.
TPascalElement* elementAtLine(TPascalUnit& unit, const std::vector<std::string>& pascalLines,
                              int line);

/// The element itself, or the nearest owner with a printed span longer
/// than one character (the topmost element at the latest).
TPascalElement* elementToShow(TPascalElement* element);

/// "TFoo (Foo)": the name, and again without its leading "T"s.
std::string elementCaption(const std::string& name);

/// The first line from `line` on that is not blank (`line` when all are).
int firstNonBlankLine(const std::vector<std::string>& lines, int line);

/// The line and column a message begins with, as in "[12, 5] text".
std::optional<TLineCol> messagePosition(const std::string& message);

/// The lines (from 0) of a rule editor whose pattern does not compile.
std::vector<int> badRuleLines(const std::vector<std::string>& lines);

/// The engine's message for the pattern of a rule line; empty when it
/// compiles.
std::string ruleLineError(const std::string& line);

}  // namespace quillon
