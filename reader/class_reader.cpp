#include "reader/class_reader.h"

#include <cctype>
#include <stdexcept>
#include <string_view>

#include "reader/code_walk.h"
#include "reader/declarations.h"
#include "reader/routine_reader.h"
#include "reader/type_finders.h"
#include "translate/code_split.h"
#include "translate/text_case.h"

namespace quillon {

namespace {

// The fields and type aliases of what is left of a section, one statement at
// a time; statements of inline bodies the routine walk did not take are none.
void readFieldStatements(const std::string& text, TClassDef& classDef, TVisibilityZone* zone) {
  readTopLevelStatements(text, [&](std::string& statement) {
    if (parserTypedefAlias(statement, classDef.FTypedefList)) return;
    const int known = classDef.FFieldList->getEleCount();
    TVariable* last = parserVarDeclaration(statement, classDef.FFieldList);
    if (!last) return;
    zone->SetOwner(&classDef);
    // int a, b; declares every name in the zone, not only the last.
    std::vector<TVariable*> fields = classDef.FFieldList->getElements();
    fields.erase(fields.begin(), fields.begin() + known);
    fields.push_back(last);
    for (TVariable* field : fields) {
      field->Zone = zone;
      field->FPlace = vpField;
    }
  });
}

// The head of a class definition: an optional template head on the line
// before (its first parameter is the generic one; further parameters go with
// it), the class keyword at a line start, an export macro in capitals, the
// name, "final" and the parent list.
const char* const kClassHead =
    R"(^(\s*template(\s*)<\s*(?<genericClass>\w+)\s+(?<genericName>\w+)\s*(?:,[^<>{};]*)?>(\s*))?)"
    R"(^(?<indent>(\s*))class\s+(?:[A-Z_][A-Z0-9_]*\s+)?(?<classname>\w+)(?:\s+final\b)?)"
    R"((?<parentclasses>((\s*\:[^{]+)?))?\s*{)";

// The parents of a class head's parent list: access words and virtual are
// no parents, and a parent's template arguments stay with it.
std::vector<std::string> parentTypes(const std::string& parentList) {
  std::vector<std::string> parents;
  std::string list = trimText(parentList);
  if (list.starts_with(':')) list.erase(0, 1);
  int angles = 0;
  size_t start = 0;
  for (size_t i = 0; i <= list.size(); ++i) {
    if (i < list.size() && list[i] == '<') ++angles;
    if (i < list.size() && list[i] == '>') --angles;
    if (i < list.size() && (list[i] != ',' || angles > 0)) continue;
    std::string parent = engineReplace(list.substr(start, i - start),
                                       R"(\b(public|protected|private|virtual)\b)", "");
    parent = trimText(parent);
    if (!parent.empty()) parents.push_back(parent);
    start = i + 1;
  }
  return parents;
}

struct TVisibilityKey {
  const char* key;
  TVisibility visibility;
};

static const TVisibilityKey kVisibilityKeys[] = {
    {"public:", Public},
    {"private:", Private},
    {"protected:", Protected},
};

// The sections of a class body, read from the last to the first; what comes
// before the first key goes to the default section.
void readSections(TPascalContainer& container, TClassDef& classDef, const std::string& body,
                  bool isHeadFile, const TOnProgress& aOnProgress) {
  auto readSection = [&](const std::string& section, TVisibilityZone* zone) {
    std::string rest;
    parserClzVisFieldsAndMethods(container, section, classDef, rest, true, isHeadFile, aOnProgress,
                                 zone);
  };
  auto keyEndingAt = [&body](size_t p) -> const TVisibilityKey* {
    for (const TVisibilityKey& k : kVisibilityKeys) {
      const size_t length = std::string_view(k.key).size();
      if (p >= length && body.compare(p - length, length, k.key) == 0 &&
          (p == length || std::isspace(static_cast<unsigned char>(body[p - length - 1]))))
        return &k;
    }
    return nullptr;
  };
  size_t p = body.size(), e = body.size();
  while (p > 0) {
    const TVisibilityKey* key = keyEndingAt(p);
    if (!key) {
      --p;
      continue;
    }
    readSection(body.substr(p, e - p), classDef.createVisibilityZone(key->visibility));
    p = e = p - std::string_view(key->key).size();
  }
  if (e > 0) readSection(body.substr(0, e), classDef.getDefaultVisibilityZone());
}

void readClass(TPascalContainer& container, std::string block, const TMatch& m, bool parserInner,
               bool isHeadFile, const TOnProgress& aOnProgress) {
  TClassDef* classDef = container.getClassByName(m.groupValue("classname"), ckClass);
  if (!classDef) throw std::logic_error("readClass: no class " + m.groupValue("classname"));
  classDef->FDeclC = block;
  const std::string genericClass = m.groupValue("genericClass");
  classDef->FgenericClass = genericClass == "class" ? "" : genericClass;
  classDef->FgenericName = m.groupValue("genericName");
  if (!trimText(m.groupValue("parentclasses")).empty())
    classDef->FParentTypes = parentTypes(m.groupValue("parentclasses"));

  const size_t head = m.length();
  std::string inner = block.substr(head, block.size() - head - 1);
  if (parserInner) {
    inner = AddEnumsAndRemoveCode(*classDef, inner);
    inner = AddStructsAndRemoveCode(*classDef, inner, aOnProgress, isHeadFile);
    inner = AddClassesAndRemoveCode(*classDef, inner, aOnProgress, false, isHeadFile);
  }
  readSections(container, *classDef, trimText(inner), isHeadFile, aOnProgress);
}

}  // namespace

std::string AddClassesAndRemoveCode(TPascalContainer& container, const std::string& text,
                                    const TOnProgress& aOnProgress, bool parserInner,
                                    bool isHeadFile) {
  auto readClassMatch = [&](const std::string& whole, TCodeCursor& code, const TMatch& m,
                            std::string&) -> size_t {
    // A local class inside a body still in the text is not read; it stays
    // whole, so that the body keeps its braces.
    if (code.depthAt(m.index()) > 0) return kKeepMatch;
    std::string block;
    if (!extractGroup('{', '}', whole, false, block, m.index())) return kKeepMatch;
    readClass(container, block, m, parserInner, isHeadFile, aOnProgress);
    return m.index() + block.size();  // a ";" after the class stays
  };
  return walkCodeMatches(kClassHead, text, readClassMatch);
}

void parserClzVisFieldsAndMethods(TPascalContainer& container, const std::string& section,
                                  TClassDef& classDef, std::string& result, bool readFields,
                                  bool isHeadFile, const TOnProgress& aOnProgress,
                                  TVisibilityZone* zone) {
  int order = 0;
  auto readMember = [&](const std::string& text, TCodeCursor& code, const TMatch& m,
                        std::string&) -> size_t {
    if (!startsWithoutKeyword(trimText(m.groupValue("funcname")))) return kKeepMatch;
    std::string member = m.value();
    if (member.ends_with('{')) {
      if (!extractGroup('{', '}', text, false, member, m.index())) return kKeepMatch;
    } else if (code.depthAt(m.index()) > 0) {
      return kKeepMatch;  // a statement of an inline body the walk did not take
    }
    const size_t memberEnd = m.index() + member.size();
    if (!isNotRefCountMethod(trimText(m.groupValue("funcname")))) return memberEnd;
    TClassDef* owner = &classDef;
    std::unique_ptr<TRoutine> routine;
    if (!parserRoutine(container, --order, owner, member, aOnProgress, routine, isHeadFile))
      return m.index() + m.length();  // a macro call such as DECLARE_X(y): dropped
    // A record has no parameterless constructor.
    const bool recordDefaultConstructor =
        classDef.isRecord() && routine->isConstructor() && routine->FParameters->getEleCount() == 0;
    if (!recordDefaultConstructor) classDef.AddRoutine(std::move(routine), zone);
    return memberEnd;
  };
  result = walkCodeMatches(kRoutineMemberPattern, section, readMember);
  if (readFields && !trimText(result).empty()) readFieldStatements(result, classDef, zone);
}

}  // namespace quillon
