// The type finders: function-pointer types (from variable declarations and
// typedefs), type aliases, enumerations and structs.
#pragma once

#include <string>
#include <unordered_map>

#include "reader/Orv.Pascal.CReader.h"
#include "translate/regex.h"

namespace quillon {

/// The function types of a list by signature (return type and parameter
/// types), as TFunctionDef::Equals compares them.
using TFunDefIndex = std::unordered_map<std::string, TFunctionDef*>;
std::string signatureKey(const std::string& returnType, const TParamList* params);

/// The function type of a match with the groups "returntype", "typename"
/// and "parameters" (or of `paramText` when given), made in `list`; a type of
/// the same signature already there (looked up in `index` when given, which
/// then learns the new type) is shared. A typedef keeps its name, a
/// variable's type is named "T" + its capitalised name.
TFunctionDef* genFunDef(bool isTypedef, const TMatch& match, TVariableList* list,
                        std::string paramText, TFunDefIndex* index = nullptr);

/// Every variable of function-pointer type (int (*cb)(int);) gets a named
/// function type in the unit and is rewritten to a plain declaration.
std::string genAndReplaceFunVarible(TPascalUnit& unit, const std::string& text);

/// A typedef of a plain type (typedef unsigned int word_t;) into `list`. A
/// typedef of a struct to its own name blanks the statement and makes
/// nothing.
TVariable* parserTypedefAlias(std::string& statement, TVariableList* list);

/// A typedef of a function-pointer type into `list`. Returns null always.
TVariable* parserFunTypedef(const std::string& statement, TVariableList* list);

/// Reads every enumeration into `container` and takes its text out.
std::string AddEnumsAndRemoveCode(TPascalContainer& container, const std::string& text);

/// Reads every struct into a record of `container` and takes its text out.
std::string AddStructsAndRemoveCode(TPascalContainer& container, const std::string& text,
                                    const TOnProgress& aOnProgress, bool isHeadFile);

/// Replaces `c` by `replacement` inside the comments of `text`.
void replaceCharInComments(std::string& text, char c, char replacement);

}  // namespace quillon
