/*
 * Builds and prints the class and type part of the Pascal code model. A TPascalContainer owns
 * child lists of nested classes, enums, fields, typedefs and function types. getClassByName finds
 * or creates classes and registers each one it creates in the process-wide gClassDefMap, which
 * getParentClassDef searches and ~TClassDef clears. Printing goes from printAllTypes through
 * printAllClassDefs to TClassDef::ToPascalDeclaration and then to each TVisibilityZone, and a
 * class gets a forward declaration when an earlier class's C declaration mentions it. Fields and
 * methods point to their zone, and each zone gathers them by scanning its owner class's lists at
 * print time.
 */
#include "model/container.h"

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_map>

#include "model/routine.h"
#include "model/unit_elements.h"
#include "translate/text_case.h"
#include "translate/utils.h"

namespace quillon {

// Maps the name a class was registered under to its TClassDef. getClassByName fills it and
// ~TClassDef removes entries one at a time.
TClassDefMap gClassDefMap;

// DefaultVisibility, and any value outside the enum, give an empty string.
std::string visibilityKeyword(TVisibility visibility) {
  switch (visibility) {
    case DefaultVisibility:
      return "";
    case StrictPrivate:
      return "strict private";
    case Private:
      return "private";
    case Protected:
      return "protected";
    case Public:
      return "public";
    case Published:
      return "published";
  }
  return "";
}

// --- TPascalContainer ---------------------------------------------------------

TPascalContainer::TPascalContainer(std::string aName, TClassKind aKind)
    : TPascalElement(std::move(aName)), FFlag(randomLowerLetters(5)), FKind(aKind) {
  FClasses = createChild<TPascalElementList<TPascalContainer>>("classes:" + FName);
  FEnums = createChild<TPascalElementList<TEnumDef>>("enums:");
  FFieldList = createChild<TFieldsList>("fields:", emtpy);
  FTypedefList = createChild<TTypedefList>("typedefs:", emtpy);
  FFunDefList = createChild<TFundefList>("fundef:", emtpy);
}

TPascalContainer* TPascalContainer::addClass(TPascalContainer* el) {
  FClasses->add(el);
  return el;
}

bool TPascalContainer::get(const std::string& Name, TPascalContainer*& aClz) const {
  return FClasses->get(Name, aClz);
}

// Lookup order: an empty name gives this container (null if it is not a TClassDef), then a nested
// class, then the registry under the name cut at the first '<', so "Map<K,V>" looks up "Map". Only
// when all of these fail is a nested class of the given kind created, and it is registered under
// the full name.
TClassDef* TPascalContainer::getClassByName(const std::string& clzName, TClassKind kind) {
  if (clzName.empty()) return dynamic_cast<TClassDef*>(this);
  TPascalContainer* nested = nullptr;
  if (get(clzName, nested)) return dynamic_cast<TClassDef*>(nested);
  TClassDef* known = gClassDefMap.GetItem(clzName.substr(0, clzName.find('<')));
  // A registry hit may belong to another container; it is returned as it is, not moved here.
  if (known) return known;
  TClassDef* created = createChild<TClassDef>(kind, clzName);
  addClass(created);
  created->FRegisteredAs = clzName;
  gClassDefMap.AddOrSetValue(clzName, created);
  return created;
}

// Resolves containerclass relative to this container first, then clzName inside the result. It
// gives null when that first result is not a TClassDef.
TClassDef* TPascalContainer::getClassByName(const std::string& containerclass,
                                            const std::string& clzName, TClassKind kind) {
  TPascalContainer* container = this;
  if (!containerclass.empty()) container = getClassByName(containerclass, kind);
  return container ? container->getClassByName(clzName, kind) : nullptr;
}

// Entries of FClasses that are not TClassDef objects are left out.
std::vector<TClassDef*> TPascalContainer::getClasses() const {
  std::vector<TClassDef*> classes;
  for (TPascalContainer* el : FClasses->getElements())
    if (auto* cls = dynamic_cast<TClassDef*>(el)) classes.push_back(cls);
  return classes;
}

std::vector<TEnumDef*> TPascalContainer::getEnums() const {
  return FEnums->getElements();
}

// Walks from this container up through its owners, so a name already taken from an inner container
// keeps the inner field's type.
TLinkedDictionary<std::string, TCType> TPascalContainer::getFieldsTypes() const {
  TLinkedDictionary<std::string, TCType> types;
  for (auto* c = this; c; c = dynamic_cast<const TPascalContainer*>(c->Owner()))
    for (const TVariable* field : c->FFieldList->getElements())
      if (!types.ContainsKey(field->GetName())) types.Add(field->GetName(), field->FCtype);
  return types;
}

// A name that escapes to nothing counts as global; such classes get no qualifier in qualifiedName
// and no visibility keyword in their zones.
bool TPascalContainer::isGlobalClass(const std::string& lclassName) {
  return escapeIdentifier(lclassName).empty();
}

// Pascal identifiers ignore case, so an alias differing only in case, such as "tfoo" for "TFoo",
// is not stored.
void TPascalContainer::setAliasName(const std::string& aAliasName) {
  if (upperCase(aAliasName) != upperCase(FName)) FAliasName = aAliasName;
}

// Returns whether a "type" header was printed, which happens only when some list holds entries.
// Enums, each with its directives, and typedefs and function types print one indent level in, and
// classes print two levels in.
bool TPascalContainer::printAllTypes(TIndentStringBuilder& sl,
                                     const TCompilerDirectiveMap* aCompilerDirectiveMap) {
  const bool hasTypes = FEnums->getEleCount() > 0 || FClasses->getEleCount() > 0 ||
                        FTypedefList->getEleCount() > 0 || FFunDefList->getEleCount() > 0;
  if (hasTypes) {
    sl.AppendLine();
    sl.AppendLine("type");
  }
  sl.IncIndent();
  for (TEnumDef* e : getEnums()) {
    sl.AppendLine();
    printDirectives(sl, aCompilerDirectiveMap, e->GetName());
    sl.AppendLine(e->ToPascal());
  }
  sl.DecIndent();

  sl.IncIndent();
  sl.AppendLine();
  FTypedefList->ToPascal(sl);
  FFunDefList->ToPascal(sl);
  sl.DecIndent();

  printAllClassDefs(sl, aCompilerDirectiveMap);
  return hasTypes;
}

namespace {

bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isWord(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), isWordChar);
}

// Where the classes' C declarations mention a word first. The reference
// pattern "\b(P)?Name\b" of a class name made of word characters matches
// exactly where Name or PName stands as a whole word, so its first match in
// a declaration is the first of those words, and no pattern needs to run.
class TDeclarationWords {
 public:
  struct TPlace {
    size_t classIndex;
    size_t position;
  };

  // Splits each declaration once into maximal runs of word characters and keeps only the first
  // position of each word per class. Because classes are scanned in order, each word's places
  // ascend by class index. For example, class 0 with "PNode next; Node x;" records PNode and Node
  // once each, and the "Node" inside "PNode" is not a separate word.
  explicit TDeclarationWords(const std::vector<TClassDef*>& classes) {
    for (size_t j = 0; j < classes.size(); ++j) {
      const std::string& text = classes[j]->FDeclC;
      for (size_t pos = 0; pos < text.size();) {
        if (!isWordChar(text[pos])) {
          ++pos;
          continue;
        }
        size_t end = pos;
        while (end < text.size() && isWordChar(text[end]))
          ++end;
        auto& places = FFirstPlaces[text.substr(pos, end - pos)];
        // Comparing with back() is enough because all of one class's places are added before the
        // next class starts.
        if (places.empty() || places.back().classIndex != j) places.push_back({j, pos});
        pos = end;
      }
    }
  }

  // The first place of `word` in each declaration that holds it.
  const std::vector<TPlace>* placesOf(const std::string& word) const {
    auto found = FFirstPlaces.find(word);
    return found == FFirstPlaces.end() ? nullptr : &found->second;
  }

 private:
  std::unordered_map<std::string, std::vector<TPlace>> FFirstPlaces;
};

// Whether an earlier class's C declaration refers to classes[k] (its first
// reference standing outside comments and literals), so that classes[k]
// needs a forward declaration.
bool referencedEarlier(const std::vector<TClassDef*>& classes, size_t k,
                       const TDeclarationWords& words) {
  const std::string& name = classes[k]->GetName();
  if (!isWord(name)) {
    const std::string pattern = R"(\b(P)?)" + literalPattern(name) + R"(\b)";
    for (size_t j = k; j-- > 0;)
      if (regExMatch(classes[j]->FDeclC, pattern, true).success()) return true;
    return false;
  }
  // Per earlier declaration: the first whole word Name or PName.
  std::map<size_t, std::pair<size_t, size_t>, std::greater<>> firstReference;
  for (const std::string& word : {"P" + name, name})
    if (const auto* places = words.placesOf(word))
      for (const auto& place : *places) {
        // Places ascend by class index, so the first one at k or later ends the scan of this word.
        if (place.classIndex >= k) break;
        auto [entry, added] =
            firstReference.try_emplace(place.classIndex, place.position, word.size());
        // When both words occur, the earlier one is kept; PName at 10 and Name at 30 give (10, 5).
        if (!added && place.position < entry->second.first)
          entry->second = {place.position, word.size()};
      }
  for (const auto& [j, reference] : firstReference)
    if (!isInQuoteOrComment(classes[j]->FDeclC, reference.first, reference.second)) return true;
  return false;
}

}  // namespace

// Records print before the other classes, each group in FClasses order. Records and generics are
// never forwarded or marked alone. A forwarded class gets "Name = class;" and its PName line up
// front and is kept out of aloneClasses, so its PName is not declared a second time after the
// body. For classes [A, B] where A's declaration mentions B, B is forwarded and A is alone.
void TPascalContainer::printAllClassDefs(TIndentStringBuilder& sl,
                                         const TCompilerDirectiveMap* aCompilerDirectiveMap) {
  const std::vector<TClassDef*> classes = getClasses();
  std::vector<TClassDef*> printOrder;
  for (TClassDef* cls : classes)
    if (cls->isRecord()) printOrder.push_back(cls);
  for (TClassDef* cls : classes)
    if (!cls->isRecord()) printOrder.push_back(cls);

  std::vector<TClassDef*> forwards;
  std::unordered_set<std::string> aloneClasses;
  if (!classes.empty()) {
    const TDeclarationWords words(classes);
    for (size_t k = classes.size(); k-- > 0;) {
      TClassDef* cls = classes[k];
      if (cls->isRecord() || cls->isGeneric()) continue;
      if (referencedEarlier(classes, k, words))
        forwards.push_back(cls);
      else
        aloneClasses.insert(cls->GetName());
    }
  }

  sl.IncIndent();
  sl.IncIndent();
  for (TClassDef* cls : forwards) {
    sl.AppendLine(cls->GetName() + " = " + "class;");
    sl.AppendLine("P" + cls->GetName() + " = ^" + cls->GetName() + ";");
  }
  for (TClassDef* cls : printOrder) {
    sl.AppendLine();
    printDirectives(sl, aCompilerDirectiveMap, cls->GetName());
    // Stores where this class's text begins in the builder and how many characters its declaration
    // took, measured from that Position.
    cls->Renderinfo.Position = sl.Length() + 1;
    cls->ToPascalDeclaration(sl, aloneClasses);
    cls->Renderinfo.Length = sl.Length() - cls->Renderinfo.Position;
  }
  sl.DecIndent();
  sl.DecIndent();
}

// --- TClassDef ------------------------------------------------------------------

TClassDef::TClassDef(TClassKind kind, std::string name) : TPascalContainer(std::move(name), kind) {}

// The entry is removed only while it still points to this object, so a name registered again by
// another class keeps its entry.
TClassDef::~TClassDef() {
  if (!FRegisteredAs.empty() && gClassDefMap.GetItem(FRegisteredAs) == this)
    gClassDefMap.Remove(FRegisteredAs);
}

// Returns the first default zone, creating one on the first call.
TVisibilityZone* TClassDef::getDefaultVisibilityZone() {
  for (TVisibilityZone* zone : FVisibilityZoneList)
    if (zone->FVisibility == DefaultVisibility) return zone;
  return createVisibilityZone(DefaultVisibility);
}

TVisibilityZone* TClassDef::createVisibilityZone(TVisibility aVisibility) {
  TVisibilityZone* zone = createChild<TVisibilityZone>(aVisibility);
  FVisibilityZoneList.push_back(zone);
  return zone;
}

// Moves the zone out of its previous owner's list and never adds it twice. SetOwner calls this
// before the base SetOwner, so Owner() still names the old class here.
void TClassDef::addVisibilityZone(TVisibilityZone* zone) {
  auto* previous = dynamic_cast<TClassDef*>(zone->Owner());
  if (previous && previous != this) std::erase(previous->FVisibilityZoneList, zone);
  if (std::find(FVisibilityZoneList.begin(), FVisibilityZoneList.end(), zone) ==
      FVisibilityZoneList.end())
    FVisibilityZoneList.push_back(zone);
}

// Creates an empty same-name list when none exists, so the caller can always append to it.
// sameRoutine is the first routine that Equals the source.
void TClassDef::findRoutine(const TRoutine* source, std::vector<TRoutine*>*& sameNameMethodList,
                            TRoutine*& sameRoutine) {
  sameNameMethodList = FSameNameMethodMap.find(source->GetName());
  if (!sameNameMethodList) {
    FSameNameMethodMap.Add(source->GetName(), {});
    sameNameMethodList = FSameNameMethodMap.find(source->GetName());
  }
  sameRoutine = nullptr;
  for (TRoutine* routine : *sameNameMethodList)
    if (routine->Equals(source)) {
      sameRoutine = routine;
      break;
    }
}

// An equal routine absorbs dest through merge, and dest is destroyed, so the result is null.
// Otherwise dest joins FMethods and its same-name list and takes the given zone or the default
// one. Once two routines share a name, all of them are marked Overload, for example a second foo
// with another signature.
TRoutine* TClassDef::AddRoutine(std::unique_ptr<TRoutine> dest, TVisibilityZone* aVisibilityZone) {
  std::vector<TRoutine*>* sameNames = nullptr;
  TRoutine* same = nullptr;
  findRoutine(dest.get(), sameNames, same);
  TRoutine* added = nullptr;
  if (same) {
    same->merge(*dest);
    dest.reset();
  } else {
    added = dest.get();
    FMethods.push_back(added);
    sameNames->push_back(added);
    added->visibilityZone = aVisibilityZone ? aVisibilityZone : getDefaultVisibilityZone();
    adopt(std::move(dest));
  }
  if (sameNames->size() > 1)
    for (TRoutine* routine : *sameNames)
      routine->Overload = true;
  return added;
}

// Compares names without regard to case and returns the first match in FMethods order.
TRoutine* TClassDef::getMethodByName(const std::string& name) const {
  const std::string upper = upperCase(name);
  for (TRoutine* routine : FMethods)
    if (upperCase(routine->GetName()) == upper) return routine;
  return nullptr;
}

// Only registered classes directly owned by a unit container are considered, and they are matched
// on the first parent type by exact name.
TClassDef* TClassDef::getParentClassDef() const {
  if (FParentTypes.empty()) return nullptr;
  for (const auto& [name, cls] : gClassDefMap) {
    auto* owner = dynamic_cast<const TPascalContainer*>(cls->Owner());
    if (owner && owner->isUnit() && cls->GetName() == FParentTypes.front()) return cls;
  }
  return nullptr;
}

// Returns an existing "<field>_autofree" holder when there is one. Otherwise it creates an
// IInterface field in the same zone and hands ChangeIndex the original field's index, so the
// holder takes that position.
TVariable* TClassDef::createAutoFreeField(TVariable* aField) {
  const std::string name = aField->GetName() + "_autofree";
  TVariable* holder = nullptr;
  if (FFieldList->get(name, holder)) return holder;
  holder = TVariable::DoCreate(FFieldList, "", name, false, "IInterface", aField->FDir,
                               aField->FIsStatic, "");
  holder->Zone = aField->Zone;
  FFieldList->ChangeIndex(name, FFieldList->indexOf(aField->GetName()));
  return holder;
}

// Parent cases: none, with gAutoFree, gives TInterfacedObject. A first parent starting with 'I'
// gets TInterfacedObject put in front, whatever gAutoFree is, and then IUnknown is not added.
// Other parents with gAutoFree get IUnknown appended. For example, {"IFoo"} gives "TBar =
// class(TInterfacedObject ,", a line break and then "IFoo)".
std::string TClassDef::declarationHeader() const {
  std::vector<std::string> parents = FParentTypes;
  if (parents.empty() && gAutoFree)
    parents.push_back("TInterfacedObject");
  else if (!parents.empty() && parents.front().starts_with('I'))
    parents.insert(parents.begin(), "TInterfacedObject ");
  else if (!parents.empty() && gAutoFree)
    parents.push_back("IUnknown");

  std::string header = FName;
  if (isGeneric())
    header += "<" + FgenericName + (FgenericClass.empty() ? "" : " : " + FgenericClass) + ">";
  header += FKind == ckObject ? " = object" : " = class";
  if (!parents.empty()) {
    header += "(";
    header += joinTexts(parents, ",\r\n         ");
    header += ")";
  }
  return header;
}

// A record header escapes its name and a class or object header does not. Zones print from the
// last created to the first, default zones first, and unit containers get no "end;". The pointer
// type follows the alias when there is one: FName "TPoint" with alias "Point" gives "PPoint =
// ^Point;".
void TClassDef::ToPascalDeclaration(TIndentStringBuilder& sl,
                                    const std::unordered_set<std::string>& aloneClasses) {
  printDeclCCode(sl);
  if (FKind == ckClass || FKind == ckObject)
    sl.AppendLine(declarationHeader());
  else if (FKind == ckRecord)
    sl.AppendLine("  " + escapeIdentifier(FName) + (FIsPacked ? " = packed record" : " = record"));
  printAllTypes(sl, nullptr);

  // Sections from the last created to the first, default sections first.
  for (auto zone = FVisibilityZoneList.rbegin(); zone != FVisibilityZoneList.rend(); ++zone)
    if ((*zone)->FVisibility == DefaultVisibility) (*zone)->ToPascalDeclaration(sl, nullptr);
  for (auto zone = FVisibilityZoneList.rbegin(); zone != FVisibilityZoneList.rend(); ++zone)
    if ((*zone)->FVisibility != DefaultVisibility) (*zone)->ToPascalDeclaration(sl, nullptr);

  if (!isUnit()) {
    sl.AppendLine();
    sl.Append("  end;");
    sl.AppendLine();
  }
  if (!FAliasName.empty()) sl.AppendLine(FAliasName + " = " + FName + ";");
  if (isRecord() || aloneClasses.count(FName)) {
    const std::string& typeName = FAliasName.empty() ? FName : FAliasName;
    sl.AppendLine("P" + typeName + " = ^" + typeName + ";");
  }
}

// Abstract and operator methods get no body. Nested classes follow this class's methods,
// recursively.
void TClassDef::ToPascalImplementation(TIndentStringBuilder& sl) {
  if (!FMethods.empty()) {
    if (!isUnit()) {
      sl.AppendLine("{ " + FName + " }");
      sl.AppendLine("");
    }
    for (TRoutine* routine : FMethods) {
      if (routine->Abstract || routine->isOperator) continue;
      routine->ToImplementationPascal(sl);
      sl.AppendLine("");
    }
  }
  for (TClassDef* nested : getClasses())
    nested->ToPascalImplementation(sl);
}

// Collects the owner classes up to the first unit container and prints them outermost first,
// skipping global names. A method of Inner nested in Outer gets "Outer.Inner.", and a generic adds
// its parameter, as in "List<T>.".
void qualifiedName(const TPascalElement* owner, TIndentStringBuilder& sl) {
  std::vector<const TClassDef*> classes;
  for (auto* cls = dynamic_cast<const TClassDef*>(owner); cls && !cls->isUnit();
       cls = dynamic_cast<const TClassDef*>(cls->Owner()))
    classes.push_back(cls);
  for (auto cls = classes.rbegin(); cls != classes.rend(); ++cls) {
    if (TPascalContainer::isGlobalClass((*cls)->GetName())) continue;
    std::string prefix = escapeIdentifier((*cls)->GetName());
    if ((*cls)->isGeneric()) prefix += "<" + (*cls)->FgenericName + ">";
    sl.appendText(prefix + ".");
  }
}

// --- TVisibilityZone ------------------------------------------------------------

TClassDef* TVisibilityZone::ownerClass() const {
  return dynamic_cast<TClassDef*>(Owner());
}

// Picks fields by their const flag and by their zone pointer; a zone with no TClassDef owner gets
// an empty list.
std::vector<TVariable*> TVisibilityZone::fields(bool constants) const {
  std::vector<TVariable*> result;
  if (TClassDef* cls = ownerClass())
    for (TVariable* field : cls->FFieldList->getElements())
      if (field->FIsConst == constants && field->Zone == this) result.push_back(field);
  return result;
}

std::vector<TVariable*> TVisibilityZone::getVars() const {
  return fields(false);
}

std::vector<TVariable*> TVisibilityZone::getConsts() const {
  return fields(true);
}

std::vector<TRoutine*> TVisibilityZone::getRoutines() const {
  std::vector<TRoutine*> result;
  if (TClassDef* cls = ownerClass())
    for (TRoutine* routine : cls->getMethods())
      if (routine->visibilityZone == this) result.push_back(routine);
  return result;
}

void TVisibilityZone::SetOwner(TPascalElement* aOwner) {
  if (auto* cls = dynamic_cast<TClassDef*>(aOwner)) cls->addVisibilityZone(this);
  TPascalElement::SetOwner(aOwner);
}

// A zone without a class owner gathers nothing and returns at the empty check, so ownerClass() is
// never null after it. Friend and operator routines keep a zone from counting as empty but are not
// printed.
void TVisibilityZone::ToPascalDeclaration(TIndentStringBuilder& sl,
                                          const TCompilerDirectiveMap* aCompilerDirectiveMap) {
  const std::vector<TVariable*> vars = getVars();
  const std::vector<TVariable*> consts = getConsts();
  const std::vector<TRoutine*> routines = getRoutines();
  if (vars.empty() && consts.empty() && routines.empty()) return;

  sl.IncIndent();
  const std::string keyword = getVisibilityText();
  if (!TPascalContainer::isGlobalClass(ownerClass()->GetName()) && !keyword.empty()) {
    sl.AppendLine();
    sl.AppendLine(keyword);
  }
  sl.IncIndent();
  if (!vars.empty()) {
    sl.AppendLine();
    printZoneVariables(sl, vars, emtpy);
  }
  if (!consts.empty()) {
    sl.AppendLine();
    printZoneVariables(sl, consts, vtConst);
  }
  if (!routines.empty()) {
    sl.AppendLine();
    for (TRoutine* routine : routines) {
      if (routine->isFriend || routine->isOperator) continue;
      sl.AppendLine();
      printDirectives(sl, aCompilerDirectiveMap, routine->GetName());
      routine->ToDeclarationPascal(sl);
    }
  }
  sl.DecIndent();
  sl.DecIndent();
}

}  // namespace quillon
