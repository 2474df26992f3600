// The first stages of the structural scan: wrappers unwrapped (namespaces,
// extern "C" blocks), macros collected and replaced, standard types renamed,
// includes turned into uses clauses and Pascal directives recorded.
#pragma once

#include <string>
#include <vector>

#include "reader/Orv.Pascal.CReader.h"

namespace quillon {

/// Unwraps up to eleven `namespace name { ... }` blocks: the body stays in
/// place, the head and the closing brace go. A header records the names.
void parserNamespaces(TPascalUnit& unit, std::string& text, bool isHead);

/// Unwraps every `extern "C" { ... }` (and `extern "C++"`) block the way a
/// namespace is unwrapped, and drops the linkage words before a single
/// declaration.
void unwrapExternC(std::string& text);

/// The names of the `#define` lines without a value, comments left out.
void collectDefines(std::vector<std::string>& list, const std::string& text);

/// __DATE__, __TIME__, __FILE__ and __LINE__ replaced; operator ==, != and =
/// declarations rewritten to the named static operators.
void replaceBuiltinMacros(std::string& text);

/// std::string and std::vector (with its iterators) to the Pascal types.
void replaceStdTypes(std::string& text);

/// Adds the files of the `#include` lines to `target` (with the include
/// names first in the header form) and blanks those lines. `other` is the
/// interface list in the source form, null in the header form.
void addIncludeUnits(bool isHeadFile, const TFileContext& context, const std::string& upperUnitName,
                     TUsesList& target, const TUsesList* other, std::string& text,
                     const std::vector<std::string>& includeNames,
                     const std::vector<std::string>& excludeNames,
                     const std::vector<std::string>& fileExts);

/// Records every Pascal directive `{$...}` (with an optional `= owner` or
/// `: owner` behind it) in the unit; the text does not change.
void addcompilerDirectives(TPascalUnit& unit, std::string& text, bool isHeadFile);

}  // namespace quillon
