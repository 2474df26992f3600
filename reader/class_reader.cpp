#include "reader/class_reader.h"

#include "reader/code_walk.h"
#include "reader/declarations.h"
#include "reader/routine_reader.h"
#include "reader/type_finders.h"
#include "translate/code_split.h"
#include "translate/text_case.h"

namespace quillon {

namespace {

// The fields and type aliases of what is left of a section, one statement at
// a time.
void readFieldStatements(const std::string& text, TClassDef& classDef, TVisibilityZone* zone) {
  for (const TSegment& segment : splitSegmentsAt(TSegmentList::fromText(text), ";", true)) {
    std::string statement = segment.text;
    if (parserTypedefAlias(statement, classDef.FTypedefList)) continue;
    const int known = classDef.FFieldList->getEleCount();
    TVariable* last = parserVarDeclaration(statement, classDef.FFieldList);
    if (!last) continue;
    zone->SetOwner(&classDef);
    // int a, b; declares every name in the zone, not only the last.
    std::vector<TVariable*> fields = classDef.FFieldList->getElements();
    fields.erase(fields.begin(), fields.begin() + known);
    fields.push_back(last);
    for (TVariable* field : fields) {
      field->Zone = zone;
      field->FPlace = vpField;
    }
  }
}

}  // namespace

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
