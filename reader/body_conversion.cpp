#include "reader/body_conversion.h"

#include <optional>

#include "translate/code_split.h"
#include "translate/evaluators.h"
#include "translate/line_converter.h"
#include "translate/text_case.h"
#include "translate/type_helpers.h"

namespace quillon {

namespace {

// Whether `typeName` names an enumeration of the class or of a container
// around it: an enumeration is a value, no object.
bool isEnumerationOf(const TClassDef* cls, const std::string& typeName) {
  for (const TPascalElement* element = cls; element; element = element->Owner()) {
    auto* container = dynamic_cast<const TPascalContainer*>(element);
    if (container && container->FEnums->contains(typeName)) return true;
  }
  return false;
}

// A field of `cls` that holds an object by value: an object type (no base,
// array, interface, pointer-named or enumeration type), no pointer mark,
// and, unless the value does not count, no initial value. `typeName`
// receives its type name.
bool isByValueField(const TClassDef* cls, const TVariable& field, std::string& typeName,
                    bool valueCounts = true) {
  if (valueCounts && !field.FValue.empty()) return false;
  return !field.FCtype.isNowPointer() && getObjectTypeName(field.FCtype, typeName) &&
         !isEnumerationOf(cls, typeName);
}

struct TByValueField {
  TVariable* field;
  std::string typeName;
};

std::vector<TByValueField> byValueFields(const TClassDef* cls, bool valueCounts = true) {
  std::vector<TByValueField> fields;
  if (!cls) return fields;
  for (TVariable* field : cls->FFieldList->getElements()) {
    std::string typeName;
    if (isByValueField(cls, *field, typeName, valueCounts)) fields.push_back({field, typeName});
  }
  return fields;
}

std::string wordPattern(const std::string& name) {
  return R"(\b)" + literalPattern(name) + R"(\b)";
}
// An assignment to `name` (not a comparison).
std::string assignedPattern(const std::string& name) {
  return wordPattern(name) + R"(\s*=[^=])";
}

bool matchesIn(const std::string& text, const std::string& pattern) {
  return regExMatch(text, pattern, true).success();
}

std::vector<TClassDef*> nestedClasses(const TClassDef& container) {
  std::vector<TClassDef*> classes;
  for (const auto& child : container.Children())
    if (auto* cls = dynamic_cast<TClassDef*>(child.get())) classes.push_back(cls);
  return classes;
}

// A constructor or destructor the class lacks, with a body of its own (an
// empty one), so that it is completed and printed like any other.
void addBodyRoutine(TClassDef& cls, const std::string& name, TRoutineType type, int order,
                    TVisibilityZone* zone) {
  auto routine = TRoutine::Create(
      &cls, name, type, "", "", std::make_unique<TParamList>("params:" + name),
      std::make_unique<TFieldsList>("LocalVars", vtVar), std::make_unique<TLabelList>("label:"),
      order, false, type == TRoutineType::destructor);
  routine->FimplCode = routine->createChild<TMethodImplCode>("implCode:" + name);
  cls.AddRoutine(std::move(routine), zone);
}

void addConstructorAndDestructor(TClassDef& cls) {
  TRoutine *constructor = nullptr, *destructor = nullptr;
  TVisibilityZone* zone = nullptr;
  for (TRoutine* method : cls.getMethods()) {
    if (method->isConstructor() && !constructor) constructor = method;
    if (method->isDestructor() && !destructor) destructor = method;
    if ((method->isConstructor() || method->isDestructor()) && !zone) zone = method->visibilityZone;
  }
  if (constructor && destructor) return;
  if (!zone) zone = cls.createVisibilityZone(Public);
  if (!constructor) addBodyRoutine(cls, "Create", TRoutineType::constructor, 1, zone);
  if (!destructor) addBodyRoutine(cls, "Destroy", TRoutineType::destructor, 2, zone);
}

// The assignment operator assigns every field; it does not count.
bool isAssignOperator(const TRoutine& method) {
  return method.isOperator && lowerCase(method.GetName()) == "assign";
}

// --- the parts of a converted body ----------------------------------------------

// The statement that creates a by-value field.
std::string creationLine(const std::string& name, const std::string& typeName,
                         const std::string& params) {
  if (isClassName(typeName)) return "\r\n    " + name + " = " + typeName + ".Create();";
  return "    " + name + " = TObjFactory.createObj<" + typeName + " >([" + params + "]);\r\n";
}

// The base constructor call (the first initialiser only) and the creation of
// every by-value field the constructor does not assign itself. Returns the
// comment line that keeps the C initialiser list in sight.
std::string writeConstructorPrologue(const TRoutine& routine, TClassDef* cls,
                                     const std::string& body, std::vector<std::string>& lines) {
  std::string superComment;
  if (!routine.supperConstructor.empty()) {
    std::string initialisers = routine.supperConstructor;
    TRegExReplace(initialisers, R"(\s{2,})", " ");
    superComment = "    //TODO check supperConstructor " + initialisers;
    const TMatch first = regExMatch(
        initialisers, R"(^\s*:\s*(?<supperClassOrField>\w+)\s*\((?<params>[\s\S]*?)\))", true);
    if (first.success()) {
      const std::string name = trimText(first.groupValue("supperClassOrField"));
      TVariable* field = nullptr;
      std::string typeName;
      if (!cls || !cls->FFieldList->get(name, field)) {
        lines.push_back(first.expand("    inherited Create(${params})") + ";\r\n");
      } else if (isByValueField(cls, *field, typeName) &&
                 !cls->FAssignedStackTypeFields.ContainsKey(name) &&
                 !matchesIn(body, assignedPattern(name))) {
        lines.push_back(creationLine(name, typeName, first.groupValue("params")));
      }
    }
  } else {
    lines.push_back("    inherited Create;\r\n");
  }

  const std::string prologue = joinTexts(lines, "") + body;
  for (const auto& [field, typeName] : byValueFields(cls)) {
    const std::string& name = field->GetName();
    if (!cls->FAssignedStackTypeFields.ContainsKey(name) &&
        !matchesIn(prologue, assignedPattern(name)))
      lines.push_back(creationLine(name, typeName, ""));
  }
  return superComment;
}

// A QueryInterface asks the inherited one first. One with fewer than two
// parameters has nothing to hand on and gets no prologue.
void writeQueryInterfacePrologue(TRoutine& routine, std::vector<std::string>& lines) {
  routine.Virtual = true;
  const std::vector<TVariable*> params = routine.FParameters->getElements();
  if (params.size() < 2) return;
  lines.push_back("    result = inherited QueryInterface(" + params[0]->GetName() + ", " +
                  params[1]->GetName() + ");\r\n");
  lines.push_back("    if (result == S_OK) \r\n");
  lines.push_back("      return;\r\n");
}

// A pointer parameter without a direction is `inout` when the body assigns
// it, else `in`. (A comparison name == x counts as an assignment too.)
void settleParameterDirections(TRoutine& routine, const std::string& body) {
  for (TVariable* param : routine.FParameters->getElements()) {
    if (param->FDir != TDir::none || !param->FCtype.isNowPointer() || param->FCtype.isOrgPointer())
      continue;
    if (matchesIn(body, wordPattern(param->GetName()) + R"(\s*=)")) {
      param->FDir = TDir::inout;
      param->FValue.clear();
    } else {
      param->FDir = TDir::in;
    }
  }
}

// The release of every by-value field the body does not mention, then the
// inherited destructor.
void writeDestructorEpilogue(TRoutine& routine, const TClassDef* cls, const std::string& body,
                             std::vector<std::string>& lines) {
  routine.Override = true;
  for (const auto& [field, typeName] : byValueFields(cls, false)) {
    const std::string& name = field->GetName();
    if (cls->FAssignedStackTypeFields.ContainsKey(name) || matchesIn(body, wordPattern(name)))
      continue;
    if (isAutoFreeClass(typeName))
      lines.push_back("    " + autoFreeName(name) + " =nil;\r\n");
    else
      lines.push_back("\r\n    TObjFactory.freeObj<" + typeName + " >(" + name + ");\r\n");
  }
  lines.push_back("    inherited;\r\n");
}

// A routine equal to one of an ancestor (the most distant that has it)
// overrides it and takes its parameter directions.
void overrideBaseRoutine(TRoutine& routine, TClassDef* cls) {
  TRoutine* base = nullptr;
  for (TClassDef* ancestor : ancestorClasses(cls)) {
    std::vector<TRoutine*>* sameNames = nullptr;
    TRoutine* same = nullptr;
    ancestor->findRoutine(&routine, sameNames, same);
    if (same) base = same;
  }
  if (!base) return;
  routine.Override = true;
  if (!base->Override && !base->Virtual) base->Virtual = true;
  const std::vector<TVariable*> own = routine.FParameters->getElements();
  const std::vector<TVariable*> theirs = base->FParameters->getElements();
  for (size_t i = 0; i < own.size() && i < theirs.size(); ++i) {
    own[i]->FDir = theirs[i]->FDir;
    if (own[i]->FDir == TDir::out || own[i]->FDir == TDir::inout) own[i]->FValue.clear();
  }
}

// The types a statement can look up: the fields of the routine's class and
// of the containers around it (the unit's globals last; an inner name hides
// an outer one), then the routine's parameters, this/self and Result, and the
// locals its statements declare. One context serves a whole unit: each class
// puts its fields on top while its routines are converted, each routine its
// own names, and both take them off again when done (a unit's globals are
// the fields of its routines, thousands in a large unit, and copying them
// for every routine made the conversion quadratic).
class TTypingContext {
 public:
  TTypingContext() = default;
  /// The context of the containers from the outermost one down to `inner`.
  explicit TTypingContext(const TPascalContainer* inner) {
    std::vector<const TPascalContainer*> chain;
    for (const TPascalContainer* container = inner; container;
         container = dynamic_cast<const TPascalContainer*>(container->Owner()))
      chain.push_back(container);
    for (auto container = chain.rbegin(); container != chain.rend(); ++container)
      enterContainer(**container);
  }

  void enterContainer(const TPascalContainer& container) {
    FMarks.push_back(FUndo.size());
    FChain.push_back(&container);
    for (const TVariable* field : container.FFieldList->getElements())
      set(field->GetName(), field->FCtype);
  }
  void leaveContainer() {
    FChain.pop_back();
    undoToMark();
  }

  TVarTypes& enterRoutine(const TRoutine& routine) {
    FMarks.push_back(FUndo.size());
    for (const TVariable* param : routine.FParameters->getElements())
      set(param->GetName(), param->FCtype);
    const std::string className = FChain.empty() ? "" : FChain.back()->GetName();
    set("this", typeNamed(className));
    set("self", typeNamed(className));
    set("Result", typeNamed(routine.ReturnType));
    return FVars;
  }
  // The locals the statements declared go: a name gets back the type of the
  // field it hid, or leaves; then the routine's own names are undone.
  void leaveRoutine() {
    std::vector<std::string> locals;
    for (const auto& [name, type] : FVars)
      if (type.FisLocalVar) locals.push_back(name);
    std::vector<std::string> gone;
    for (const std::string& name : locals) {
      if (const TCType* field = fieldType(name))
        FVars.AddOrSetValue(name, *field);
      else
        gone.push_back(name);
    }
    for (auto name = gone.rbegin(); name != gone.rend(); ++name)
      FVars.Remove(*name);
    undoToMark();
  }

 private:
  struct TUndo {
    std::string name;
    std::optional<TCType> previous;  // none: the name was not there
  };

  static TCType typeNamed(std::string name) {
    const std::string single = name;
    return TCType::Create(name, single);
  }

  void set(const std::string& name, const TCType& type) {
    const TCType* previous = FVars.find(name);
    FUndo.push_back({name, previous ? std::optional<TCType>(*previous) : std::nullopt});
    FVars.AddOrSetValue(name, type);
  }
  void undoToMark() {
    for (const size_t mark = FMarks.back(); FUndo.size() > mark; FUndo.pop_back()) {
      TUndo& undo = FUndo.back();
      if (undo.previous)
        FVars.AddOrSetValue(undo.name, *undo.previous);
      else
        FVars.Remove(undo.name);
    }
    FMarks.pop_back();
  }
  // The type of the innermost field of that name, or null.
  const TCType* fieldType(const std::string& name) const {
    for (auto container = FChain.rbegin(); container != FChain.rend(); ++container) {
      TVariable* field = nullptr;
      if ((*container)->FFieldList->get(name, field)) return &field->FCtype;
    }
    return nullptr;
  }

  TVarTypes FVars;
  std::vector<TUndo> FUndo;
  std::vector<size_t> FMarks;
  std::vector<const TPascalContainer*> FChain;
};

// The kind of a line this pass wrote, or of a statement of a routine made
// without the reader: blank, only comments, or code.
PLineOption kindOfText(const std::string& line) {
  std::string rest = line;
  bool comment = false;
  TSegmentList peeled;
  peelLeadingComments(rest, comment, peeled);
  if (trimText(line).empty()) return makeLineOption(etBlank);
  if (comment && trimText(rest).empty())
    return makeLineOption(line.find("/*") != std::string::npos ? etMultiComment : etSingleComment);
  return nullptr;
}

// The lines with their kinds: blank items and items that are only comments
// are not converted as statements. The routine's own statements, which
// start at `firstOwn`, keep the kinds the reader gave them.
TSegmentList tagStatements(const std::vector<std::string>& lines, const TSegmentList& ownTags,
                           size_t firstOwn) {
  TSegmentList items;
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t own = i - firstOwn;
    if (i >= firstOwn && own < ownTags.count() && ownTags[own].text == lines[i])
      items.add(ownTags[own]);
    else
      items.add(lines[i], kindOfText(lines[i]));
  }
  return items;
}

void convertStatements(TRoutine& routine, std::vector<std::string>& lines, size_t firstOwn,
                       const std::string& body, TVarTypes& vars) {
  // A statement may change an earlier one (the `;` before an else), so the
  // list is read back only at the end.
  TSegmentList items = tagStatements(lines, routine.FcodeSegments, firstOwn);
  for (size_t i = 0; i < items.count(); ++i) {
    std::string text = items[i].text;
    if (convertLine(&routine, text, body, nullptr, &vars, static_cast<int>(i), &items, nullptr))
      items[i].text = std::move(text);
  }
  for (size_t i = 0; i < items.count(); ++i)
    lines[i] = items[i].text;
}

bool hasBody(const TRoutine& routine) {
  return !routine.FcodeLines.empty() || routine.FimplCode || !routine.FImplC.empty();
}

}  // namespace

void checkStackTypeFields(TClassDef& container, const TOnProgress& aOnProgress) {
  if (container.isClass()) {
    bool unassigned = false;
    for (const auto& [field, typeName] : byValueFields(&container)) {
      const std::string pattern = assignedPattern(field->GetName());
      bool assigned = false;
      for (TRoutine* method : container.getMethods()) {
        if (isAssignOperator(*method)) continue;
        aOnProgress("check stack type fields:" + container.GetName() + "." + method->GetName(),
                    false, 1);
        if ((assigned = isAssignedInRoutine(*method, pattern))) break;
      }
      if (assigned)
        container.FAssignedStackTypeFields.AddOrSetValue(field->GetName(), field);
      else
        unassigned = true;
    }
    if (unassigned) addConstructorAndDestructor(container);
  }
  for (TClassDef* nested : nestedClasses(container))
    checkStackTypeFields(*nested, aOnProgress);
}

bool isAssignedInRoutine(const TRoutine& routine, const std::string& pattern) {
  for (const std::string& line : routine.FcodeLines)
    if (matchesIn(line, pattern)) return true;
  return false;
}

namespace {

void convertRoutineCodeIn(TRoutine& routine, std::vector<std::string>& lines,
                          TTypingContext& context) {
  const std::vector<std::string> statements = lines;
  const std::string body = joinTexts(statements, "");
  lines.clear();
  TClassDef* cls = routine.getClassDef();

  std::string superComment;
  if (routine.isConstructor()) superComment = writeConstructorPrologue(routine, cls, body, lines);
  if (routine.GetName() == "QueryInterface") writeQueryInterfacePrologue(routine, lines);
  settleParameterDirections(routine, body);
  if (!superComment.empty()) lines.insert(lines.begin(), superComment + "\r\n\r\n");
  const size_t firstOwn = lines.size();
  lines.insert(lines.end(), statements.begin(), statements.end());
  if (routine.isDestructor())
    writeDestructorEpilogue(routine, cls, body, lines);
  else
    overrideBaseRoutine(routine, cls);

  convertStatements(routine, lines, firstOwn, body, context.enterRoutine(routine));
  context.leaveRoutine();
}

// An empty body counts: a constructor or destructor completed here may have
// nothing but its prologue or epilogue.
void convertRoutineIn(TRoutine& routine, TTypingContext& context) {
  convertRoutineCodeIn(routine, routine.FcodeLines, context);
  if (routine.FimplCode) routine.FimplCode->detach();
  routine.FimplCode =
      routine.createChild<TMethodImplCode>("ImplCode:" + routine.GetName(), routine.FcodeLines);
}

}  // namespace

namespace {

void convertMethodsIn(TClassDef& container, const TOnProgress& aOnProgress,
                      TTypingContext& context) {
  context.enterContainer(container);
  for (TRoutine* routine : container.getMethods()) {
    aOnProgress("convert... method:" + container.GetName() + "." + routine->GetName(), false, 1);
    if (hasBody(*routine)) convertRoutineIn(*routine, context);
  }
  for (TClassDef* nested : nestedClasses(container))
    convertMethodsIn(*nested, aOnProgress, context);
  context.leaveContainer();
}

}  // namespace

void convertMethods(TClassDef& container, const TOnProgress& aOnProgress) {
  // The context holds the containers around this one too.
  TTypingContext context(dynamic_cast<const TPascalContainer*>(container.Owner()));
  convertMethodsIn(container, aOnProgress, context);
}

void convertRoutine(TRoutine& routine) {
  if (!hasBody(routine)) return;
  TTypingContext context(routine.getClassDef());
  convertRoutineIn(routine, context);
}

void convertRoutineCode(TRoutine& routine, std::vector<std::string>& lines) {
  TTypingContext context(routine.getClassDef());
  convertRoutineCodeIn(routine, lines, context);
}

}  // namespace quillon
