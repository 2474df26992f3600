// The body passes of a run: constructors and destructors for classes that
// hold objects by value, and the conversion of every routine body.
#pragma once

#include "model/unit_printer.h"
#include "workbench/rep_recs.h"

namespace quillon {

/// Adds the constructors and destructors that by-value fields need.
void checkStackTypeFields(TPascalUnit& unit, const TOnProgress& aOnProgress);

/// Converts the C body of every routine of the unit into Pascal.
void convertMethods(TPascalUnit& unit, const TOnProgress& aOnProgress);

}  // namespace quillon
