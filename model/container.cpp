#include "model/container.h"

#include "model/unit_elements.h"

namespace quillon {

TClassDefMap gClassDefMap;

TPascalContainer::TPascalContainer(std::string aName, TClassKind aKind)
    : TPascalElement(std::move(aName)), FFlag(randomLowerLetters(5)), FKind(aKind) {
  FClasses = createChild<TPascalElementList<TPascalContainer>>("classes:" + FName);
  FEnums = createChild<TPascalElementList<TEnumDef>>("enums:");
  FFieldList = createChild<TFieldsList>("fields:", emtpy);
  FTypedefList = createChild<TTypedefList>("typedefs:", emtpy);
  FFunDefList = createChild<TFundefList>("fundef:", emtpy);
}

TClassDef::TClassDef(TClassKind kind, std::string name) : TPascalContainer(std::move(name), kind) {}

TClassDef::~TClassDef() {
  if (!FRegisteredAs.empty() && gClassDefMap.GetItem(FRegisteredAs) == this)
    gClassDefMap.Remove(FRegisteredAs);
}

}  // namespace quillon
