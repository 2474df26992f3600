/*
 * Tests how the reader finds types in C headers. It covers structs and their aliases, packed and
 * nested records, enumerations with computed values, function-pointer types and typedef aliases.
 * One test compares a whole converted header with the Pascal text; the others call run() and
 * inspect the unit's classes, enums, function-type list and fields, or call parserTypedefAlias and
 * genAndReplaceFunVarible directly. elementNames and enumItems turn the results into strings, so
 * each check is a single vector comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/type_finders.h"
#include "tests/reader/reader_test_util.h"

namespace quillon {
namespace {

std::vector<std::string> elementNames(const std::vector<TVariable*>& vars) {
  std::vector<std::string> names;
  for (const TVariable* v : vars)
    names.push_back(v->GetName());
  return names;
}

// "name=value" of every item, with the comment when there is one.
std::vector<std::string> enumItems(const TEnumDef* def) {
  std::vector<std::string> items;
  for (const TEnumItem& item : def->Items)
    items.push_back(item.Name + "=" + std::to_string(item.Value) +
                    (item.Comment.empty() ? "" : " /*" + item.Comment + "*/"));
  return items;
}

TEST_F(ReaderTest, TypesOfAHeader) {
  const std::string pascal = convert(crlf({
      "typedef struct tagPOINT { int x; int y; } POINT, *PPOINT;",
      "struct PACKED Hdr { unsigned short len; char tag[4]; };",
      "typedef struct { float w, h; } Size;",
      "struct Point { int x; } origin;",
      "enum Color { Red, Green = 5, Blue };",
      "typedef enum { A, B /* second, last */ } Kind;",
      "typedef unsigned int word_t;",
      "typedef char *PSTR;",
      "typedef struct Node Node;",
      "typedef int (*Handler)(int code);",
      "void (*onDone)(int);",
      "void (*onFail)(int);",
  }));
  // Enumerations come first, then plain aliases and function types, then records, then vars. Blue
  // follows Green = 5 as 6, and the comment in Kind lands on A with its comma turned into a
  // period. unsigned int, unsigned short and float map to UInt32, UInt16 and Float32. onDone gets
  // the type TOnDone, which onFail shares. tagPOINT keeps POINT and PPOINT as aliases, while the
  // other records get a P-prefixed pointer type. typedef struct Node Node produces nothing.
  EXPECT_EQ(pascal, crlf({
                        "unit tagPOINT;",
                        "",
                        "interface",
                        "",
                        "",
                        "type",
                        "",
                        "    Color = (",
                        "    Red   = 0,",
                        "    Green = 5,",
                        "    Blue  = 6);",
                        "",
                        "",
                        "    Kind = (",
                        "    A = 0 {  second. last  },",
                        "    B = 1);",
                        "",
                        "",
                        "  word_t = UInt32;",
                        "  PSTR = ^char;",
                        "  TOnDone  = procedure(",
                        "  param1 : Int32  );",
                        "  Handler  = function(",
                        "  code : Int32  ):Int32;",
                        "",
                        "      tagPOINT = record",
                        "",
                        "",
                        "",
                        "         ",
                        "          x, ",
                        "          y : Int32;",
                        "      end;",
                        "    POINT = tagPOINT;",
                        "    PPOINT = ^POINT;",
                        "",
                        "      Hdr = packed record",
                        "",
                        "",
                        "",
                        "         ",
                        "          len : UInt16; ",
                        "          tag : array[0..4 -1] of char;",
                        "      end;",
                        "    PHdr = ^Hdr;",
                        "",
                        "      Size = record",
                        "",
                        "",
                        "",
                        "         ",
                        "          w, ",
                        "          h : Float32;",
                        "      end;",
                        "    PSize = ^Size;",
                        "",
                        "      Point = record",
                        "",
                        "",
                        "",
                        "         ",
                        "          x : Int32;",
                        "      end;",
                        "    PPoint = ^Point;",
                        "",
                        "var",
                        "  origin : Point; ",
                        "  onDone, ",
                        "  onFail : TOnDone;",
                        "implementation",
                        "",
                        "",
                        "end.",
                    }));
}

TEST_F(ReaderTest, StructsOfRealHeaders) {
  TFileContext& context = addUnit(crlf({
      // the alias is the first declarator, and only this struct's
      "typedef struct tagA { int a; } A, *PA; typedef struct tagB { HWND hwnd; } B;",
      // a struct head inside a comment is none
      "//     struct ProvideFoo {",
      "int real;",
      // a macro call before a type does not swallow it
      "DECLARE_X(Foo)",
      "typedef struct tagS { int s; } S;",
      // a nested struct and a struct without a closing brace
      "struct Outer { struct Inner { int i; } inner; int o; };",
      "struct Open { int never;",
  }));
  run();
  TPascalUnit& unit = *context.unitPas;
  // ProvideFoo, which is inside a comment, Inner, which is nested, and Open, which is unclosed,
  // are not top-level records.
  EXPECT_EQ(unit.getClassNames(), "tagA;tagB;tagS;Outer");
  // The nested struct is a record of the outer one, and its variable a field.
  TClassDef* outer = unit.getClassByName("Outer", ckRecord);
  ASSERT_EQ(outer->getClasses().size(), 1u);
  EXPECT_EQ(outer->getClasses()[0]->GetName(), "Inner");
  EXPECT_EQ(elementNames(outer->FFieldList->getElements()),
            (std::vector<std::string>{"inner", "o"}));
  // Each alias is the first declarator after its own struct: A, not PA, and B for tagB on the same
  // line.
  EXPECT_EQ(unit.getClassByName("tagA", ckRecord)->FAliasName, "A");
  EXPECT_EQ(unit.getClassByName("tagB", ckRecord)->FAliasName, "B");
  EXPECT_EQ(elementNames(unit.FFieldList->getElements()), (std::vector<std::string>{"real"}));
  // Open stays unread. tagS, which follows the DECLARE_X call, was read, so it is absent from the
  // unread text.
  EXPECT_NE(context.unPaseredTexts[0].find("struct Open {"), std::string::npos);
  EXPECT_EQ(context.unPaseredTexts[0].find("tagS"), std::string::npos);
}

TEST_F(ReaderTest, EnumerationValuesCommentsAndBranches) {
  TFileContext& context = addUnit(crlf({
      "enum E { X = FOO, Y, Z = -2, W };",
      "enum Flags { F1 = 0x10, F2, };",
      "enum Branch { P = 8",
      "#if WIDE",
      "  , Q = 16",
      "#endif",
      "};",
      "enum Lines {",
      "  L1, // first",
      "  L2",
      "};",
      "enum { ANON1 = 1 };",
      "enum { ANON2 = 2 };",
  }));
  run();
  const std::vector<TEnumDef*> enums = context.unitPas->getEnums();
  ASSERT_EQ(enums.size(), 5u);
  // FOO is not a number, so X counts as 0. Y follows as 1, Z is set to -2, and W continues from Z
  // as -1.
  EXPECT_EQ(enumItems(enums[0]), (std::vector<std::string>{"X=0", "Y=1", "Z=-2", "W=-1"}));
  // 0x10 is read as 16, F2 follows as 17, and the trailing comma adds no item.
  EXPECT_EQ(enumItems(enums[1]), (std::vector<std::string>{"F1=16", "F2=17"}));
  // Q, inside the #if branch, is kept with its value 16.
  EXPECT_EQ(enumItems(enums[2]), (std::vector<std::string>{"P=8", "Q=16"}));
  // The // comment after L1 is not stored as the comment of L1.
  EXPECT_EQ(enumItems(enums[3]), (std::vector<std::string>{"L1=0", "L2=1"}));
  // Anonymous enumerations share one entry.
  EXPECT_EQ(enumItems(enums[4]), (std::vector<std::string>{"ANON1=1", "ANON2=2"}));
  // Both anonymous enumerations go into this one entry, which has an empty name.
  EXPECT_EQ(enums[4]->GetName(), "");
}

TEST_F(ReaderTest, FunctionPointerTypes) {
  TFileContext& context = addUnit(crlf({
      "typedef LRESULT (CALLBACK *WNDPROC)(HWND h, UINT m);",
      "typedef void *(*alloc_fn)(size_t n);",
      "typedef void (*done_fn)(void);",
      "LUA_API int (lua_gettop) (lua_State *L);",
      "static void (*h)(int);",
      "int apply(int (*cb)(int), int v);",
  }));
  run();
  const TPascalUnit& unit = *context.unitPas;
  // TH and TCb, named after a variable and a parameter as T plus the capitalized name, come before
  // the three typedefs. The parenthesized lua_gettop declaration gives no function type.
  EXPECT_EQ(elementNames(unit.FFunDefList->getElements()),
            (std::vector<std::string>{"TH", "TCb", "WNDPROC", "alloc_fn", "done_fn"}));
  auto* alloc = dynamic_cast<TFunctionDef*>(unit.FFunDefList->getElements()[3]);
  ASSERT_NE(alloc, nullptr);
  // The void * return type becomes Pointer.
  EXPECT_EQ(alloc->FType, "Pointer");
  EXPECT_EQ(alloc->Parameters->getEleCount(), 1);
  // done_fn, declared with (void), has no parameters.
  EXPECT_EQ(
      dynamic_cast<TFunctionDef*>(unit.FFunDefList->getElements()[4])->Parameters->getEleCount(),
      0);
  // The declaration with its name in parentheses stays in noMicros, with int mapped to Int32.
  EXPECT_NE(context.noMicros[0].find("LUA_API Int32 (lua_gettop) (lua_State *L);"),
            std::string::npos);
  // h, a static function-pointer variable, becomes the only field.
  EXPECT_EQ(elementNames(unit.FFieldList->getElements()), (std::vector<std::string>{"h"}));
  // A call through a pointer is no declaration.
  std::string body = "return ( *fp)(x); return l_mathop(fabs)(x);";
  TPascalUnit scratch;
  // Both calls through a pointer leave body unchanged.
  EXPECT_EQ(genAndReplaceFunVarible(scratch, body), body);
}

TEST_F(ReaderTest, TypeAliases) {
  struct AliasCase {
    const char* statement;
    const char* name;  // empty: none
    const char* type;
    bool blanked;
  };
  // Pointers map to ^char, ^tagS or Pointer, while unsigned long is kept as written. typedef
  // struct S S returns no alias and blanks the statement. A function-pointer typedef and a plain
  // variable return none and are left as they are.
  const AliasCase cases[] = {
      {"typedef unsigned long DWORD_T;", "DWORD_T", "unsigned long", false},
      {"typedef const char *LPCSTR;", "LPCSTR", "^char", false},
      {"typedef void *HANDLE;", "HANDLE", "Pointer", false},
      {"typedef struct tagS *PS;", "PS", "^tagS", false},
      {"typedef struct S S;", "", "", true},
      {"typedef int (*F)(int);", "", "", false},
      {"int x;", "", "", false},
  };
  for (const AliasCase& c : cases) {
    SCOPED_TRACE(c.statement);
    TTypedefList list("typedefs:", emtpy);
    std::string statement = c.statement;
    // parserTypedefAlias may rewrite statement in place, so it is passed as a copy of the case
    // text.
    TVariable* alias = parserTypedefAlias(statement, &list);
    EXPECT_EQ(alias ? alias->GetName() : "", c.name);
    EXPECT_EQ(alias ? alias->FType : "", c.type);
    // Blanked means the statement was replaced by exactly three spaces.
    EXPECT_EQ(statement == "   ", c.blanked);
  }
}

}  // namespace
}  // namespace quillon
