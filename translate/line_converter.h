// The line converter: one C statement (a routine body item, or the initial
// value of a variable) rewritten into Pascal by a fixed, ordered pipeline.
#pragma once

#include <string>

#include "translate/conditions.h"
#include "translate/segment_list.h"

namespace quillon {

class TRoutine;
class TVariable;

/// Converts `line` in place. `aRouter` is the routine that owns the
/// statement, `codeText` its whole C body, `placeholders` the map of the
/// conditional expressions being converted (null: the call makes and
/// substitutes its own), `vars` the types known so far (declarations found
/// are added), `idx` the statement's index in `codeLines`, `aVariable` the
/// variable whose initial value is converted. Returns false only for a blank
/// statement.
bool convertLine(TRoutine* aRouter, std::string& line, const std::string& codeText,
                 TPlaceholders* placeholders, TVarTypes* vars, int idx, TSegmentList* codeLines,
                 TVariable* aVariable);

}  // namespace quillon
