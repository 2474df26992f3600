/*
 * Builds small Pascal models in a TPascalUnit and checks the exact text they print, down to blank
 * lines, trailing spaces and CR LF breaks. Classes come from the unit's getClassByName registry.
 * They get visibility zones, fields and routines through the model_test_util.h helpers. The
 * declaration, implementation and type printers then render them into a TIndentStringBuilder. Two
 * globals, gAutoFree and gPrintCCode, change what is printed; tests set them, and the fixture's
 * TearDown puts them back to false and true so no test leaks its switch into the next. Other tests
 * cover the class registry, parent lookup, auto-free holder fields and forward declarations.
 */
#include <gtest/gtest.h>

#include "tests/model/model_test_util.h"

namespace quillon {
namespace {

class ClassModel : public ::testing::Test {
 protected:
  void TearDown() override {
    gAutoFree = false;
    gPrintCCode = true;
  }

  // Renders only this class's declaration at width 0 and returns it as one string.
  std::string declaration(TClassDef* cls) {
    TIndentStringBuilder sl(0);
    cls->ToPascalDeclaration(sl, {});
    return sl.ToString();
  }

  TPascalUnit unit;
};

// The public zone is created before the private one, yet the expected text prints the private
// section first.
TEST_F(ClassModel, RecordAndClassWithSections) {
  TClassDef* point = unit.getClassByName("TPoint", ckRecord);
  TVisibilityZone* pointZone = point->getDefaultVisibilityZone();
  // Two fields of one type in a row print together on one line as x, y : Integer.
  addField(point, pointZone, "x", "Integer");
  addField(point, pointZone, "y", "Integer");

  TClassDef* shape = unit.getClassByName("TShape", ckClass);
  shape->FParentTypes = {"TObject"};
  TVisibilityZone* publicZone = shape->createVisibilityZone(Public);
  TVisibilityZone* privateZone = shape->createVisibilityZone(Private);
  addField(shape, privateZone, "origin", "TPoint");
  // A static field prints under a class var line.
  addField(shape, privateZone, "count", "Integer", /*isStatic=*/true);
  // A const field prints under const as MAXN = 10, and its lower-case type does not appear.
  addField(shape, publicZone, "MAXN", "integer", false, /*isConst=*/true, "10");
  auto area = makeRoutine("area", "Double", {}, {"  Result := 0;"});
  area->Virtual = true;
  shape->AddRoutine(std::move(area), publicZone);
  auto move = makeRoutine("move", "", {{"dx", "Integer"}, {"dy", "Integer"}},
                          {"  origin.x := origin.x + dx;"});
  move->Overload = true;
  shape->AddRoutine(std::move(move), publicZone);

  TIndentStringBuilder types(0);
  // Each type is followed by its pointer type, P plus the type name, as in PTPoint = ^TPoint.
  EXPECT_TRUE(unit.printAllTypes(types, nullptr));
  EXPECT_EQ(types.ToString(), crlfLines({"",
                                         "type",
                                         "",
                                         "",
                                         "      TPoint = record",
                                         "",
                                         "",
                                         "",
                                         "         ",
                                         "          x, ",
                                         "          y : Integer;",
                                         "      end;",
                                         "    PTPoint = ^TPoint;",
                                         "",
                                         "    TShape = class(TObject)",
                                         "",
                                         "",
                                         "      private",
                                         "",
                                         "",
                                         "         ",
                                         "          origin : TPoint; ",
                                         "          class var",
                                         "          count : Integer;",
                                         "      public",
                                         "",
                                         "",
                                         "        const",
                                         "          MAXN = 10;",
                                         "",
                                         "",
                                         "          function area:Double;virtual;",
                                         "",
                                         "          procedure move(  dx, dy : Integer);overload;",
                                         "      end;",
                                         "    PTShape = ^TShape;"}));

  TIndentStringBuilder impl(0);
  // The implementation starts with a { TShape } header, then each method that has a body,
  // qualified by the class name.
  shape->ToPascalImplementation(impl);
  EXPECT_EQ(impl.ToString(),
            crlfLines({"{ TShape }", "", "function TShape.area:Double;", "begin", "  Result := 0;",
                       "", "end;", "", "procedure TShape.move(  dx, dy : Integer);", "begin",
                       "  origin.x := origin.x + dx;", "", "end;", ""}));
}

// Each row sets the parents and the auto-free switch on one class and expects its header. A first
// parent IFoo gets TInterfacedObject put in front of it. Auto-free with no parents gives
// TInterfacedObject. Auto-free after the class parent TBase appends IUnknown.
TEST_F(ClassModel, ParentListsAndAutoFree) {
  const struct {
    std::vector<std::string> parents;
    bool autoFree;
    const char* header;
  } rows[] = {
      {{}, false, "TFoo = class"},
      {{"TBase"}, false, "TFoo = class(TBase)"},
      {{"IFoo"}, false, "TFoo = class(TInterfacedObject ,\r\n         IFoo)"},
      {{}, true, "TFoo = class(TInterfacedObject)"},
      {{"TBase"}, true, "TFoo = class(TBase,\r\n         IUnknown)"},
      {{"IFoo", "IBar"},
       true,
       "TFoo = class(TInterfacedObject ,\r\n         IFoo,\r\n         IBar)"},
  };
  TClassDef* foo = unit.getClassByName("TFoo", ckClass);
  for (const auto& row : rows) {
    foo->FParentTypes = row.parents;
    gAutoFree = row.autoFree;
    // Every header is followed by the same empty body: three line breaks, then end;.
    EXPECT_EQ(declaration(foo), row.header + std::string("\r\n\r\n\r\n  end;\r\n"));
  }
  // A generic parameter with a constraint prints after the name as <T : class>.
  foo->FgenericName = "T";
  foo->FgenericClass = "class";
  foo->FParentTypes = {};
  gAutoFree = false;
  EXPECT_TRUE(declaration(foo).starts_with("TFoo<T : class> = class\r\n"));
}

// TNode's C text names TTree and PTLeaf, so both get forward declarations with pointer types,
// TLeaf first. TAlone appears only inside a C comment and gets none, and the generic TList gets
// none either.
TEST_F(ClassModel, ForwardDeclarationsForClassesReferencedEarlier) {
  TClassDef* node = unit.getClassByName("TNode", ckClass);
  node->FDeclC = "class TNode { TTree* owner; PTLeaf leaf; /* TAlone */ };";
  unit.getClassByName("TTree", ckClass);
  unit.getClassByName("TLeaf", ckClass);
  unit.getClassByName("TAlone", ckClass);
  TClassDef* generic = unit.getClassByName("TList", ckClass);
  generic->FgenericName = "T";
  node->FDeclC += " TList<int> items;";
  // A record with an alias prints before the classes, followed by Rec = TRec and a pointer type to
  // the alias.
  unit.getClassByName("TRec", ckRecord)->setAliasName("Rec");
  // Keeps the C text out of the output, so only Pascal lines are compared.
  gPrintCCode = false;

  TIndentStringBuilder sl(0);
  unit.printAllClassDefs(sl, nullptr);
  // Classes already forward-declared print no pointer type after their body, while TNode and
  // TAlone do.
  const std::string expected = crlfLines({
      "    TLeaf = class;",
      "    PTLeaf = ^TLeaf;",
      "    TTree = class;",
      "    PTTree = ^TTree;",
      "",
      "      TRec = record",
      "",
      "",
      "      end;",
      "    Rec = TRec;",
      "    PRec = ^Rec;",
      "",
      "    TNode = class",
      "",
      "",
      "      end;",
      "    PTNode = ^TNode;",
      "",
      "    TTree = class",
      "",
      "",
      "      end;",
      "",
      "    TLeaf = class",
      "",
      "",
      "      end;",
      "",
      "    TAlone = class",
      "",
      "",
      "      end;",
      "    PTAlone = ^TAlone;",
      "",
      "    TList<T> = class",
      "",
      "",
      "      end;",
  });
  EXPECT_EQ(sl.ToString(), expected);
}

// createAutoFreeField adds an IInterface holder named after the field plus _autofree, in the
// field's zone, placed right before that field in the field list. Asking again for the same field
// returns the holder already made.
TEST_F(ClassModel, AutoFreeFieldStandsBeforeItsField) {
  TClassDef* cls = unit.getClassByName("TOwner", ckClass);
  TVisibilityZone* zone = cls->createVisibilityZone(Private);
  addField(cls, zone, "a", "Integer");
  TVariable* x = addField(cls, zone, "x", "TList");
  TVariable* holder = cls->createAutoFreeField(x);
  EXPECT_EQ(holder->GetName(), "x_autofree");
  EXPECT_EQ(holder->FType, "IInterface");
  EXPECT_EQ(holder->Zone, zone);
  EXPECT_EQ(cls->createAutoFreeField(x), holder);
  std::vector<std::string> names;
  for (TVariable* field : cls->FFieldList->getElements())
    names.push_back(field->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "x_autofree", "x"}));
}

// Passing an owner name nests the class, yet nested classes land in one shared registry. Another
// unit therefore finds TInner, even when asked with a different kind.
TEST_F(ClassModel, RegistryFindsClassesAcrossContainers) {
  TClassDef* outer = unit.getClassByName("TOuter", ckClass);
  TClassDef* inner = unit.getClassByName("TOuter", "TInner", ckClass);
  EXPECT_EQ(inner->Owner(), outer);
  EXPECT_EQ(outer->getClassByName("TInner", ckClass), inner);
  // A class registered by another unit is found from here.
  TPascalUnit other;
  EXPECT_EQ(other.getClassByName("TInner", ckRecord), inner);
  // An empty name gives back the unit itself.
  EXPECT_EQ(unit.getClassByName("", ckClass), &unit);

  TClassDef* derived = unit.getClassByName("TDerived", ckClass);
  derived->FParentTypes = {"TOuter"};
  // The parent name is resolved through the registry to TOuter.
  EXPECT_EQ(derived->getParentClassDef(), outer);
  derived->FParentTypes = {"TInner"};  // registered, but not at the top of a unit
  EXPECT_EQ(derived->getParentClassDef(), nullptr);

  TVariable::Create(outer->FFieldList, "count", false, "Integer*", TDir::none, false, "");
  TVariable::Create(inner->FFieldList, "count", false, "Double", TDir::none, false, "");
  TVariable::Create(inner->FFieldList, "name", false, "string", TDir::none, false, "");
  // getFieldsTypes maps only the class's own fields, in creation order, so count has inner's type
  // Double, not outer's Integer*.
  auto types = inner->getFieldsTypes();
  EXPECT_EQ(types.keys(), (std::vector<std::string>{"count", "name"}));
  EXPECT_EQ(types.GetItem("count").typeName, "Double");

  outer->FClasses->remove(inner);
  inner->detach();  // and freed: a freed class leaves the registry
  EXPECT_FALSE(gClassDefMap.ContainsKey("TInner"));
}

// A nested generic class's method is qualified by its outer class and its own generic parameter,
// while the header comment names only { TInner }. AddRoutine accepts a nullptr zone here.
TEST_F(ClassModel, NestedClassMethodsAreQualified) {
  TClassDef* outer = unit.getClassByName("TOuter", ckClass);
  TClassDef* inner = outer->getClassByName("TInner", ckClass);
  inner->FgenericName = "T";
  inner->AddRoutine(makeRoutine("Run", "", {}, {"  Exit;"}), nullptr);
  TIndentStringBuilder sl(0);
  // Printing the outer class's implementation includes the methods of its nested classes.
  outer->ToPascalImplementation(sl);
  EXPECT_EQ(sl.ToString(), crlfLines({"{ TInner }", "", "procedure TOuter.TInner<T>.Run;", "begin",
                                      "  Exit;", "", "end;", ""}));
}

}  // namespace
}  // namespace quillon
