#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/declarations.h"

namespace quillon {
namespace {

// "name:Type" plus the flags that are set, one entry per variable made.
std::vector<std::string> summary(const TVariableList& list) {
  std::vector<std::string> result;
  for (const TVariable* v : list.getElements()) {
    std::string s = v->GetName() + ":" + v->FType;
    if (!v->FValue.empty()) s += "=" + v->FValue;
    if (v->FIsConst) s += " const";
    if (v->FIsStatic) s += " static";
    if (v->Fis2dArray)
      s += " 2d";
    else if (v->FisArray)
      s += " array";
    result.push_back(s);
  }
  return result;
}

struct DeclCase {
  const char* statement;
  std::vector<std::string> made;
  bool blanked;  // the statement text is replaced by three blanks
};

TEST(ParserVarDeclaration, ReadsEachFormOfTheCascade) {
  const DeclCase cases[] = {
      {"char name[32] = \"abc\";", {"name:string='abc'"}, true},
      {"int table[4];", {"table:array[0..4 -1] of int array"}, true},
      {"int m[2][3];", {"m:array[0..2 -1] of array[0..3-1] of int 2d"}, true},
      {"extern char buf[];", {"buf:array of char array"}, true},
      {"static const int K = 3;", {"K:int=3 const static"}, true},
      {"const int Foo::bar = 5;", {"Foo.bar:int=5"}, true},
      {"const int z;", {"z:int"}, true},
      {"int x = 5;", {"x:int"}, false},
      {"int x;", {"x:int"}, false},
      {"int **pp;", {"pp:^^int"}, false},
      {"static int count;", {"count:int static"}, true},
      {"unsigned flags : 3;", {"flags:unsigned"}, true},
      {"int a, b[2], c;",
       {"a:Array[0..1] of int", "b:Array[0..1] of int", "c:Array[0..1] of int"},
       true},
      {"extern Int32 shared;", {"shared:Int32"}, true},
      // not declarations
      {"return x;", {}, false},
      {"union U;", {}, false},
      {"struct fwd;", {}, false},
      {"void set(int a, const int n);", {}, false},
      {"void fill(int a[3]);", {}, false},
      {"int f(int code);", {}, false},
      {"const long* limit = 100;", {"limit:long=100 const"}, true},
      // the only match of the last row stands inside a literal
      {"x = \"int q;\";", {}, false},
  };
  for (const DeclCase& c : cases) {
    SCOPED_TRACE(c.statement);
    TFieldsList list("fields:", emtpy);
    std::string text = c.statement;
    TVariable* last = parserVarDeclaration(text, &list);
    EXPECT_EQ(summary(list), c.made);
    EXPECT_EQ(last != nullptr, !c.made.empty());
    EXPECT_EQ(text, c.blanked ? "   " : c.statement);
  }
}

TEST(ParserLabel, OnlyPlainLabelsAtTheLineStart) {
  TLabelList labels("label:");
  parserLabels({"  retry:", "default:", "a::b;", "x ? y : z;", "done: x = 1;", "  case 1:"},
               &labels);
  EXPECT_EQ(summary(labels), (std::vector<std::string>{"retry: static", "done: static"}));
}

TEST(DeclarationHelpers, ValuesSizesAndIntegers) {
  EXPECT_EQ(getInitValue("  = a == b "), "a == b");
  EXPECT_EQ(getInitValue("[4]"), "");
  EXPECT_EQ(getArraySize("[ N + 1 ][2]"), "N + 1");
  int64_t value = 0;
  for (const char* yes : {"12", " -3 ", "$1F", "0x1f"})
    EXPECT_TRUE(tryStrToInt(yes, value)) << yes;
  EXPECT_EQ(value, 31);
  for (const char* no : {"", "FOO", "1.5", "0x", "12u"})
    EXPECT_FALSE(tryStrToInt(no, value)) << no;
  for (const char* word : {"return", "class", "using", "struct", "union", "enum", "typedef"})
    EXPECT_FALSE(isTypeWord(word)) << word;
  EXPECT_TRUE(isTypeWord("Int32"));
}

}  // namespace
}  // namespace quillon
