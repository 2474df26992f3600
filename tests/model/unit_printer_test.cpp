/*
 * Builds Pascal unit models in memory and checks the exact CRLF text that ToPascal and its helper
 * printers produce. Each test fills a TPascalUnit's lists and compares the printed result with
 * lines joined by crlfLines. The unit-level tests cover the section order, the unit name, the
 * program form used when a main routine exists, and the initialization and exports sections. The
 * uses-list, wrapText, enum and array tests call those printers on their own, so a change in one
 * printer can be traced to a single test.
 */
#include <gtest/gtest.h>

#include "tests/model/model_test_util.h"

namespace quillon {
namespace {

// Fills every TEnumItem field from the arguments, so each enum row in the tests fits on one line;
// the comment defaults to empty.
TEnumItem enumItem(int index, int64_t value, const char* name, const char* comment = "") {
  TEnumItem item;
  item.Index = index;
  item.Value = value;
  item.Name = name;
  item.Comment = comment;
  return item;
}

// Puts one of each declaration kind into a single unit, so the expected text pins their relative
// order: uses, type, var, const, arrays, interface routines, implementation, initialization.
TEST(UnitPrinter, UnitWithEveryKindOfDeclaration) {
  TPascalUnit unit;
  unit.FunitName = "calc";
  unit.usesListIntf->AddUnit("SysUtils");
  TEnumDef* op = unit.createChild<TEnumDef>("TOp");
  // The value 256 is printed as "$100", and every value is right-aligned to that widest text, so 0
  // and 1 get leading blanks.
  op->Items = {enumItem(0, 0, "opAdd"), enumItem(1, 1, "opSub"), enumItem(2, 256, "opMask")};
  unit.FEnums->add(op);
  TVariable::DoCreate(unit.FTypedefList, "", "TValue", false, "Double", TDir::none, false, "");
  // Its value calls a function, so the var section declares gLast without a value and the
  // assignment appears in the initialization section.
  TVariable::DoCreate(unit.FFieldList, "", "gLast", false, "TValue", TDir::none, false,
                      "eval(opAdd, 0, 0)");
  TVariable::DoCreate(unit.FFieldList, "", "EPS", true, "double", TDir::in, false, "1e-9");
  TArrayDef1D* primes = unit.createChild<TArrayDef1D>("primes");
  primes->itemType = "Integer";
  // "0x05" is printed as "$05", keeping the leading zero.
  primes->Items = {"2", "3", "0x05", "7"};
  unit.GlobalArrays1D.push_back(primes);
  // The routine's header is printed once in the interface and again, with its body, in the
  // implementation.
  unit.AddRoutine(makeRoutine("eval", "TValue", {{"op", "TOp"}, {"a", "TValue"}, {"b", "TValue"}},
                              {"  Result := a;"}),
                  nullptr);

  EXPECT_EQ(unit.ToPascal(nullptr),
            crlfLines({"unit calc;",
                       "",
                       "interface",
                       "",
                       "uses ",
                       "    SysUtils;",
                       "",
                       "",
                       "type",
                       "",
                       "    TOp = (",
                       "    opAdd  =    0,",
                       "    opSub  =    1,",
                       "    opMask = $100);",
                       "",
                       "",
                       "  TValue = Double;",
                       "",
                       "var",
                       "  gLast : TValue;",
                       "const",
                       "  EPS = 1e-9;    const",
                       "      primes : array[0..3] of Integer = (",
                       "    2, 3, $05, 7 );",
                       "",
                       "",
                       "",
                       "",
                       "      function eval(  op : TOp;  a, b : TValue):TValue;",
                       "implementation",
                       "",
                       "function eval(  op : TOp;  a, b : TValue):TValue;",
                       "begin",
                       "  Result := a;",
                       "",
                       "end;",
                       "",
                       "",
                       "initialization",
                       "    gLast := eval(opAdd, 0, 0);",
                       "",
                       "end."}));
}

// With nothing added, only the frame is printed, and the unit name falls back to "tmp".
TEST(UnitPrinter, EmptyUnitFrame) {
  TPascalUnit unit;
  EXPECT_EQ(unit.ToPascal(nullptr), crlfLines({"unit tmp;", "", "interface", "", "", "",
                                               "implementation", "", "", "end."}));
  EXPECT_EQ(unit.getUnitName(), "tmp");
}

// Each row starts from a fresh unit; the rows expect "TTimer" to give "imer", and "TT" to fall
// back to "tmp" just like a unit with no class.
TEST(UnitPrinter, UnitNameFromTheFirstNamedClass) {
  const struct {
    std::vector<std::string> classes;
    const char* unitName;
  } rows[] = {
      {{}, "tmp"},          {{"TCalc"}, "Calc"}, {{"TTimer", "TOther"}, "imer"},
      {{"Shape"}, "Shape"}, {{"TT"}, "tmp"},
  };
  for (const auto& row : rows) {
    TPascalUnit unit;
    for (const std::string& name : row.classes)
      unit.getClassByName(name, ckClass);
    // getUnitName is read only after ToPascal, so the name checked is the one in effect once the
    // unit has been printed.
    unit.ToPascal(nullptr);
    EXPECT_EQ(unit.getUnitName(), row.unitName);
  }
}

TEST(UnitPrinter, MainMakesAProgram) {
  // All three spellings of main are expected to produce the same program output.
  for (const char* mainName : {"main", "Main", "MAIN"}) {
    TPascalUnit unit;
    unit.FunitName = "hello";
    unit.AddRoutine(makeRoutine(mainName, "", {}, {"  WriteLn('hi');"}), nullptr);
    const std::string text = unit.ToPascal(nullptr);
    // A unit with a main routine prints a "program" header and has no interface or implementation
    // sections; its main block calls Main inside try/except and writes any exception message.
    EXPECT_TRUE(text.starts_with("program hello;\r\n\r\n\r\n")) << text;
    EXPECT_EQ(text.find("interface"), std::string::npos);
    EXPECT_EQ(text.find("implementation"), std::string::npos);
    EXPECT_TRUE(text.ends_with(
        crlfLines({"begin", "  try", "    Main;", "  except", "    on e:Exception do",
                   "      WriteLn(e.Message);", "  end;", "end."})))
        << text;
  }
}

TEST(UnitPrinter, InitializationFinalizationAndExports) {
  TPascalUnit unit;
  unit.FunitName = "u";
  unit.Initialization->add("  Start;");
  unit.Finalization->add("  Stop;");
  auto run = makeRoutine("Run", "", {}, {});
  run->Export = true;
  unit.AddRoutine(std::move(run), nullptr);
  auto stop = makeRoutine("Stop", "", {}, {});
  stop->Export = true;
  unit.AddRoutine(std::move(stop), nullptr);
  // A dotted name that has a value becomes an assignment in the initialization section, and that
  // assignment comes before the Initialization lines.
  TVariable::DoCreate(unit.FFieldList, "", "TFoo.count", false, "Integer", TDir::none, false, "3");
  // A directive added under an empty key is printed just before the exports clause, and exported
  // routines are listed in the order they were added.
  TCompilerDirective* free = unit.createChild<TCompilerDirective>("{$R *.res}");
  unit.addCompilerDirective(free, "");

  const std::string text = unit.ToPascal(nullptr);
  EXPECT_NE(text.find(crlfLines(
                {"", "{$R *.res}", "  exports", "    Run,", "    Stop;", "implementation"})),
            std::string::npos)
      << text;
  EXPECT_TRUE(text.ends_with(crlfLines({"initialization", "    TFoo.count := 3;", "  Start;", "",
                                        "", "finalization", "  Stop;", "", "", "end."})))
      << text;
}

// A dotted name and its last segment count as the same unit, and so do names differing only in
// case; the first form added is kept, and an empty list prints nothing.
TEST(UsesList, DottedNamesAndTheirLastSegment) {
  const struct {
    std::vector<std::string> added;
    const char* printed;
  } rows[] = {
      {{"System.SysUtils", "SysUtils"}, "uses \r\n    System.SysUtils;\r\n\r\n"},
      {{"SysUtils", "System.SysUtils"}, "uses \r\n    SysUtils;\r\n\r\n"},
      {{"Classes", "classes", "Classes"}, "uses \r\n    Classes;\r\n\r\n"},
      {{}, ""},
  };
  for (const auto& row : rows) {
    TPascalUnit unit;
    for (const std::string& name : row.added)
      unit.usesListIntf->AddUnit(name);
    TIndentStringBuilder sl(0);
    unit.usesListIntf->ToPascal(sl, nullptr);
    EXPECT_EQ(sl.ToString(), row.printed);
  }
}

TEST(UsesList, MapsNamesAndWrapsLongClauses) {
  TPascalUnit unit;
  for (const char* name : {"foo", "System.Generics.Collections", "System.Classes",
                           "System.SysUtils", "System.Math", "Winapi.Windows"})
    unit.usesListIntf->AddUnit(name);
  // The lookup ignores case, so "foo" is printed under the mapped name "ufoo".
  TIgnoreCaseLinedMap<std::string> unitNames;
  unitNames.Add("FOO", "ufoo");
  TIndentStringBuilder sl(0);
  unit.usesListIntf->ToPascal(sl, &unitNames);
  // The cut comes after the last "," within 80 columns; the blank behind it
  // starts the next line.
  EXPECT_EQ(sl.ToString(),
            "uses \r\n    ufoo, System.Generics.Collections, System.Classes, System.SysUtils, "
            "System.Math,\r\n     Winapi.Windows;\r\n\r\n");
}

// Each row passes the continuation "\r\n   " and "," as the only break character, so every cut in
// the expected text is followed by three spaces.
TEST(WrapText, CutsAfterTheLastBreakCharacter) {
  const struct {
    const char* text;
    int maxCol;
    const char* wrapped;
  } rows[] = {
      {"aaa,bbb,ccc", 5, "aaa,\r\n   bbb,\r\n   ccc"},
      {"aaaaaaa", 3, "aaaaaaa"},                  // no break character: never cut
      {"'a,b,c,d',e", 4, "'a,b,c,d',\r\n   e"},   // no cut inside quotes
      {"aa,\r\n   bb,cc", 6, "aa,\r\n   bb,cc"},  // an existing break counts
      {",aaaa", 3, ",aaaa"},                      // a break at the line start does not count
      {"aaa,", 3, "aaa,"},                        // nothing follows the cut
      {"äöü,ßé,x", 4, "äöü,\r\n   ßé,x"},         // columns count characters
  };
  for (const auto& row : rows)
    EXPECT_EQ(wrapText(row.text, "\r\n   ", ",", row.maxCol), row.wrapped) << row.text;
}

// In the first rows some values print in decimal and others as "$" hexadecimal; each row is
// checked on its own.
TEST(EnumDef, ValuesAndAlignment) {
  const struct {
    int64_t value;
    const char* text;
  } rows[] = {{0, "0"},       {10, "10"}, {15, "$F"}, {16, "$10"},  {255, "$FF"},
              {1000, "1000"}, {11, "$B"}, {17, "17"}, {100, "100"}, {-1, "-1"}};
  for (const auto& row : rows)
    EXPECT_EQ(formatEnumValue(row.value), row.text) << row.value;

  TEnumDef named("TKind");
  named.Items = {enumItem(0, 0, "end", "last one"), enumItem(1, 16, "ab")};
  // The name "end" is printed as "&end", the comment goes in braces, names are padded to the
  // longest one, and values are right-aligned.
  EXPECT_EQ(named.ToPascal(), "  TKind = (\r\n    &end =   0 { last one },\r\n    ab  = $10);\r\n");
  TEnumDef unnamed("");
  unnamed.Items = {enumItem(0, 1, "A"), enumItem(1, 2, "B")};
  // An enum without a name prints its items as constants, and the last one has no semicolon.
  EXPECT_EQ(unnamed.ToPascal(), "  A = 1;\r\n  B = 2\r\n");
}

TEST(ArrayDef, ItemsInPascalForm) {
  TArrayDef1D one("values");
  one.itemType = "Double";
  one.Items = {".5", "2.", "0x1F", "/* x */ 3"};
  // ".5" becomes "0.5", "2." becomes "2.0", "0x1F" becomes "$1F", a C comment becomes braces, and
  // the upper bound is 3 for the four items.
  EXPECT_EQ(one.ToPascal(),
            "  values : array[0..3] of Double = (\r\n    0.5, 2.0, $1F, { x } 3 );\r\n");

  TArrayDef2D two("grid");
  two.itemType = "Byte";
  two.Items = {{"0x01", "2", "3"}, {".5", "5", "6"}};
  EXPECT_EQ(two.ToPascal(),
            "  grid : array[0..1,0..2] of Byte = (\r\n    ($01, 2, 3),\r\n    (.5, 5, 6));\r\n");
}

}  // namespace
}  // namespace quillon
