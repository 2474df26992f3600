#include "reader/routine_reader.h"

#include "reader/code_walk.h"
#include "reader/declarations.h"
#include "reader/type_finders.h"
#include "translate/code_split.h"
#include "translate/text_case.h"

namespace quillon {

// The head of a routine: a line comment before it, the modifier words, the
// return type, a calling convention, up to two qualifying class names, the
// destructor and operator marks, the name, the parameters (no nested
// parentheses), the words after them, a constructor's initialiser list and
// the pure-virtual mark. Every run of blanks is taken possessively and the
// modifier words are bounded, so that a failed match cannot backtrack
// without bound; template arguments of the return type stop at ";", "{" and
// "}"; a word after the parameters is no type keyword, so a macro call before
// a type declaration does not swallow it.
#define QUILLON_ROUTINE_HEAD                                                                             \
  R"(^\s*+(?<comment3>\/\/(.*)([\n\r]+))?\s*+(?<preFun>((\w+\s++){0,16}?)))"                             \
  R"((?<returntype>\b\w+\b(<[^;{}]+?>)?((\*|\*\*|&))?(\s++))?((?<calltype>(\w+(call|CALL)\w*))(\s++))?)" \
  R"(((?<containerclass>\b\w+\b(\*)?)::)?((?<classname>\b\w+\b(\*)?)::)?(?<destructor>\~)?)"             \
  R"((?<operator>(\s*+operator\s++))?(?<funcname>\b\w+\b(\*)?)(\s*+)((?<parameters>\([^\)]*+\))))"       \
  R"((\s*+)(?<subfixFun>((\b(?!(?:typedef|struct|union|enum|class)\b)\w+\b\s*+)*)?)(\s*+))"              \
  R"((?<supperConstructor>(:[^{]+))?(\s*+)(?<abstract>((\s*+)\=(\s*+)0(\s*+);))?)"

const char* const kRoutineBracePattern = QUILLON_ROUTINE_HEAD R"(\{)";
const char* const kRoutineMemberPattern = QUILLON_ROUTINE_HEAD R"((\{)?)";
const char* const kRoutinePattern = QUILLON_ROUTINE_HEAD R"((?<code>(\{[\s\S]*\}))?)";

#undef QUILLON_ROUTINE_HEAD

bool startsWithoutKeyword(const std::string& text) {
  static const char* const kRoutineStartKeywords[] = {
      "if",   "enum",  "struct",    "for", "else",   "while",  "switch",
      "case", "class", "namespace", "do",  "delete", "return",
  };
  for (const char* keyword : kRoutineStartKeywords)
    if (text.starts_with(keyword)) return false;
  return true;
}

bool isNotRefCountMethod(const std::string& name) {
  return !name.starts_with("AddRef") && !name.starts_with("Release");
}

void formatComment(std::string& text) {
  if (text.empty()) return;
  std::string comment = trimText(text);
  replaceAll(comment, "//", "");
  std::vector<std::string> kept;
  for (std::string line : splitLines(comment)) {
    line = trimText(line);
    if (line.starts_with("/*")) line.erase(0, 3);
    if (line.ends_with("*/")) line.erase(line.size() - 2);
    line = trimText(line);
    if (!line.empty()) kept.push_back(line);
  }
  text = joinTexts(kept, "\r\n");
}

// --- parameters -------------------------------------------------------------------

std::string closedPointerMarks(const std::string& type) {
  return engineReplace(trimText(type), R"(\s+(?=[*&]))", "");
}

namespace {

// A named parameter; the second form allows blanks before "*" or "&". Any
// number of pointer marks may stand before the name (char **argv).
const char* const kParamPatterns[] = {
    R"(\s*(?<direction>\w+\s+)?\s*(?<const>const\s+)?(?<enum>enum\s+)?(?<type>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?)\s+(?<pointer>[\*\&]*)(?<varname>\b\w+\b(\*)?(\s*=\s*\w+)?))",
    R"(\s*(?<direction>\w+\s+)?\s*(?<const>const\s+)?(?<enum>enum\s+)?(?<type>\b\w+\b(<[\s\S]+?>)?([^\S\r\n]*(\*|\*\*|&))?)\s+(?<pointer>[\*\&]*)(?<varname>\b\w+\b(\*)?(\s*=\s*\w+)?))",
};

// A parameter of a prototype that names only its type.
const char* const kUnnamedParam =
    R"(^\s*(?:const\s+)?(?:(?:struct|union|enum)\s+)?(?<type>\b\w+\b(<[^<>]*>)?(\s*(\*|\*\*|&))?)\s*$)";

TDir paramDirection(const TMatch& m) {
  const std::string direction = trimText(m.groupValue("direction"));
  if (direction == "inout") return TDir::inout;
  if (direction == "out") return TDir::out;
  if (direction == "in") return TDir::in;
  if (direction == "const") return TDir::const_;
  return trimText(m.groupValue("const")).empty() ? TDir::none : TDir::const_;
}

// One parameter; `position` counts from 1.
void readParam(std::string piece, int position, TParamList* params) {
  // A const pointer (char * const p) is passed as a pointer.
  piece = engineReplace(piece, R"(\*\s*const\b)", "*");
  TMatch m;
  for (const char* pattern : kParamPatterns) {
    m = regExMatch(piece, pattern, true);
    // In const T * name the first form can take const for the type.
    if (m.success() && trimText(m.groupValue("type")) != "const") break;
    m = TMatch();
  }
  if (!m.success()) {
    // A prototype may name no parameter; its type still belongs to the
    // signature (void alone is an empty list, "..." is not read).
    TMatch unnamed = regExMatch(piece, kUnnamedParam, true);
    if (!unnamed.success() || trimText(unnamed.groupValue("type")) == "void") return;
    TVariable* v =
        TVariable::DoCreate(params, piece, "param" + std::to_string(position), false,
                            closedPointerMarks(unnamed.groupValue("type")), TDir::none, false, "");
    if (v) v->FPlace = vpParam;
    return;
  }
  std::string name = m.groupValue("varname"), value;
  TMatch withDefault = regExMatch(name, R"((?<varname>\b\w+\b(\*)?)\s*=\s*(?<value>\w+))", true);
  if (withDefault.success()) {
    name = withDefault.groupValue("varname");
    value = trimText(withDefault.groupValue("value"));
  }
  // The pointer mark before the name, and the brackets of an array (which
  // C passes as a pointer), belong to the type.
  std::string type = closedPointerMarks(m.groupValue("type")) + m.groupValue("pointer");
  if (trimText(piece.substr(m.index() + m.length())).starts_with("[")) type += "*";
  TVariable* v =
      TVariable::DoCreate(params, m.value(), name, false, type, paramDirection(m), false, value);
  if (v) v->FPlace = vpParam;
}

}  // namespace

void parserParams(const std::string& text, TParamList* params) {
  std::string list = trimText(text);
  if (list.starts_with("(") && list.ends_with(")")) list = list.substr(1, list.size() - 2);
  int position = 0;
  for (const std::string& piece : splitAtCommas(list))
    readParam(piece, ++position, params);
}

// --- one routine --------------------------------------------------------------------

namespace {

// The modifier words of a routine head, as flags.
struct TRoutineFlags {
  bool isStatic = false, isInline = false, isVirtual = false, isExport = false, isFriend = false;
  bool isOverride = false, isReintroduce = false;
};

TRoutineFlags readFlags(const TMatch& m) {
  const TFunWords prefix = getFunPrefixWords(m.groupValue("preFun"));
  const TFunWords suffix = getFunSuffixWords(m.groupValue("subfixFun"));
  TRoutineFlags f;
  f.isStatic = upperCase(prefix.GetItem("static")) == "STATIC";
  f.isInline = prefix.ContainsKey("inline");
  f.isVirtual = prefix.ContainsKey("virtual");
  f.isExport = prefix.ContainsKey("export");
  f.isFriend = prefix.ContainsKey("friend");
  f.isOverride = suffix.ContainsKey("override");
  f.isReintroduce = suffix.ContainsKey("reintroduce");
  return f;
}

// The body of a definition: its structs read into the routine, the rest cut
// into statements (tagged for the body converter) and its labels read.
void readBody(TRoutine& routine, const std::string& code, const TOnProgress& aOnProgress,
              bool isHeadFile) {
  TMatch inner = regExMatch(code, R"(\{(?<codeInner>[\s\S]*)\})", true);
  const std::string body =
      AddStructsAndRemoveCode(routine, inner.groupValue("codeInner"), aOnProgress, isHeadFile);
  routine.FcodeSegments = tagBodyLines(spliteCCode(false, body));
  routine.FcodeLines.clear();
  for (const TSegment& statement : routine.FcodeSegments)
    routine.FcodeLines.push_back(statement.text);
  parserLabels(routine.FcodeLines, routine.FLabelVars);
}

}  // namespace

bool parserRoutine(TPascalContainer& container, int order, TClassDef*& classDef,
                   const std::string& text, const TOnProgress& aOnProgress,
                   std::unique_ptr<TRoutine>& routine, bool isHeadFile) {
  if (routine) throw std::logic_error("parserRoutine: the routine must be empty on entry");
  const TMatch m = engineMatch(trimText(text), kRoutinePattern, roMultiLine);
  if (!m.success()) return false;
  std::string name = m.groupValue("funcname");
  if (!startsWithoutKeyword(name)) return false;

  const std::string returnType = trimText(m.groupValue("returntype"));
  if (returnType == "typedef" || returnType == "enum" || returnType == "struct" ||
      returnType == "class")
    return false;
  std::string containerClass = trimText(m.groupValue("containerclass"));
  std::string className = trimText(m.groupValue("classname"));
  if (className.empty()) std::swap(className, containerClass);
  std::string ownerName = className;
  if (ownerName.empty() && classDef) ownerName = classDef->GetName();

  TRoutineType type = TRoutineType::rtDelay;
  if (upperCase(ownerName) == upperCase(name)) {
    const bool destructor = m.groupValue("destructor") == "~";
    type = destructor ? TRoutineType::destructor : TRoutineType::constructor;
    name = destructor ? "Destroy" : "Create";
  } else if (returnType.empty()) {
    return false;  // a call such as foo(x) { or a macro
  }

  auto params = std::make_unique<TParamList>("params:" + name);
  if (aOnProgress) aOnProgress("Parameters\xEF\xBC\x9A" + m.groupValue("parameters"), false, -1);
  parserParams(m.groupValue("parameters"), params.get());
  auto locals = std::make_unique<TFieldsList>("LocalVars", vtVar);
  auto labels = std::make_unique<TLabelList>("label:");

  const TRoutineFlags f = readFlags(m);
  std::string comment = m.groupValue("comment3");
  formatComment(comment);
  if (!classDef) classDef = container.getClassByName(containerClass, ownerName, ckClass);

  routine = TRoutine::Create(classDef, name, type, returnType, trimText(m.groupValue("calltype")),
                             std::move(params), std::move(locals), std::move(labels), order,
                             f.isExport, f.isOverride, f.isReintroduce, f.isInline, f.isStatic,
                             f.isVirtual, !trimText(m.groupValue("abstract")).empty(),
                             !trimText(m.groupValue("operator")).empty(), isHeadFile ? "" : comment,
                             isHeadFile ? comment : "");
  routine->isFriend = f.isFriend;
  routine->supperConstructor = m.groupValue("supperConstructor");
  if (!trimText(m.groupValue("code")).empty()) {
    readBody(*routine, m.groupValue("code"), aOnProgress, isHeadFile);
    routine->FImplC = text;
  } else {
    routine->FDeclC = text;
  }
  return true;
}

// --- definitions at file level ------------------------------------------------------

std::string AddFunctions(TPascalUnit& unit, const std::string& text, bool isHeadFile,
                         const TOnProgress& aOnProgress) {
  int order = 0;
  auto readDefinition = [&](const std::string& whole, TCodeCursor&, const TMatch& m,
                            std::string& output) -> size_t {
    const std::string name = trimText(m.groupValue("funcname"));
    if (!startsWithoutKeyword(trimText(m.value())) || !startsWithoutKeyword(name))
      return kKeepMatch;  // a statement such as if (...) {
    std::string block;
    extractGroup('{', '}', whole, false, block, m.index());
    if (trimText(block).empty()) return kKeepMatch;  // the braces do not close
    ++order;
    const size_t end = m.index() + block.size();
    if (!isNotRefCountMethod(name)) return end;
    TClassDef* classDef = nullptr;
    std::unique_ptr<TRoutine> routine;
    // A block that is no routine (a macro with a body, MACRO(x) { ... }) or
    // that the engine cannot read stays in the text for the leftover report.
    try {
      if (!parserRoutine(unit, order, classDef, block, aOnProgress, routine, isHeadFile)) {
        output += block;
        return end;
      }
    } catch (const ERegularExpressionError& e) {
      aOnProgress("routines not read: " + std::string(e.what()) + " (line " +
                      std::to_string(lineOf(whole, m.index())) + ")",
                  true, -1);
      output += block;
      return end;
    }
    routine->Sourceinfo =
        TSourceInfo::Create(static_cast<int32_t>(m.index()), static_cast<int32_t>(block.size()));
    classDef->AddRoutine(std::move(routine), nullptr);
    return end;
  };
  return walkCodeMatches(kRoutineBracePattern, text, readDefinition);
}

}  // namespace quillon
