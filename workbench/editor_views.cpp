/*
 * Maps between character positions, printed lines and model elements for the linked editor views.
 * Every line counts as its length plus two break characters, so positionToLineCol and spanLines
 * measure the same way, and elementAtLine tests each candidate's printed span against a line
 * through spanLines. When a routine's own printed span is at most one character, renderedSpan uses
 * its body's span instead, and elementToShow climbs owners under the same test. The remaining
 * helpers read a "[line, col]" prefix off a message and find rule lines whose pattern part does
 * not compile.
 */
#include "workbench/editor_views.h"

#include <algorithm>

#include "translate/regex.h"
#include "translate/text_case.h"
#include "workbench/rep_recs.h"

namespace quillon {

namespace {

// The unit and its classes, each class before the classes nested in it.
void collectClasses(TClassDef& cls, std::vector<TClassDef*>& classes) {
  // The class is pushed before recursing, so outer classes come before nested ones and win the
  // search in elementAtLine when spans overlap.
  classes.push_back(&cls);
  for (TClassDef* nested : cls.getClasses())
    collectClasses(*nested, classes);
}

// A span with no line range (never printed) covers no line at all.
bool covers(const std::vector<std::string>& lines, TSourceInfo span, int line) {
  const std::optional<TLineRange> range = spanLines(lines, span);
  return range && range->first <= line && line <= range->last;
}

}  // namespace

TLineCol positionToLineCol(const std::vector<std::string>& lines, int64_t position) {
  int64_t sum = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int64_t width = static_cast<int64_t>(lines[i].size()) + 2;
    if (position < sum + width) return {static_cast<int>(i), static_cast<int>(position - sum)};
    sum += width;
  }
  return {};
}

TSourceInfo cTextSpan(const TPascalElement& element, const std::string& cText) {
  // The definition is preferred over the declaration; trimming keeps surrounding blanks from
  // spoiling the search, and the span returned has the trimmed length.
  const std::string own = trimText(element.FImplC.empty() ? element.FDeclC : element.FImplC);
  if (own.empty()) return element.Sourceinfo;
  // A negative recorded position is clamped to 0; a position at or past the text's end skips the
  // first search and goes straight to the search over the whole text.
  const size_t from = static_cast<size_t>(std::max<int32_t>(element.Sourceinfo.Position, 0));
  size_t at = from < cText.size() ? cText.find(own, from) : std::string::npos;
  if (at == std::string::npos) at = cText.find(own);
  if (at == std::string::npos) return element.Sourceinfo;
  return TSourceInfo::Create(static_cast<int32_t>(at), static_cast<int32_t>(own.size()));
}

TSourceInfo renderedSpan(const TPascalElement& element) {
  if (const auto* routine = dynamic_cast<const TRoutine*>(&element))
    if (routine->Renderinfo.Length <= 1 && routine->FimplCode)
      return routine->FimplCode->Renderinfo;
  return element.Renderinfo;
}

std::optional<TLineRange> spanLines(const std::vector<std::string>& lines, TSourceInfo span) {
  int64_t size = 0;
  for (const std::string& line : lines)
    size += static_cast<int64_t>(line.size()) + 2;
  // An element that was not printed (or not read) has no span.
  if (span.Length <= 0 || span.Position < 0 || span.Position > size) return std::nullopt;
  const int first = positionToLineCol(lines, span.Position).line;
  // The end is exclusive; when it reaches the total size the last line is taken, and max keeps the
  // range from ending before it starts.
  const int64_t end = static_cast<int64_t>(span.Position) + span.Length;
  const int last = end < size ? positionToLineCol(lines, end).line
                              : static_cast<int>(lines.empty() ? 0 : lines.size() - 1);
  return TLineRange{first, std::max(first, last)};
}

TPascalElement* elementAtLine(TPascalUnit& unit, const std::vector<std::string>& pascalLines,
                              int line) {
  // The unit's own routines count like those of its classes.
  std::vector<TClassDef*> classes;
  collectClasses(unit, classes);
  // The first hit wins, so routines are searched before classes: a line inside a method yields the
  // method rather than its class.
  for (TClassDef* cls : classes)
    for (TRoutine* routine : cls->getMethods())
      if (covers(pascalLines, renderedSpan(*routine), line)) return routine;
  for (TArrayDef1D* array : unit.GlobalArrays1D)
    if (covers(pascalLines, array->Renderinfo, line)) return array;
  for (TArrayDef2D* array : unit.GlobalArrays2D)
    if (covers(pascalLines, array->Renderinfo, line)) return array;
  for (TClassDef* cls : classes)
    if (cls != &unit && covers(pascalLines, cls->Renderinfo, line)) return cls;
  return nullptr;
}

TPascalElement* elementToShow(TPascalElement* element) {
  // The climb stops at the topmost element even when its own span is also one character or less.
  while (element && renderedSpan(*element).Length <= 1 && element->Owner())
    element = element->Owner();
  return element;
}

std::string elementCaption(const std::string& name) {
  // All leading "T"s go, so "TTFoo" gives "TTFoo (Foo)"; a name made only of "T"s, or an empty
  // one, gets empty parentheses.
  const size_t start = name.find_first_not_of('T');
  return name + " (" + (start == std::string::npos ? "" : name.substr(start)) + ")";
}

int firstNonBlankLine(const std::vector<std::string>& lines, int line) {
  // A negative start is scanned from 0 but returned unchanged when every line is blank.
  for (int i = std::max(line, 0); i < static_cast<int>(lines.size()); ++i)
    if (!trimText(lines[static_cast<size_t>(i)]).empty()) return i;
  return line;
}

std::optional<TLineCol> messagePosition(const std::string& message) {
  const TMatch match = engineMatch(message, R"(\[(?<Line>\d+)\,\s*(?<Col>\d+)\]\s*(?<Message>.*))");
  // The message must begin with its place.
  if (!match.success() || match.index() != 0) return std::nullopt;
  try {
    // The groups are digits only, so stoi can fail only by overflow.
    return TLineCol{std::stoi(match.groupValue("Line")), std::stoi(match.groupValue("Col"))};
  } catch (const std::out_of_range&) {
    return std::nullopt;  // more digits than a line number holds
  }
}

std::vector<int> badRuleLines(const std::vector<std::string>& lines) {
  std::vector<int> bad;
  for (size_t i = 0; i < lines.size(); ++i)
    if (!lines[i].empty() && parseRepRec(lines[i]).rrType == rrError)
      bad.push_back(static_cast<int>(i));
  return bad;
}

std::string ruleLineError(const std::string& line) {
  try {
    // The pattern is the text before "%%%%", or the whole line when there is no separator; it is
    // compiled only to see whether the engine raises.
    compileRegEx(line.substr(0, line.find("%%%%")), roNone);
  } catch (const ERegularExpressionError& e) {
    return e.what();
  }
  return "";
}

}  // namespace quillon
