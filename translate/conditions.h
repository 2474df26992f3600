// Conditions and conditional expressions of C statements.
#pragma once

#include <string>

namespace quillon {

/// Whether a Pascal value text calls a function (outside literals and
/// comments): such a value cannot stand in a declaration. Type names and
/// casts (Char, ord) do not count as calls, nor does an ifThen expression.
bool isFuncValue(const std::string& text);

}  // namespace quillon
