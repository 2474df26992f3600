/*
 * Tests the reader's scan of a unit's outer text. This covers namespaces, extern "C" wrappers,
 * #include lines that become uses clauses, #define lines that become constants or defines, Pascal
 * directives, built-in macros and std types, and blocks it cannot read. Some tests translate a
 * whole header with convert; the rest call addUnit, then run(), and inspect unitPas,
 * unPaseredTexts, noMicros or the trace. usesNames and names flatten the unit's lists into name
 * vectors in their stored order, so the comparisons also check order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/directives.h"
#include "tests/reader/reader_test_util.h"
#include "translate/trace.h"

namespace quillon {
namespace {

std::vector<std::string> usesNames(const TUsesList* uses) {
  std::vector<std::string> names;
  for (const TUsesListItem* item : uses->getElements())
    names.push_back(item->GetName());
  return names;
}

std::vector<std::string> names(const std::vector<TVariable*>& vars) {
  std::vector<std::string> result;
  for (const TVariable* v : vars)
    result.push_back(v->GetName());
  return result;
}

TEST_F(ReaderTest, HeaderWithNamespaceIncludesDefinesAndGlobals) {
  const std::string pascal = convert(crlf({
      "/* shapes */",
      "#pragma once",
      "#include \"../inc/Foo.hpp\"",
      "#include <sys/stat.h>",
      "",
      "namespace geo {",
      "#define MAX_SHAPES 16",
      "#define GUARD",
      "const int LIMIT = 8;",
      "int counter;",
      "static int hits;",
      "int grid[3][4];",
      "char title[16] = \"none\";",
      "}",
  }));
  // Both includes become uses entries by bare file name, with no folder or extension. MAX_SHAPES
  // becomes a const, while GUARD goes only to Defines. counter and the static hits share one var
  // entry. The bounds 3 and 4 become 0..3 -1 and 0..4-1, and char title[16] with a literal becomes
  // string 'none'.
  EXPECT_EQ(pascal, crlf({
                        "unit tmp;",
                        "",
                        "interface",
                        "",
                        "uses ",
                        "    Foo, stat;",
                        "",
                        "",
                        "",
                        "var",
                        "  counter, ",
                        "  hits : Int32; ",
                        "  grid : array[0..3 -1] of array[0..4-1] of Int32; ",
                        "  title : string = 'none';",
                        "const",
                        "  MAX_SHAPES = 16; ",
                        "  LIMIT : Int32 = 8;",
                        "implementation",
                        "",
                        "",
                        "end.",
                    }));
  // convert added a single unit, so the first entry of files is the one just translated.
  const TPascalUnit& unit = *files.begin()->second->unitPas;
  EXPECT_EQ(unit.Fnamespaces, (std::vector<std::string>{"geo"}));
  EXPECT_EQ(unit.Defines, (std::vector<std::string>{"GUARD"}));
}

TEST_F(ReaderTest, NamespacesAreUnwrappedOuterFirstAndRecordedForHeadersOnly) {
  // Nested namespaces are joined outer first: a then b gives "a.b".
  TFileContext& nested = addUnit("namespace a { namespace b { int x; } }", "", "nested");
  // The namespace here is in the source, so it is unwrapped and y read, but no namespace is
  // recorded.
  TFileContext& pair = addUnit("int h;", "namespace impl { int y; }", "pair");
  std::string siblings;
  // This builds twelve sibling namespaces, n0 to n11, each with one variable.
  for (int i = 0; i < 12; ++i)
    siblings += "namespace n" + std::to_string(i) + " { int v" + std::to_string(i) + "; }\r\n";
  TFileContext& twelve = addUnit(siblings, "", "twelve");
  TFileContext& unclosed = addUnit("namespace open { int z;", "", "unclosed");
  run();
  EXPECT_EQ(nested.unitPas->getNamespaces(), "a.b");
  EXPECT_EQ(names(nested.unitPas->FFieldList->getElements()), (std::vector<std::string>{"x"}));
  EXPECT_TRUE(pair.unitPas->Fnamespaces.empty());
  EXPECT_EQ(names(pair.unitPas->FFieldList->getElements()), (std::vector<std::string>{"h", "y"}));
  // Eleven are unwrapped; the twelfth stays and is reported.
  EXPECT_EQ(twelve.unitPas->Fnamespaces.size(), 11u);
  EXPECT_EQ(twelve.unitPas->FFieldList->getEleCount(), 11);
  // n11 is not unwrapped, and its text stays unread.
  EXPECT_NE(twelve.unPaseredTexts[0].find("namespace n11 {"), std::string::npos);
  // The namespace with no closing brace stays as written in noMicros, apart from int already
  // mapped to Int32.
  EXPECT_EQ(unclosed.noMicros[0], "namespace open { Int32 z;");
}

TEST_F(ReaderTest, ExternCWrappersAreUnwrapped) {
  // The shape of zlib.h: the wrapper between #ifdef __cplusplus lines, a
  // struct and constants inside it.
  TFileContext& wrapped = addUnit(crlf({
      "#ifndef ZLIB_H",
      "#define ZLIB_H",
      "#ifdef __cplusplus",
      "extern \"C\" {",
      "#endif",
      "#define Z_OK 0",
      "extern int z_errno;",
      "extern \"C++\" { int cxx_flag; }",
      "extern \"C\" int single(int a);",
      "const char *msg = \"extern \\\"C\\\" {\";",
      "#ifdef __cplusplus",
      "}",
      "#endif",
      "#endif",
  }));
  run();
  // Z_OK comes from the define, z_errno from the extern line, and cxx_flag from inside the extern
  // "C++" block. single is a routine, not a field. msg, whose literal holds the wrapper text, is
  // not among them.
  EXPECT_EQ(names(wrapped.unitPas->FFieldList->getElements()),
            (std::vector<std::string>{"Z_OK", "z_errno", "cxx_flag"}));
  EXPECT_EQ(wrapped.unPaseredTexts[0], "");
  // Removing the wrapper leaves an empty line between the #ifdef and its #endif.
  EXPECT_NE(wrapped.noMicros[0].find("#ifdef __cplusplus\r\n\r\n#endif"), std::string::npos);
  // Only the extern "C" prefix is removed from single, which leaves the leading space.
  EXPECT_NE(wrapped.noMicros[0].find(" Int32 single(Int32 a);"), std::string::npos);
}

// intf and impl are the expected names of the interface and implementation uses lists, in order.
struct IncludeCase {
  const char* header;
  const char* source;
  std::vector<std::string> intf, impl;
};

TEST_F(ReaderTest, IncludesBecomeUsesClauses) {
  const IncludeCase cases[] = {
      {"#include \"../inc/Foo.hpp\"\r\n#include <sys/stat.h>\r\n#include <vector>",
       "",
       {"Extra", "Foo", "stat", "vector"},
       {}},
      // own header, base name and excluded names are skipped
      {"#include \"calc.h\"\r\n#include \"ucalc.h\"\r\n#include <Windows.h>", "", {"Extra"}, {}},
      // a source adds only what the interface does not use already
      {"#include <a.h>",
       "#include \"calc.h\"\r\n#include <a.h>\r\n#include <b.h>",
       {"Extra", "a"},
       {"b"}},
      // the quotes of a name with folders in backslashes
      {"#include \"..\\\\lib\\\\Str.H\"", "", {"Extra", "Str"}, {}},
  };
  for (const IncludeCase& c : cases) {
    SCOPED_TRACE(c.header);
    // files is cleared so that each case reads only its own unit.
    files.clear();
    // The unit gets the names ucalc and calc, which the second case's includes match.
    TFileContext& context = addUnit(c.header, c.source, "ucalc", "calc");
    // Extra heads every interface list. The exclusion "windows" also drops Windows.h, written in a
    // different case.
    run({"Extra"}, {"windows"});
    EXPECT_EQ(usesNames(context.unitPas->usesListIntf), c.intf);
    EXPECT_EQ(usesNames(context.unitPas->usesListImpl), c.impl);
    // No include text reaches the Pascal output.
    EXPECT_EQ(context.pasText.find("include"), std::string::npos);
  }
}

TEST_F(ReaderTest, DefinesAndDirectives) {
  TFileContext& context = addUnit(crlf({
      "#define MAX 10",
      "#define GUARD",
      "#  define SPACED (1 << 4)",
      "/* #define OLD 1 // legacy */",
      "#define FN(a) ((a) + 1)",
      "#define INC #include \"x.h\"",
      "int kept;",
      "{$IFDEF DEBUG} = kept",
      "{$R *.res}",
  }));
  run();
  const TPascalUnit& unit = *context.unitPas;
  // Only a bare #define goes to Defines. MAX and the spaced SPACED become constant fields, while
  // FN, which takes arguments, INC, which holds a directive, and OLD, inside a comment, produce no
  // field.
  EXPECT_EQ(unit.Defines, (std::vector<std::string>{"GUARD"}));
  EXPECT_EQ(names(unit.FFieldList->getElements()),
            (std::vector<std::string>{"MAX", "SPACED", "kept"}));
  TVariable* max = nullptr;
  ASSERT_TRUE(unit.FFieldList->get("MAX", max));
  EXPECT_TRUE(max->FIsConst);
  EXPECT_EQ(max->FValue, "10");
  ASSERT_NE(unit.directives(), nullptr);
  // A directive is stored under the identifier that follows it: {$IFDEF DEBUG} comes before "=
  // kept" and is stored under "kept", while {$R *.res}, with nothing after it, is stored under "".
  EXPECT_EQ(unit.directives()->find("kept")->front()->GetName(), "{$IFDEF DEBUG}");
  EXPECT_EQ(unit.directives()->find("")->front()->GetName(), "{$R *.res}");
  // The comment that held a define is still a whole comment: what follows
  // it is read.
  EXPECT_NE(context.finalPas.find("kept"), std::string::npos);
}

TEST_F(ReaderTest, BuiltinMacrosAndStdTypes) {
  std::string text =
      "s = \"__FILE__:__LINE__\";\r\n  bool operator==(const T& o) const;\r\n"
      "std::vector<int> v; vector<Foo*>::iterator it; std::string name;";
  // __FILE__ becomes empty and __LINE__ becomes 0, so "__FILE__:__LINE__" turns into ":0".
  // operator== becomes a static operator Equal, std::vector and vector become TPVector, ::iterator
  // becomes .Iterator, and std::string becomes string.
  replaceBuiltinMacros(text);
  replaceStdTypes(text);
  EXPECT_EQ(text,
            "s = \":0\";\r\nstatic   bool  operator Equal(const T& o) const;\r\n"
            "TPVector<int> v; TPVector<Foo*>.Iterator it; string name;");
}

TEST_F(ReaderTest, MembersOfUnreadBlocksAreNoGlobals) {
  TFileContext& context = addUnit(crlf({
      "union U { int i; float f; };",
      "#define BLOCK(x) \\",
      "  { x;",
      "int after;",
      "void body() { int local; }",
      "int last;",
      // the parameter declarations of a K&R definition
      "long knr(a, n)",
      "  long a;",
      "  int n;",
      "{ return a + n; }",
  }));
  run();
  // The members of union U, the text of the continued BLOCK macro, local inside body, and the K&R
  // parameter declarations a and n are all excluded; only after and last are globals.
  EXPECT_EQ(names(context.unitPas->FFieldList->getElements()),
            (std::vector<std::string>{"after", "last"}));
}

TEST_F(ReaderTest, MalformedTextEndsWithEveryUnreadBlockReported) {
  // The trace is cleared so that it holds only the lines of this test.
  clearTrace();
  TFileContext& braces = addUnit("int a;\r\nstruct A { int x;\r\nint y;\r\n", "", "braces");
  TFileContext& comment =
      addUnit("struct B { int b; };\r\n/* never closed\r\nstruct D { int d; };", "", "comment");
  // The #if and #else branches each open struct C, but only one closing brace follows.
  TFileContext& branch = addUnit(
      crlf({"#if X", "struct C {", "#else", "struct C : public B {", "  int c;", "};", "int d;"}),
      "", "branch");
  run();
  EXPECT_NE(braces.unPaseredTexts[0].find("struct A {"), std::string::npos);
  EXPECT_NE(comment.unPaseredTexts[0].find("/* never closed"), std::string::npos);
  EXPECT_NE(branch.unPaseredTexts[0].find("struct C {"), std::string::npos);
  // Each unit adds one "not parse >> name 0" line, in the order the units were added.
  EXPECT_EQ(traceLines(),
            (std::vector<std::string>{"not parse >> braces 0", "not parse >> comment 0",
                                      "not parse >> branch 0"}));
  // a, which comes before the unclosed struct, is still read.
  EXPECT_EQ(names(braces.unitPas->FFieldList->getElements()), (std::vector<std::string>{"a"}));
  // B, before the unclosed comment, is read; D, after it, is not.
  EXPECT_EQ(comment.unitPas->getClassNames(), "B");
  // These blocks are reported only through the trace; nothing reaches errors().
  EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace quillon
