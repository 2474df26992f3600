// The routine reader: function definitions at file level, and the header
// reading of one routine (declaration or definition) into the model, which
// the class reader uses for members too.
#pragma once

#include <memory>
#include <string>

#include "reader/Orv.Pascal.CReader.h"

namespace quillon {

/// The routine pattern: the head of a routine up to its pure-virtual mark,
/// followed by a required "{" (definitions at file level), an optional "{"
/// (class members) or the body itself (one routine's text).
extern const char* const kRoutineBracePattern;
extern const char* const kRoutineMemberPattern;
extern const char* const kRoutinePattern;

/// False when `text` starts with a statement or type keyword (if, for, do,
/// struct, class, return, ...): no routine starts so.
bool startsWithoutKeyword(const std::string& text);
/// False for the reference-count methods AddRef and Release.
bool isNotRefCountMethod(const std::string& name);
/// A comment without its marks, one retained line each.
void formatComment(std::string& text);

/// A type text as the model reads it: trimmed, no blanks before its pointer
/// marks ("char *" is "char*").
std::string closedPointerMarks(const std::string& type);

/// Reads a C parameter list (with or without its parentheses) into `params`.
void parserParams(const std::string& text, TParamList* params);

/// Reads one routine text (a declaration or a definition with its body) into
/// `routine`, which must be null on entry. `classDef` may name the class; a
/// qualified name (Class::name) finds or makes it in `container` otherwise,
/// and a free routine's class is the container. Returns whether a routine was
/// made; its body stays C text, cut into statements.
bool parserRoutine(TPascalContainer& container, int order, TClassDef*& classDef,
                   const std::string& text, const TOnProgress& aOnProgress,
                   std::unique_ptr<TRoutine>& routine, bool isHeadFile);

/// Reads every function definition at file level into its class or the unit
/// and takes its text out.
std::string AddFunctions(TPascalUnit& unit, const std::string& text, bool isHeadFile,
                         const TOnProgress& aOnProgress);

}  // namespace quillon
