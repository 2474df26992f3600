#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Orv.Pascal.Model.h"
#include "reader/body_conversion.h"
#include "tests/model/model_test_util.h"
#include "tests/switch_scope.h"

namespace quillon {
namespace {

// A small unit: class B, and class A that holds a B by value in `m`.
class BodyConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    gClassDefMap.Clear();
    unit.getClassByName("B", ckClass);
    a = unit.getClassByName("A", ckClass);
    publicZone = a->createVisibilityZone(Public);
    addField(a, a->createVisibilityZone(Private), "m", "B");
  }
  void TearDown() override { gClassDefMap.Clear(); }

  // A routine of `cls` with a body of the given C statements.
  TRoutine* addRoutine(TClassDef* cls, const std::string& name, TRoutineType type,
                       std::initializer_list<ParamRow> params, std::vector<std::string> body = {}) {
    auto routine =
        TRoutine::Create(cls, name, type, "", "", makeParams(params), nullptr, nullptr, 0);
    routine->FImplC = name + "() { }";
    routine->FcodeLines = std::move(body);
    return cls->AddRoutine(std::move(routine), publicZone);
  }

  void convertAll() {
    checkStackTypeFields(unit, onProgress);
    convertMethods(unit, onProgress);
  }

  static std::vector<std::string> bodyOf(const TRoutine* routine) {
    return routine && routine->FimplCode ? routine->FimplCode->lines()
                                         : std::vector<std::string>{"(no body)"};
  }

  TPascalUnit unit;
  TClassDef* a = nullptr;
  TVisibilityZone* publicZone = nullptr;
  std::vector<std::string> messages;
  TOnProgress onProgress = [this](const std::string& msg, bool, double) {
    messages.push_back(msg);
  };
};

// An empty constructor creates the field, and the destructor the class is
// given frees it: its empty body is converted too.
TEST_F(BodyConversion, ByValueFieldIsCreatedAndFreed) {
  TRoutine* constructor = addRoutine(a, "Create", TRoutineType::constructor, {});
  convertAll();
  EXPECT_EQ(bodyOf(constructor),
            (std::vector<std::string>{"    inherited Create;\r\n", "\r\n    m := B.Create();"}));
  TRoutine* destructor = a->getMethodByName("Destroy");
  ASSERT_NE(destructor, nullptr);
  EXPECT_TRUE(destructor->isDestructor());
  EXPECT_TRUE(destructor->Override);
  EXPECT_EQ(destructor->visibilityZone, publicZone);
  EXPECT_EQ(bodyOf(destructor), (std::vector<std::string>{"\r\n    TObjFactory.freeObj<B >(m);\r\n",
                                                          "    inherited;\r\n"}));
  EXPECT_EQ(messages.front(), "check stack type fields:A.Create");
  EXPECT_NE(std::find(messages.begin(), messages.end(), "convert... method:A.Destroy"),
            messages.end());
}

TEST_F(BodyConversion, ClassWithoutAConstructorGetsBoth) {
  TSwitchScope autoFree(gAutoFree, true);
  convertAll();
  // The object created is held by the field's auto-free holder too.
  EXPECT_EQ(
      bodyOf(a->getMethodByName("Create")),
      (std::vector<std::string>{"    inherited Create;\r\n",
                                "\r\n    m_autofree := B.Create();\r\n    m := B(m_autofree);"}));
  EXPECT_EQ(bodyOf(a->getMethodByName("Destroy")),
            (std::vector<std::string>{"    m_autofree :=nil;\r\n", "    inherited;\r\n"}));
}

// A field some method assigns is the code's own business.
TEST_F(BodyConversion, AssignedFieldIsLeftToTheCode) {
  TRoutine* reset = addRoutine(a, "reset", TRoutineType::procedure, {}, {"\r\n    m = other;"});
  convertAll();
  EXPECT_TRUE(a->FAssignedStackTypeFields.ContainsKey("M"));
  EXPECT_EQ(a->getMethodByName("Create"), nullptr);
  EXPECT_EQ(a->getMethodByName("Destroy"), nullptr);
  EXPECT_EQ(bodyOf(reset), (std::vector<std::string>{"\r\n    m := other;"}));
}

// Pointers and enumerations are no objects held by value.
TEST_F(BodyConversion, PointerAndEnumerationFieldsNeedNoConstructor) {
  TClassDef* list = unit.getClassByName("TList2", ckClass);
  TVisibilityZone* zone = list->createVisibilityZone(Public);
  addField(list, zone, "head", "B*");
  unit.FEnums->add(unit.createChild<TEnumDef>("TColor"));
  addField(list, zone, "color", "TColor");
  checkStackTypeFields(unit, onProgress);
  EXPECT_TRUE(list->getMethods().empty());
}

TEST_F(BodyConversion, InitialiserList) {
  TClassDef* base = unit.getClassByName("TBase", ckClass);
  a->FParentTypes = {"TBase"};
  (void)base;
  addField(a, publicZone, "t", "TThing");
  TRoutine* constructor = addRoutine(a, "Create", TRoutineType::constructor, {{"x", "Int32"}});
  constructor->supperConstructor = ":  TBase(1,   2), t(x)";
  TRoutine* other =
      addRoutine(a, "Create", TRoutineType::constructor, {{"x", "Int32"}, {"y", "Int32"}});
  other->supperConstructor = ": t(x)";
  convertAll();
  EXPECT_EQ(bodyOf(constructor),
            (std::vector<std::string>{
                "    //TODO check supperConstructor : TBase(1, 2), t(x)\r\n\r\n",
                "    inherited Create(1, 2);\r\n",
                "\r\n    m := B.Create();",
                "    t := TObjFactory.createObj<TThing >([]);\r\n",
            }));
  EXPECT_EQ(bodyOf(other), (std::vector<std::string>{
                               "    //TODO check supperConstructor : t(x)\r\n\r\n",
                               "    t := TObjFactory.createObj<TThing >([x]);\r\n",
                               "\r\n    m := B.Create();",
                           }));
}

TEST_F(BodyConversion, PointerParametersGetTheirDirection) {
  TRoutine* f = addRoutine(a, "f", TRoutineType::procedure, {{"out", "TNode*"}, {"p", "TNode*"}},
                           {"\r\n    out = p;"});
  convertAll();
  const std::vector<TVariable*> params = f->FParameters->getElements();
  EXPECT_EQ(params[0]->FDir, TDir::inout);
  EXPECT_EQ(params[1]->FDir, TDir::in);
}

// A method equal to one of an ancestor overrides it and takes the
// directions of its parameters; the ancestor's becomes virtual.
TEST_F(BodyConversion, OverridingMethod) {
  TClassDef* derived = unit.getClassByName("D", ckClass);
  derived->FParentTypes = {"A"};
  TRoutine* baseDraw = addRoutine(a, "draw", TRoutineType::procedure, {{"n", "Int32"}});
  baseDraw->FParameters->getElements()[0]->FDir = TDir::inout;
  TRoutine* draw = addRoutine(derived, "draw", TRoutineType::procedure, {{"n", "Int32"}});
  draw->FParameters->getElements()[0]->FValue = "0";
  convertAll();
  EXPECT_TRUE(draw->Override);
  EXPECT_TRUE(baseDraw->Virtual);
  EXPECT_EQ(draw->FParameters->getElements()[0]->FDir, TDir::inout);
  EXPECT_EQ(draw->FParameters->getElements()[0]->FValue, "");
}

// A class named as its own parent cannot make the ancestor walk loop.
TEST_F(BodyConversion, ClassThatIsItsOwnParent) {
  a->FParentTypes = {"A"};
  TRoutine* f = addRoutine(a, "f", TRoutineType::procedure, {}, {"\r\n    A::f(1);"});
  convertAll();
  EXPECT_EQ(bodyOf(f), (std::vector<std::string>{"\r\n    inherited f(1);"}));
}

TEST_F(BodyConversion, QueryInterfaceAsksTheInheritedOneFirst) {
  TRoutine* query = addRoutine(a, "QueryInterface", TRoutineType::function,
                               {{"riid", "TGUID"}, {"ppv", "Pointer"}});
  addRoutine(a, "Create", TRoutineType::constructor, {});
  convertAll();
  EXPECT_TRUE(query->Virtual);
  ASSERT_FALSE(bodyOf(query).empty());
  EXPECT_EQ(bodyOf(query)[0], "    result := inherited QueryInterface(riid, ppv);\r\n");
}

// The class of the first test as it prints: the constructor creates the
// field, the destructor it was given frees it, a method's statements are
// Pascal.
TEST_F(BodyConversion, PrintedImplementation) {
  const bool printC = gPrintCCode;
  gPrintCCode = false;
  addRoutine(a, "Create", TRoutineType::constructor, {{"n", "Int32"}});
  TRoutine* sum = addRoutine(a, "sum", TRoutineType::function, {{"count", "Int32"}},
                             {"\r\n  Int32 total = 0;", "\r\n  for (Int32 i = 0; i < count; i++) {",
                              "\r\n    total += i * 2;", "\r\n  }", "\r\n  return total;"});
  sum->ReturnType = "Int32";
  convertAll();
  TIndentStringBuilder sl(0);
  a->ToPascalImplementation(sl);
  gPrintCCode = printC;
  EXPECT_EQ(sl.ToString(), crlfLines({
                               "{ A }",
                               "",
                               "constructor A.Create(  n : Int32);",
                               "begin",
                               "    inherited Create;",
                               "",
                               "",
                               "    m := B.Create();",
                               "",
                               "end;",
                               "",
                               "function A.sum(  count : Int32):Int32;",
                               "begin",
                               "",
                               "  var total : Int32 :=0;",
                               "",
                               "  for var i: Int32 := 0 to Int32(count) -1 do  begin ",
                               "",
                               "    total  :=  total + (i * 2);",
                               "",
                               "  end; ",
                               "",
                               "  Result := total;",
                               "",
                               "end;",
                               "",
                               "destructor A.Destroy;",
                               "begin",
                               "",
                               "    TObjFactory.freeObj<B >(m);",
                               "",
                               "    inherited;",
                               "",
                               "",
                               "end;",
                               "",
                           }));
}

// The routines of a class share the class's field types, but the names one
// routine declares never reach the next.
TEST_F(BodyConversion, LocalsStayInTheirRoutine) {
  TRoutine* first = addRoutine(a, "first", TRoutineType::procedure, {{"c", "Char"}},
                               {"\r\n    Char m;", "\r\n    c = 65;"});
  TRoutine* second = addRoutine(a, "second", TRoutineType::procedure, {},
                                {"\r\n    c = 65;", "\r\n    delete m;"});
  convertAll();
  EXPECT_EQ(bodyOf(first),
            (std::vector<std::string>{"\r\n    var m : Char;", "\r\n    c := #65;"}));
  EXPECT_EQ(bodyOf(second),
            (std::vector<std::string>{"\r\n    c := 65;", "\r\n    TObjFactory.FreeObj<B >(m);"}));
}

TEST_F(BodyConversion, RoutineWithoutBodyIsNotConverted) {
  auto declared = TRoutine::Create(a, "g", TRoutineType::procedure, "", "", makeParams({}), nullptr,
                                   nullptr, 0);
  TRoutine* g = a->AddRoutine(std::move(declared), publicZone);
  addRoutine(a, "Create", TRoutineType::constructor, {});
  convertAll();
  EXPECT_EQ(g->FimplCode, nullptr);
}

}  // namespace
}  // namespace quillon
