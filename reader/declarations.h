// The declaration reader: one C declaration statement into variables of the
// model, goto labels of a routine body, and the last stage of the structural
// scan, which reads the global declarations and constants left in the text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/Orv.Pascal.Model.h"

namespace quillon {

/// Reads one declaration statement (a global, constant, array or field) into
/// `list` with the first pattern of the cascade that takes it. Returns the
/// last variable made, or null. Some forms replace `text` by three blanks.
TVariable* parserVarDeclaration(std::string& text, TVariableList* list);

/// A goto label (`name:` at the start of `line`) into `list`; null when the
/// line holds none.
TVariable* parserLabel(const std::string& line, TLabelList* list);
void parserLabels(const std::vector<std::string>& lines, TLabelList* list);

/// Everything after the first "=" of `text`, trimmed.
std::string getInitValue(const std::string& text);
/// The size inside the first brackets of `text`, trimmed.
std::string getArraySize(const std::string& text);
/// Whether `word` can be a type: no statement or type-declaration keyword.
bool isTypeWord(const std::string& word);

/// The pieces of `text` between its commas (parentheses not respected).
std::vector<std::string> splitAtCommas(const std::string& text);

/// Whether `text`, trimmed, is an integer (decimal, or hexadecimal with "$"
/// or "0x"); `value` receives it.
bool tryStrToInt(const std::string& text, int64_t& value);

/// Offers every statement of `text` that ends outside brace blocks to
/// `read` (preprocessor lines and K&R parameter declarations blanked), which
/// may rewrite it; returns the text with the rewritten statements.
std::string readTopLevelStatements(const std::string& text,
                                   const std::function<void(std::string&)>& read);

/// The constants of `#define` lines with a value, then every statement left
/// in `text` that stands outside brace blocks, read as a global declaration
/// (a type alias, variable, constant, function-pointer type or routine
/// declaration). Comments leave the text.
void AddGlobalDeclarations(TPascalUnit& unit, std::string& text, bool isHeadFile);

}  // namespace quillon
