/*
 * Implements the indenting builder: a pending-line flag decides whether the next Append gets the
 * indentation text, and line breaks are CRLF.
 */
#include "model/identstringbuiler.h"

#include <algorithm>

namespace quillon {

namespace {
const char kLineBreak[] = "\r\n";
}

TIndentStringBuilder::TIndentStringBuilder(int indent) : Findent(indent) {
  updateIndentSpace();
}

void TIndentStringBuilder::Append(const std::string& value) {
  if (FNewLine && !FindentSpace.empty()) FText += FindentSpace;
  FText += value;
  FNewLine = false;
}

void TIndentStringBuilder::AppendLine(const std::string& value) {
  // Setting the flag first makes the indentation come before value even when the line already
  // holds text.
  FNewLine = true;
  Append(value);
  FText += kLineBreak;
  FNewLine = true;
}

void TIndentStringBuilder::AppendLine() {
  FNewLine = true;
  FText += kLineBreak;
}

void TIndentStringBuilder::appendText(const std::string& value) {
  FNewLine = false;
  Append(value);
}

void TIndentStringBuilder::clearIndent() {
  FindentSpace.clear();
  Findent = 0;
}

void TIndentStringBuilder::changeIndent(int step) {
  // For example, width 2 with step -4 becomes 0, and the indentation text is then rebuilt.
  Findent = std::max(0, Findent + step);
  updateIndentSpace();
}

void TIndentStringBuilder::updateIndentSpace() {
  FindentSpace.clear();
  if (!FindentStored) FindentSpace.assign(static_cast<size_t>(Findent), ' ');
}

}  // namespace quillon
