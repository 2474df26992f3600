// A converted unit built by hand for the editor views: its C text, and a
// printed model whose class (with a field and a method), global routine and
// constant array carry their spans in both texts.
#pragma once

#include <memory>
#include <string>

#include "tests/model/model_test_util.h"

namespace quillon {

struct TNavigationUnit {
  std::unique_ptr<TPascalUnit> unit = std::make_unique<TPascalUnit>();
  TClassDef* foo = nullptr;
  TVariable* field = nullptr;
  TRoutine* get = nullptr;
  TRoutine* add = nullptr;
  TArrayDef1D* primes = nullptr;
  std::string cText;    // CR LF line ends
  std::string pasText;  // the printed unit
};

/// The span of the first occurrence of `text` in `in`, without its last
/// line break.
inline TSourceInfo spanOf(const std::string& in, const std::string& text) {
  return TSourceInfo::Create(static_cast<int32_t>(in.find(text)),
                             static_cast<int32_t>(text.size() - 2));
}

inline TNavigationUnit makeNavigationUnit() {
  TNavigationUnit nav;
  for (int i = 0; i < 30; ++i)
    nav.cText += "// line " + std::to_string(i + 1) + "\r\n";
  const std::string fooC = "class Foo {\r\n public:\r\n  int count;\r\n  int get();\r\n};\r\n";
  const std::string getC = "int Foo::get() {\r\n  return count;\r\n}\r\n";
  const std::string addC = "int add(int a, int b) {\r\n  return a + b;\r\n}\r\n";
  nav.cText += fooC + "\r\n" + getC + "\r\n" + addC;

  TPascalUnit& unit = *nav.unit;
  unit.FunitName = "nav";
  nav.foo = unit.getClassByName("TFoo", ckClass);
  nav.foo->Sourceinfo = spanOf(nav.cText, fooC);
  TVisibilityZone* zone = nav.foo->createVisibilityZone(Public);
  nav.field = addField(nav.foo, zone, "count", "Int32");
  nav.get = nav.foo->AddRoutine(makeRoutine("get", "Int32", {}, {"  Result := count;"}), zone);
  nav.get->Sourceinfo = spanOf(nav.cText, getC);
  nav.add = unit.AddRoutine(
      makeRoutine("add", "Int32", {{"a", "Int32"}, {"b", "Int32"}}, {"  Result := a + b;"}),
      nullptr);
  nav.add->Sourceinfo = spanOf(nav.cText, addC);
  nav.primes = unit.createChild<TArrayDef1D>("primes");
  nav.primes->itemType = "Int32";
  nav.primes->Items = {"2", "3", "5"};
  unit.GlobalArrays1D.push_back(nav.primes);
  nav.pasText = unit.ToPascal(nullptr);
  return nav;
}

}  // namespace quillon
