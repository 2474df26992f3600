/*
 * Converts small C++ class and routine sources with ReaderTest's convert and compares the Pascal
 * implementation part as exact text. The by-value field tests check the constructor and destructor
 * code generated for a member held by value, with and without gAutoFree. The last test converts a
 * whole routine body, checking conditions, loops, pointer dereferences, increments and output.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/reader/reader_test_util.h"
#include "tests/switch_scope.h"

namespace quillon {
namespace {

// A holds B by value and declares only a constructor, so the converter supplies the destructor.
const std::string kClasses = crlf({
    "class B { };",
    "class A {",
    "  B m;",
    "public:",
    "  A();",
    "};",
});

// A class holding a B by value: its empty constructor creates m, and the
// destructor it is given frees it.
TEST_F(ReaderTest, ByValueFieldCreatedAndFreed) {
  EXPECT_EQ(implementationPart(convert(kClasses, crlf({"A::A() { }"}))),
            crlf({
                "implementation",
                "",
                "{ A }",
                "",
                "constructor A.Create;",
                "begin",
                "    inherited Create;",
                "",
                "",
                "    m := B.Create();",
                " ",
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
                "",
                "end.",
            }));
}

TEST_F(ReaderTest, ByValueFieldWithAutoFree) {
  // gAutoFree is set only while the autoFree scope is alive.
  TSwitchScope autoFree(gAutoFree, true);
  const std::string pascal = convert(kClasses, crlf({"A::A() { }"}));
  // With autofree, the object is created into m_autofree and m is set by a cast from it;
  // m_autofree is later set to nil.
  EXPECT_NE(pascal.find("    m_autofree := B.Create();\r\n    m := B(m_autofree);"),
            std::string::npos);
  EXPECT_NE(pascal.find("    m_autofree :=nil;\r\n"), std::string::npos);
}

// A routine body statement by statement: declarations, conditions, loops,
// dereferences, increments, compound assignments, output and the result.
TEST_F(ReaderTest, RoutineBodyInPascal) {
  const std::string source = crlf({
      "int count(const char *s, char c)",
      "{",
      "    int n = 0;",
      "    if (s == NULL) return -1;",
      "    while (*s) {",
      "        if (*s++ == c) n += 1;",
      "    }",
      R"(    printf("%d of %c in \"%s\"\n", n, c, s);)",
      "    return n;",
      "}",
  });
  // NULL becomes nil, "return -1" becomes Exit(-1), "*s" in the condition is tested with isTrue,
  // "*s++" becomes PostInc(s)^, and printf becomes writeln(format(...)).
  EXPECT_EQ(implementationPart(convert("", source)),
            crlf({
                "implementation",
                "",
                "function count( const s : char;  c : char):Int32;",
                "begin",
                "",
                "    var n : Int32 :=0;",
                "",
                "    if (s = nil) then  Exit(-1);",
                "",
                "    while   isTrue(s) do   begin ",
                "",
                "        if  (PostInc(s)^= c) then  n  :=  n + 1;",
                "",
                "    end; ",
                "",
                R"(    writeln(format('%d of %c in "%s"',[n, c, s]));)",
                "",
                "    Result := n;",
                "",
                "",
                "",
                "end;",
                "",
                "",
                "end.",
            }));
}

}  // namespace
}  // namespace quillon
