// The body passes of a run: constructors and destructors for classes that
// hold objects by value, and the conversion of every routine body.
#pragma once

#include <string>
#include <vector>

#include "model/unit_printer.h"
#include "workbench/rep_recs.h"

namespace quillon {

/// Finds the fields of a class that hold objects by value, records the ones
/// its methods assign, and gives a class with an unassigned one a
/// constructor Create and a destructor Destroy if it lacks them; then the
/// same for every class nested in it (the unit is a class too).
void checkStackTypeFields(TClassDef& container, const TOnProgress& aOnProgress);

/// Whether one of the routine's C statements matches `pattern` outside
/// literals and comments.
bool isAssignedInRoutine(const TRoutine& routine, const std::string& pattern);

/// Converts the body of every routine of a class and of the classes nested
/// in it.
void convertMethods(TClassDef& container, const TOnProgress& aOnProgress);

/// Converts the body of a routine that has one and makes it the routine's
/// implementation block.
void convertRoutine(TRoutine& routine);

/// Turns the C statements of a routine into Pascal in place: constructor
/// prologue, QueryInterface prologue and destructor epilogue added,
/// parameter directions settled, every statement through the line
/// converter.
void convertRoutineCode(TRoutine& routine, std::vector<std::string>& lines);

}  // namespace quillon
