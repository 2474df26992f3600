#include "reader/type_finders.h"

#include "reader/class_reader.h"
#include "reader/declarations.h"
#include "reader/routine_reader.h"
#include "translate/code_split.h"
#include "translate/text_case.h"

namespace quillon {

// --- function-pointer types -------------------------------------------------------

namespace {

// A return type as the model reads it: no blanks before its pointer marks,
// no const.
std::string plainReturnType(const std::string& cType) {
  const std::string type = closedPointerMarks(cType);
  return type.starts_with("const ") ? trimText(type.substr(6)) : type;
}

std::string capitalised(std::string name) {
  if (!name.empty()) name = upperCase(name.substr(0, 1)) + name.substr(1);
  return name;
}

// A typedef or macro name may open the text; a variable's declaration may
// stand in parentheses (a parameter of another routine).
#define QUILLON_FUN_HEAD R"((?:(?<def>typedef|define)[^\S\r\n]*)?(\(\s*)?)"
// The return type, the calling convention and the pointer name; the star
// is required, so that a call or prototype in parentheses is none.
#define QUILLON_FUN_NAME \
  R"((?<returntype>\w+)\s*\(\s*(?:(?<calltype>\w+)\s*(?=\*))?(\*)\s*(?<typename>\w+)(\*)?\s*\)\s*)"

const char* const kFunVariable = QUILLON_FUN_HEAD QUILLON_FUN_NAME R"(\((?<parameters>[^{;]*)\))";
const char* const kFunVariableHead = QUILLON_FUN_HEAD QUILLON_FUN_NAME;

#undef QUILLON_FUN_HEAD
#undef QUILLON_FUN_NAME

// A function-pointer typedef: calling conventions, pointer return types and
// empty or (void) parameter lists included.
const char* const kFunTypedef =
    R"(typedef\s+(?<returntype>(?:const\s+)?\w+(?:\s*\*+)?)\s*\(\s*(?:(?<calltype>\w+)\s*(?=\*))?(\*)?\s*(?<typename>\w+)(\*)?\s*\)\s*\((?<parameters>[^{;]*)\)\s*;)";

}  // namespace

std::string signatureKey(const std::string& returnType, const TParamList* params) {
  std::string key = returnType;
  key.append("\x01").append(std::to_string(params ? params->getEleCount() : 0));
  if (params)
    for (const TVariable* param : params->getElements())
      key.append("\x01").append(upperCase(param->FType));
  return key;
}

TFunctionDef* genFunDef(bool isTypedef, const TMatch& match, TVariableList* list,
                        std::string paramText, TFunDefIndex* index) {
  const std::string returnType = plainReturnType(match.groupValue("returntype"));
  const std::string typeName = match.groupValue("typename");
  if (paramText.empty()) paramText = match.groupValue("parameters");
  auto params = std::make_unique<TParamList>("Params");
  parserParams(paramText, params.get());
  // Equal signatures share one type.
  if (index) {
    if (auto found = index->find(signatureKey(returnType, params.get())); found != index->end())
      return found->second;
  } else {
    for (TVariable* v : list->getElements())
      if (auto* same = dynamic_cast<TFunctionDef*>(v);
          same && same->Equals(returnType, params.get()))
        return same;
  }
  const std::string name = isTypedef ? typeName : std::string("T").append(capitalised(typeName));
  auto* fd = dynamic_cast<TFunctionDef*>(TVariable::DoCreate(list, match.value(), name, false,
                                                             returnType, TDir::none, false, "",
                                                             variableClassOf<TFunctionDef>));
  if (!fd) return nullptr;
  fd->FPlace = vpFunDef;
  fd->Parameters = fd->adopt(std::move(params));
  fd->RoutineType = TRoutine::guessReturnType(TRoutineType::rtDelay, returnType);
  if (index) index->try_emplace(signatureKey(fd->FType, fd->Parameters), fd);
  return fd;
}

std::string genAndReplaceFunVarible(TPascalUnit& unit, const std::string& text) {
  // Equal signatures are found through an index: a header may declare
  // thousands of function pointers.
  TFunDefIndex index;
  for (TVariable* v : unit.FFunDefList->getElements())
    if (auto* fd = dynamic_cast<TFunctionDef*>(v))
      index.try_emplace(signatureKey(fd->FType, fd->Parameters), fd);
  auto replaceVariable = [&unit, &index](const std::string& whole, size_t, size_t& endPos,
                                         const TMatch* m, TSegmentList& output, TMatchPart part,
                                         bool& keepOriginal) {
    if (!keepUnlessMatch(part, keepOriginal)) return;
    // Typedefs and macros are read elsewhere; return (*fp)(x) is a call.
    if (trimText(m->groupValue("returntype")) == "return" ||
        !trimText(m->groupValue("def")).empty()) {
      keepOriginal = true;
      return;
    }
    const TMatch head = regExMatch(m->value(), kFunVariableHead, true);
    const size_t paramsAt = m->index() + head.index() + head.length();
    std::string params;
    if (!head.success() || !extractGroup('(', ')', whole, false, params, paramsAt)) {
      keepOriginal = true;
      return;
    }
    endPos = paramsAt + params.size();
    TFunctionDef* fd = genFunDef(false, *m, unit.FFunDefList, params, &index);
    if (!fd) {
      keepOriginal = true;
      return;
    }
    const std::string declaration = fd->GetName() + " " + m->groupValue("typename");
    const bool inParentheses = trimText(m->value()).starts_with("(");
    output.add(inParentheses ? "(" + declaration : declaration);
  };
  std::string result;
  regExWalkText(kFunVariable, text, replaceVariable, true, -1, result);
  return result;
}

TVariable* parserFunTypedef(const std::string& statement, TVariableList* list) {
  if (trimText(statement).empty()) return nullptr;
  const TMatch m = regExMatch(statement, kFunTypedef, true);
  if (m.success()) genFunDef(true, m, list, "");
  return nullptr;
}

// --- aliases ------------------------------------------------------------------------

namespace {

// "char *" as "^char", "void *" as "Pointer": the pointer stays part of the
// aliased type.
std::string pascalPointerType(const std::string& cType) {
  std::string base = trimText(cType);
  int stars = 0;
  while (base.ends_with('*')) {
    base = trimText(base.substr(0, base.size() - 1));
    ++stars;
  }
  if (stars > 0 && base == "void") return std::string(stars - 1, '^') + "Pointer";
  return std::string(stars, '^') + base;
}

}  // namespace

TVariable* parserTypedefAlias(std::string& statement, TVariableList* list) {
  if (trimText(statement).empty()) return nullptr;
  const TMatch m = regExMatch(
      statement,
      R"(\btypedef\s+((const|typename)\s+)?(?<tag>(struct|union|enum)\s+)?(?<typename>[^;(){}\[\],#]+?)\s*\b(?<classname>\w+)\s*;)",
      true);
  if (!m.success()) return nullptr;
  const std::string name = m.groupValue("classname");
  const std::string type = pascalPointerType(m.groupValue("typename"));
  if (type == name) {
    statement = "   ";  // typedef struct S S; names nothing new
    return nullptr;
  }
  return TVariable::DoCreate(list, m.value(), name, false, type, TDir::none, false, "",
                             variableClassOf<TFunctionDef>);
}

// --- enumerations -------------------------------------------------------------------

void replaceCharInComments(std::string& text, char c, char replacement) {
  if (text.size() < 3) return;
  auto replaceBetween = [&](const char* open, const char* close) {
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
      size_t end = text.find(close, at + 2);
      if (end == std::string::npos) end = text.size();
      std::replace(text.begin() + at + 2, text.begin() + end, c, replacement);
      at = end;
    }
  };
  replaceBetween("/*", "*/");
  replaceBetween("//", "\n");
}

namespace {

// The items of an enumeration body. Preprocessor lines are no part of any
// value, and a line comment that was moved before an item is no part of its
// name.
std::vector<TEnumItem> readEnumItems(std::string values) {
  values = engineReplace(values, R"(^[^\S\r\n]*#[^\r\n]*)", "", roMultiLine);
  replaceCharInComments(values, ',', '.');
  const char* const blockComment = R"(/\*(?<comment>.*)?\*/)";
  std::vector<TEnumItem> items;
  int64_t counter = 0;
  size_t start = 0;
  for (size_t comma = 0; comma != std::string::npos; start = comma + 1) {
    comma = values.find(',', start);
    const std::string piece =
        values.substr(start, comma == std::string::npos ? comma : comma - start);
    if (trimText(piece).empty()) continue;
    TEnumItem item;
    item.Index = static_cast<int>(counter);
    item.Value = counter;
    const size_t equals = piece.find('=');
    std::string name = piece.substr(0, equals);
    if (equals != std::string::npos) {
      const size_t next = piece.find('=', equals + 1);
      const std::string value =
          piece.substr(equals + 1, next == std::string::npos ? next : next - equals - 1);
      if (!tryStrToInt(value, item.Value)) item.Value = counter;
      counter = item.Value;
    }
    name = engineReplace(name, blockComment, "", roNone);
    name = trimText(engineReplace(name, R"(//.*)", "", roNone));
    item.Name = name;
    item.Comment = engineMatch(piece, blockComment, roNone).groupValue("comment");
    if (!name.empty()) items.push_back(std::move(item));
    ++counter;
  }
  return items;
}

}  // namespace

std::string AddEnumsAndRemoveCode(TPascalContainer& container, const std::string& text) {
  auto readEnum = [&container](const std::string&, size_t, size_t&, const TMatch* m, TSegmentList&,
                               TMatchPart part, bool& keepOriginal) {
    if (!keepUnlessMatch(part, keepOriginal)) return;
    const std::string name = trimText(
        m->groupValue(trimText(m->groupValue("typedef")).empty() ? "name" : "typedefname"));
    std::vector<TEnumItem> items = readEnumItems(m->groupValue("values"));
    // Anonymous enumerations share one list entry: later ones join the first
    // rather than take its place.
    TEnumDef* anonymous = nullptr;
    if (name.empty() && container.FEnums->get("", anonymous)) {
      for (TEnumItem& item : items)
        anonymous->Items.push_back(std::move(item));
      return;
    }
    auto* def = container.createChild<TEnumDef>(name);
    def->Sourceinfo =
        TSourceInfo::Create(static_cast<int32_t>(m->index()), static_cast<int32_t>(m->length()));
    def->Items = std::move(items);
    container.FEnums->add(def);
  };
  std::string result;
  regExWalkText(
      R"((?<typedef>typedef\s+)?\benum\s*(?<name>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?)?\s*{(?<values>[^\}]*)}\s*(?<typedefname>\b\w+\b(\*)?)?)",
      text, readEnum, true, -1, result);
  return result;
}

// --- structs ------------------------------------------------------------------------

namespace {

// The declarators after a struct's block through the ";": the first one is
// the alias of a typedef.
const char* const kStructAlias = R"(\A\s*(?:[^;{}]*?\b(?<alias>\w+)\s*(?=[,;]))?[^;{}]*;)";

void readStruct(TPascalContainer& container, const std::string& name, const TMatch& m,
                const std::string& block, bool isHeadFile, const TOnProgress& aOnProgress,
                TClassDef*& record) {
  record = container.getClassByName(name, ckRecord);
  if (!record) return;
  record->FIsPacked = m.groupValue("packed") == "PACKED";
  // Types declared inside the body are types of the record, as in a class;
  // their fields would otherwise be read as the record's own.
  std::string body = block.substr(m.length(), block.size() - m.length() - 1);
  body = AddEnumsAndRemoveCode(*record, body);
  body = AddStructsAndRemoveCode(*record, body, aOnProgress, isHeadFile);
  std::string rest;
  parserClzVisFieldsAndMethods(container, body, *record, rest, true, isHeadFile, aOnProgress,
                               record->getDefaultVisibilityZone());
}

}  // namespace

std::string AddStructsAndRemoveCode(TPascalContainer& container, const std::string& text,
                                    const TOnProgress& aOnProgress, bool isHeadFile) {
  auto readStructMatch = [&](const std::string& whole, size_t, size_t& endPos, const TMatch* m,
                             TSegmentList& output, TMatchPart part, bool& keepOriginal) {
    if (!keepUnlessMatch(part, keepOriginal)) return;
    std::string block;
    if (!extractGroup('{', '}', whole, false, block, m->index())) {
      keepOriginal = true;  // an unclosed struct stays
      return;
    }
    const size_t blockEnd = m->index() + block.size();
    // Only the text up to the next ";" can hold declarators (never the whole
    // rest of the text: each struct would copy it).
    const size_t stop = whole.find_first_of(";{}", blockEnd);
    const std::string after = stop != std::string::npos && whole[stop] == ';'
                                  ? whole.substr(blockEnd, stop + 1 - blockEnd)
                                  : "";
    const TMatch declarators = regExMatch(after, kStructAlias, true);
    const std::string alias = trimText(declarators.groupValue("alias"));
    const bool isTypedef = !trimText(m->groupValue("td")).empty();
    std::string name = trimText(m->groupValue("name"));
    if (name.empty() && (!isTypedef || alias.empty())) {
      keepOriginal = true;  // struct { ... } var; names no type
      return;
    }
    if (name.empty()) name = alias;
    if (isTypedef || alias.empty()) {
      endPos = blockEnd + declarators.length();
    } else {
      // struct S { ... } s; declares the variable s of the new type: it
      // stays as struct S s; for the declaration reader.
      endPos = blockEnd;
      output.add("struct " + name);
    }
    TClassDef* record = nullptr;
    readStruct(container, name, *m, block, isHeadFile, aOnProgress, record);
    if (!record) return;
    record->Sourceinfo =
        TSourceInfo::Create(static_cast<int32_t>(m->index()), static_cast<int32_t>(block.size()));
    record->FDeclC = block;
    if (isTypedef && !alias.empty()) record->setAliasName(alias);
  };
  return regExWalk(
             R"((?<td>typedef\s+)?\bstruct\s+(?<packed>PACKED)?\s*(?<name>\b\w+\b(\*)?)?\s*\{)",
             TSegmentList::fromText(text), readStructMatch, true, -1)
      .text();
}

}  // namespace quillon
