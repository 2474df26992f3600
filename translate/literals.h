// C literals and console calls in Pascal form: string and character
// literals with their escapes, values assigned to characters and numbers,
// and printf / scanf / cout statements.
#pragma once

#include <string>

namespace quillon {

/// Rewrites printf, scanf and cout statements (and the compound-assignment
/// form) of one statement into Write / Writeln / Readln and assignments.
void convertOutputCalls(std::string& line);

/// Rewrites the C string and character literals of `text` into Pascal
/// literals, escapes into #n codes. Returns true.
bool convertStringLiterals(std::string& text);

/// Rewrites a value assigned to a variable of type `typeName`: numbers
/// become character codes for a character type, character literals their
/// ordinals for a number type. Returns whether `value` changed.
bool convertCharValue(const std::string& typeName, std::string& value);

}  // namespace quillon
