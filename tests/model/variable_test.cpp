/*
 * Checks how TVariable entries are created, adjusted and printed. Variables are added to
 * parameter, field or global lists through Create or DoCreate. The tests then check printed
 * parameter lists and var/const sections, the direction and type corrections made when a variable
 * is created, and how a second DoCreate with the same name merges into the first. TCType parsing
 * and the type helpers are checked against a global class registry that the ClassRegistry fixture
 * fills and clears for each test. isFuncValue decides whether an initial value counts as a
 * function call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Orv.Pascal.Model.h"
#include "translate/conditions.h"
#include "translate/type_helpers.h"

namespace quillon {
namespace {

// Only name and type must be given; direction, value and the static flag default to a plain,
// valueless instance variable.
struct VarRow {
  const char* name;
  const char* type;
  TDir dir = TDir::none;
  const char* value = "";
  bool isStatic = false;
};

// Each row goes through TVariable::Create with the constant flag false, so these helpers never
// build constants.
void addVariables(TVariableList& list, std::initializer_list<VarRow> rows) {
  for (const VarRow& row : rows)
    TVariable::Create(&list, row.name, false, row.type, row.dir, row.isStatic, row.value);
}

// Frames the list in parentheses and prints it with the second argument false; the leading blanks
// in the expected strings come from ToPascal.
std::string printParams(std::initializer_list<VarRow> rows) {
  TParamList params("params");
  addVariables(params, rows);
  TIndentStringBuilder sl(0);
  sl.Append("(");
  params.ToPascal(sl, false);
  sl.appendText(")");
  return sl.ToString();
}

// Parameters of equal type and direction with no value share one "a, b : T" group; a value, or a
// change of type or direction, starts a new entry.
TEST(PrintVariables, ParameterLists) {
  const struct {
    std::initializer_list<VarRow> params;
    const char* expected;
  } cases[] = {
      {{{"a", "Integer"}, {"b", "Integer"}}, "(  a, b : Integer)"},
      {{{"a", "Integer"}, {"s", "string", TDir::const_}}, "(  a : Integer; const s : string)"},
      {{{"a", "Integer"}, {"b", "Double"}}, "(  a : Integer;  b : Double)"},
      {{{"a", "Integer"}, {"n", "Integer", TDir::inout}},
       "(  a : Integer; (*_var_*)var n : Integer)"},
      {{{"x", "Integer", TDir::none, "0"}}, "(  x : Integer = 0)"},
      // A value or a change of type or direction ends a group.
      {{{"a", "Integer"}, {"b", "Integer", TDir::none, "1"}, {"c", "Integer"}, {"d", "Integer"}},
       "(  a : Integer; b : Integer = 1; c, d : Integer)"},
      {{{"a", "Integer"}, {"b", "Integer", TDir::const_}, {"c", "Integer", TDir::const_}},
       "(  a : Integer; const b, c : Integer)"},
      // The last entry without type or value is not followed by ", ".
      {{{"a", "Integer"}, {"rest", ""}}, "(  a : Integer;  rest: Variant)"},
      {{{"a", ""}, {"b", ""}}, "( a, b: Variant)"},
      {{{"p", "void**"}}, "( (*_out_*)out p: Pointer)"},
      {{{"p", "Integer*"}}, "( (*_out_*)out p : Integer)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(printParams(c.params), c.expected);
}

TEST(PrintVariables, GlobalVariablesAndConstants) {
  TClassDef unit(ckUnit, "");
  TVariableList& globals = *unit.FFieldList;
  addVariables(globals, {{"gA", "Integer"},
                         {"gB", "Integer", TDir::none, "5"},
                         {"gC", "TFoo", TDir::none, "CreateFoo(1)"}});
  TIndentStringBuilder sl(0);
  // printVariables returns true when it printed something; gC's function-call value is left out of
  // the declaration.
  EXPECT_TRUE(printVariables(sl, globals.getElements(), nullptr, true, false, true, true, vtVar));
  EXPECT_EQ(sl.ToString(), "\r\nvar\r\n  gA : Integer; \r\n  gB : Integer = 5; \r\n  gC : TFoo;");

  TIndentStringBuilder none(0);
  // An empty list prints nothing and returns false.
  EXPECT_FALSE(printVariables(none, {}, nullptr, true, false, true, true, vtVar));
  EXPECT_EQ(none.ToString(), "");
}

TEST(PrintVariables, StaticFieldsPrintAsClassVariables) {
  TClassDef record(ckClass, "TFoo");
  addVariables(*record.FFieldList,
               {{"x", "Integer"}, {"y", "Integer"}, {"n", "Integer", TDir::none, "", true}});
  TIndentStringBuilder sl(0);
  // The static field goes under "class var" after the grouped instance fields x and y; the
  // argument name emtpy is used as written.
  printZoneVariables(sl, record.FFieldList->getElements(), emtpy);
  EXPECT_EQ(sl.ToString(), "\r\n \r\n  x, \r\n  y : Integer; \r\n  class var\r\n  n : Integer;");

  // The unit's static globals are plain variables.
  TClassDef unit(ckUnit, "");
  addVariables(*unit.FFieldList, {{"n", "Integer", TDir::none, "", true}});
  TIndentStringBuilder global(0);
  printZoneVariables(global, unit.FFieldList->getElements(), emtpy);
  // In a unit the same static flag gives an ordinary variable with no "class var" line.
  EXPECT_EQ(global.ToString(), "\r\n \r\n  n : Integer;");
}

TEST(PrintVariables, DirectivesGoInFrontOfTheirVariable) {
  TClassDef unit(ckUnit, "");
  addVariables(*unit.FFieldList, {{"gA", "Integer"}, {"gB", "Double"}});
  TCompilerDirective* directive = unit.createChild<TCompilerDirective>("{$IFDEF WIN32}");
  TCompilerDirectiveMap directives;
  // The directive is stored under "GB" but still matches gB, so the map key ignores case; it is
  // printed after gA's line and before gB.
  directives.AddOrSetValue("GB", {directive});
  TIndentStringBuilder sl(0);
  printVariables(sl, unit.FFieldList->getElements(), &directives, true, false, true, true, vtVar);
  EXPECT_EQ(sl.ToString(), "\r\nvar\r\n  gA : Integer;   {$IFDEF WIN32}\r\n\r\n  gB : Double;");
}

TEST(CType, TakesPointerMarksOff) {
  const struct {
    const char* type;
    const char* typeName;
    bool isVariant, isBeforePointer, isVoid, isDoubPointer, isDoubVoid;
  } rows[] = {
      {"", "", true, false, false, false, false},
      {"Integer*", "Integer", false, true, false, false, false},
      {"void*", "Pointer", false, true, true, false, false},
      {"VOID&", "Pointer", false, true, true, false, false},
      {"char**", "char", false, false, false, true, false},
      {"void**", "", false, false, false, true, true},
      {"void *", "void ", false, true, false, false, false},
      {"  TFoo  ", "  TFoo  ", false, false, false, false, false},
  };
  // Every row passes "Single*&" as the second argument, so singleType is "Single" and FLag holds
  // three entries in each case.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    std::string whole = row.type;
    // Create rewrites the string it is given: "whole" must equal typeName afterwards, with the
    // pointer marks removed.
    TCType t = TCType::Create(whole, "Single*&");
    EXPECT_EQ(whole, row.typeName);
    EXPECT_EQ(t.typeName, row.typeName);
    EXPECT_EQ(t.isVariant, row.isVariant);
    EXPECT_EQ(t.isBeforePointer, row.isBeforePointer);
    EXPECT_EQ(t.isVoid, row.isVoid);
    EXPECT_EQ(t.isDoubPointer, row.isDoubPointer);
    EXPECT_EQ(t.isDoubVoid, row.isDoubVoid);
    EXPECT_EQ(t.singleType, "Single");
    EXPECT_EQ(t.FLag.size(), 3u);
  }
}

TEST(CType, TestsByName) {
  auto parse = [](std::string type) { return TCType::Create(type, ""); };
  EXPECT_TRUE(parse("PChar").isOrgPointer());
  EXPECT_TRUE(parse("LPSTR").isOrgPointer());
  EXPECT_TRUE(parse("TArray<Integer>").isArray());
  EXPECT_TRUE(parse("array[0..2] of Byte").isArray());
  EXPECT_TRUE(parse("WINBOOL").isBoolean());
  EXPECT_TRUE(parse("AnsiChar").isChar());
  EXPECT_TRUE(parse("IUnknown").isInterface());
  EXPECT_TRUE(parse("String").isString());
  // Only the exact name "String" passes isString here; "AnsiString" does not.
  EXPECT_FALSE(parse("AnsiString").isString());
  EXPECT_TRUE(parse("Char*").isNowPointer());
}

// Each row shows how Create corrects the requested direction: a pointer to a base type becomes
// out, a value cancels out, and pointer-named types lose in and inout.
TEST(Variable, DirectionFollowsTypeAndValue) {
  const struct {
    const char* type;
    TDir dir;
    const char* value;
    TDir expected;
  } rows[] = {
      {"Integer*", TDir::none, "", TDir::out},    // pointer to a base type
      {"TFoo*", TDir::none, "", TDir::none},      // pointer to an object
      {"PInteger*", TDir::none, "", TDir::none},  // pointer-named type
      {"char**", TDir::none, "", TDir::out},      // pointer to pointer
      {"Integer", TDir::out, "5", TDir::none},    // a value is no out parameter
      {"PFoo", TDir::inout, "", TDir::none},      // pointer by name only
      {"Integer", TDir::inout, "", TDir::inout}, {"PChar", TDir::in, "", TDir::none},
      {"Integer", TDir::in, "", TDir::in},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    TParamList params("params");
    TVariable* v = TVariable::Create(&params, "v", false, row.type, row.dir, false, row.value);
    EXPECT_EQ(v->FDir, row.expected);
    // The parsed type keeps a pointer back to the variable that owns it.
    EXPECT_EQ(v->FCtype.variable, v);
  }
}

// The constant N, whose type "integer" is lower case, prints untyped as "N = 5", while "Integer"
// keeps its type; a constant with no value is stored as a non-constant.
TEST(Variable, ConstantsOfPlainNumberTypesPrintUntyped) {
  TClassDef unit(ckUnit, "");
  TVariable::DoCreate(unit.FFieldList, "", "N", true, "integer", TDir::in, false, "5");
  TVariable::DoCreate(unit.FFieldList, "", "M", true, "Integer", TDir::in, false, "6");
  TVariable::DoCreate(unit.FFieldList, "", "K", true, "Integer", TDir::in, false, "");
  auto vars = unit.FFieldList->getElements();
  EXPECT_EQ(vars[0]->FType, "");
  EXPECT_EQ(vars[1]->FType, "Integer");
  EXPECT_TRUE(vars[1]->FIsConst);
  EXPECT_FALSE(vars[2]->FIsConst);  // a constant without a value
  TIndentStringBuilder sl(0);
  printVariables(sl, {vars[0], vars[1]}, nullptr, true, false, true, true, vtConst);
  EXPECT_EQ(sl.ToString(), "\r\nconst\r\n  N = 5; \r\n  M : Integer = 6;");
}

// A value that calls a function makes the entry a non-constant with FHasFunValue set, and the
// value is trimmed of blanks.
TEST(Variable, AFunctionValueIsNoConstant) {
  TClassDef unit(ckUnit, "");
  TVariable* v =
      TVariable::DoCreate(unit.FFieldList, "", "gC", true, "TFoo", TDir::none, false, " NewFoo() ");
  EXPECT_TRUE(v->FHasFunValue);
  EXPECT_FALSE(v->FIsConst);
  EXPECT_EQ(v->FValue, "NewFoo()");
  EXPECT_EQ(v->ToPascal(), "gC:TFoo = NewFoo()");
}

TEST(Variable, DoCreateUpdatesTheEntryOfTheSameName) {
  TClassDef unit(ckUnit, "");
  TFieldsList* fields = unit.FFieldList;
  // A type of "return", or a name that is only blanks, creates nothing and returns nullptr.
  EXPECT_EQ(TVariable::DoCreate(fields, "", "x", false, "return", TDir::none, false, ""), nullptr);
  EXPECT_EQ(TVariable::DoCreate(fields, "", "  ", false, "Integer", TDir::none, false, ""),
            nullptr);

  TVariable* first =
      TVariable::DoCreate(fields, "int x;", " x ", false, "Integer", TDir::none, true, "");
  first->FComment = "counter";
  // The name "x" matches the trimmed " x ", so the same entry comes back: type and value are
  // replaced, static stays true, the comment and declaration text are kept, and the implementation
  // text is taken from the second call.
  TVariable* again =
      TVariable::DoCreate(fields, "x = 1;", "x", false, "Double", TDir::out, false, "1");
  EXPECT_EQ(again, first);
  EXPECT_EQ(fields->getEleCount(), 1);
  EXPECT_EQ(first->FType, "Double");
  EXPECT_EQ(first->FValue, "1");
  EXPECT_TRUE(first->FIsStatic);
  EXPECT_EQ(first->FComment, "counter");
  EXPECT_EQ(first->FDeclC, "int x;");
  EXPECT_EQ(first->FImplC, "x = 1;");
}

// Registers classes in the run's registry for one test and empties it after.
class ClassRegistry : public ::testing::Test {
 protected:
  // Adds the class to the unit and to the global gClassDefMap under the same name, so the type
  // helpers can find it.
  TClassDef* addClass(const std::string& name, TClassKind kind) {
    TClassDef* cls = unit.FClasses->createChild<TClassDef>(kind, name);
    unit.FClasses->add(cls);
    cls->FRegisteredAs = name;
    gClassDefMap.Add(name, cls);
    return cls;
  }
  // Clears the global registry and gAutoFree, so no class or setting carries over into the next
  // test.
  void TearDown() override {
    gClassDefMap.Clear();
    gAutoFree = false;
  }
  TClassDef unit{ckUnit, ""};
};

// Defining TFoo.count outside the class links that entry to TFoo and gives the in-class field the
// outside type Int64.
TEST_F(ClassRegistry, AStaticMemberDefinedOutsideGivesItsTypeToTheField) {
  TClassDef* foo = addClass("TFoo", ckClass);
  TVariable* field =
      TVariable::Create(foo->FFieldList, "count", false, "Integer", TDir::none, true, "");
  TVariable* outside = TVariable::DoCreate(unit.FFieldList, "", "TFoo.count", false, "Int64",
                                           TDir::none, false, "0");
  EXPECT_EQ(outside->FparentClass, "TFoo");
  EXPECT_EQ(field->FType, "Int64");
}

TEST_F(ClassRegistry, TypeHelpers) {
  TClassDef* list = addClass("TList", ckClass);
  TClassDef* point = addClass("TPoint", ckRecord);
  TClassDef* found = nullptr;
  // findClassDef drops the generic arguments, so "TList<Integer>" finds TList.
  EXPECT_TRUE(findClassDef("TList<Integer>", found));
  EXPECT_EQ(found, list);
  EXPECT_FALSE(findClassDef("TOther", found));
  EXPECT_TRUE(isClassName("TList"));
  // Only class kinds count for isClassName; a record does not.
  EXPECT_FALSE(isClassName("TPoint"));
  EXPECT_FALSE(isAutoFreeClass("TList"));
  gAutoFree = true;
  // isAutoFreeClass holds only while gAutoFree is set, and only for classes, never for records.
  EXPECT_TRUE(isAutoFreeClass("TList<T>"));
  EXPECT_FALSE(isAutoFreeClass("TPoint"));

  addVariables(*point->FFieldList, {{"x", "Integer"}, {"y", "UInt8"}});
  EXPECT_TRUE(point->FFieldList->isBaseTypes());
  TClassDef* line = addClass("TLine", ckRecord);
  addVariables(*line->FFieldList, {{"a", "TPoint"}, {"n", "Integer"}});
  // A field whose type is a registered record makes isBaseTypes false.
  EXPECT_FALSE(line->FFieldList->isBaseTypes());
}

TEST_F(ClassRegistry, AFreedClassLeavesTheRegistry) {
  auto temporary = std::make_unique<TClassDef>(ckClass, "TGone");
  temporary->FRegisteredAs = "TGone";
  gClassDefMap.Add("TGone", temporary.get());
  // Destroying the registered class removes it from gClassDefMap, so a lookup afterwards finds
  // nothing.
  temporary.reset();
  TClassDef* found = nullptr;
  EXPECT_FALSE(findClassDef("TGone", found));
}

TEST(TypeHelpers, ObjectTypeNames) {
  const struct {
    const char* type;
    bool isObject;
    const char* name;
  } rows[] = {
      {"TFoo", true, "TFoo"},  {"type", true, "&type"},     {"Integer", false, ""},
      {"Byte", false, "Byte"}, {"string", false, "string"}, {"", false, ""},
      {"IFoo", false, ""},     {"PFoo", false, ""},         {"TArray<Byte>", false, ""},
      {"TFoo*", true, "TFoo"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    std::string type = row.type;
    TCType cType = TCType::Create(type, "");
    // name starts with a non-empty value so each row shows it being overwritten; Byte and string
    // return false but still set it, and "type" gets an "&" prefix.
    std::string name = "stale";
    EXPECT_EQ(getObjectTypeName(cType, name), row.isObject);
    EXPECT_EQ(name, row.name);
  }
}

TEST(FuncValue, CallsOutsideLiteralsThatAreNoCasts) {
  const struct {
    const char* text;
    bool calls;
  } rows[] = {
      {"Foo(1)", true},      {"a + Max (b, c)", true},     {"TList<Integer>.Create()", true},
      {"Integer(x)", false}, {"ord(c) + Char(65)", false}, {"ifThen(a, F(1), 2)", false},
      {"'F(x)'", false},     {"/* F(x) */ 5", false},      {"5", false},
      {"Make<T> (1)", true},
  };
  // Casts such as Integer(x), calls inside quotes or comments, and calls only as ifThen arguments
  // do not count; generic calls do.
  for (const auto& row : rows)
    EXPECT_EQ(isFuncValue(row.text), row.calls) << row.text;
}

}  // namespace
}  // namespace quillon
