#include <gtest/gtest.h>

#include <string>

#include "translate/code_split.h"
#include "translate/loops_switch.h"

namespace quillon {
namespace {

std::string switchText(const std::string& text) {
  return spliteCcodeSwitch(false, TSegmentList::fromText(text)).text();
}

std::string forText(const std::string& text) {
  return spliteCcodeFor(false, TSegmentList::fromText(text)).text();
}

struct Case {
  const char* input;
  const char* expected;
};

TEST(SwitchSplitter, GroupsLabelsDropsBreaksAndWrapsBranches) {
  static const Case kCases[] = {
      // shared branch of two statements: labels joined, break gone, braces
      {"switch (x) {\r\n case 1:\r\n case 2: a(); b(); break;\r\n}",
       "switch (x) {\r\n case 1,\r\n case 2: {   a(); b(); }\r\n}"},
      // one statement and break: no braces
      {"switch (x) {\r\n case 1: a(); break;\r\n}", "switch (x) {\r\n case 1: a();\r\n}"},
      // a lone return is wrapped
      {"switch (x) {\r\n case 1: return x;\r\n}", "switch (x) {\r\n case 1: {   return x; }\r\n}"},
      // a loop keeps its own break
      {"switch (x) {\r\n case 1: while (y) { break; } break;\r\n}",
       "switch (x) {\r\n case 1: while (y) { break; }\r\n}"},
      {"switch (x) {\r\n case 1: do { if (y) break; } while (z); break;\r\n}",
       "switch (x) {\r\n case 1: {   do { if (y) break; } while (z); }\r\n}"},
      // a switch in a loop of a branch is converted with its own branches
      {"switch (a) {\r\n case 1: for (;;) { switch (b) { case 2: f(); break; } break; } "
       "break;\r\n}",
       "switch (a) {\r\n case 1: {   for (;;) { switch (b) { case 2: f(); } break; } }\r\n}"},
      // a loop whose body is one statement takes no later block with it
      {"switch (x) {\r\n case 1: while (n) n--; if (y) { g(); break; } break;\r\n}",
       "switch (x) {\r\n case 1: {   while (n) n--; if (y) { g(); } }\r\n}"},
      // default at the end is converted too
      {"switch (x) {\r\n case 1: a(); break;\r\n default: b(); break;\r\n}",
       "switch (x) {\r\n case 1: a();\r\n default: b();\r\n}"},
      // no closing brace: the text stays as it is
      {"switch (x) { case 1: a(); break;", "switch (x) { case 1: a(); break;"},
      // a comment line starting with "return" does not hide the real return
      {"switch (x) {\r\n case 1: /* we\r\n return early */\r\n return y;\r\n}",
       "switch (x) {\r\n case 1: {   /* we\r\n return early */\r\n return y; }\r\n}"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(switchText(c.input), c.expected);
  }
}

// A branch ends at the next label of its own switch: labels in a nested
// block, in a literal or in a comment end nothing.
TEST(SwitchSplitter, BranchesEndAtTheirOwnLabels) {
  static const Case kCases[] = {
      // a nested switch keeps its own break-less branch; the outer break goes
      {"switch (a) {\r\n case 1: switch (b) { case 2: f(); break; } break;\r\n}",
       "switch (a) {\r\n case 1: switch (b) { case 2: f(); }\r\n}"},
      {"switch (a) {\r\n case 1: if (x) { switch (b) { default: g(); break; } } break;\r\n case "
       "3: h(); break;\r\n}",
       "switch (a) {\r\n case 1: if (x) { switch (b) { default: g(); } }\r\n case 3: h();\r\n}"},
      {"switch (x) {\r\n case 1: puts(\"in case of\"); break;\r\n case 2: b(); break;\r\n}",
       "switch (x) {\r\n case 1: puts(\"in case of\");\r\n case 2: b();\r\n}"},
      {"switch (x) {\r\n case 1: a(); // the default\r\n break;\r\n}",
       "switch (x) {\r\n case 1: a(); // the default\r\n}"},
      // scoped labels: the colon of "::" ends no label
      {"switch (c) {\r\n case Color::Red:\r\n case Color::Green: a(); b(); break;\r\n}",
       "switch (c) {\r\n case Color::Red,\r\n case Color::Green: {   a(); b(); }\r\n}"},
      // a default in the middle is copied, and the branch before it ends there
      {"switch (x) {\r\n case 1: a(); break;\r\n default: b(); break;\r\n case 2: c(); "
       "break;\r\n}",
       "switch (x) {\r\n case 1: a();\r\n default: b(); break;\r\n case 2: c();\r\n}"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(switchText(c.input), c.expected);
  }
}

TEST(ForSplitter, RewritesGeneralLoopsAndProtectsHeads) {
  static const Case kCases[] = {
      // F1: no step, body left after the head
      {"\r\n  for (i = 0; i < n;) x();", "\r\n  i = 0;\r\n  while ( i < n) x();"},
      // F2: no initialisation, braced body: the step goes to the end of the body
      {"\r\n  for (; i < n; i++) { x(); }",
       "\r\n  while ( i < n)\r\n  { x(); \r\n  \r\n   i++;;\r\n  }"},
      // a head followed by "{" without a blank is not rewritten, only cut out
      {"for (p = q; p; p = p->next){ x(); }", "for (p = q; p; p = p->next){ x(); }"},
      {"for (;;) { x(); }", "for (;;) { x(); }"},
      // no test, written with blanks: endless like for (;;), not while ( )
      {"for ( ; ; ) { x(); }", "for ( ; ; ) { x(); }"},
      {"\r\n  for (i = 0; ;) x();", "\r\n  for (i = 0; ;) x();"},
      {"\r\n  for (i = 0; ; i++) { x(); }", "\r\n  for (i = 0; ; i++) { x(); }"},
      // no closing brace: unchanged
      {" for (; i < n; i++) { x();", " for (; i < n; i++) { x();"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(forText(c.input), c.expected);
  }
  for (const char* head : {"for (;;)", "for ( ; ; )"}) {
    SCOPED_TRACE(head);
    TSegmentList heads = spliteCcodeFor(false, TSegmentList::fromText(head + std::string(" {}")));
    ASSERT_GE(heads.count(), 1u);
    EXPECT_EQ(heads[0].text, head);
    ASSERT_TRUE(heads[0].option);
    EXPECT_EQ(heads[0].option->expressType, etFor);
  }
}

// Switch blocks nested in switch branches are followed to a bounded depth;
// deeper nesting is refused with the line where it gets too deep, never a
// crash.
TEST(SwitchSplitter, NestingTooDeepIsAnErrorNamingTheLine) {
  auto nested = [](int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i)
      text += "switch (a) { default:\r\n";
    text += "x();";
    for (int i = 0; i < levels; ++i)
      text += " }";
    return text;
  };
  EXPECT_NO_THROW(switchText(nested(kMaxNesting)));
  for (int levels : {kMaxNesting + 1, 1500}) {
    SCOPED_TRACE(levels);
    try {
      switchText(nested(levels));
      ADD_FAILURE() << "no error";
    } catch (const ENestingTooDeep& e) {
      EXPECT_STREQ(e.what(),
                   ("nesting too deep at line " + std::to_string(kMaxNesting + 1)).c_str());
    }
  }
  // Braces and the word switch in literals and comments do not count.
  EXPECT_NO_THROW(switchText("s = \"" + nested(kMaxNesting + 1) + "\";"));
}

// A counting loop is left for the Pascal for head; a general loop beside it
// still becomes a while loop.
TEST(ForSplitter, GeneralLoopBecomesWhileCountingLoopStays) {
  EXPECT_EQ(forText("\r\nfor (p = q; p != 0; p = p->next) { x(); }"),
            "\r\np = q;\r\nwhile ( p != 0)\r\n{ x(); \r\n\r\n p = p->next;;\r\n}");
  EXPECT_EQ(
      forText("for (i = 0; i < n; i++) { y(); }\r\nfor (p = q; p != 0; p = p->next) { x(); }"),
      "for (i = 0; i < n; i++) { y(); }\r\np = q;\r\nwhile ( p != 0)\r\n{ x(); \r\n\r\n p "
      "= p->next;;\r\n}");
}

TEST(ForHeader, HeadTable) {
  static const Case kCases[] = {
      {"for (int i = 0; i < n; i++)", "for var i: Int32 = 0 to Int32(n) -1 do "},
      {"for (int i = 0; i <= n - 1; ++i)", "for var i: Int32 = 0 to Int32(n - 1) do "},
      {"for (k = 1; k <= 10; ++k)", "for k = 1 to 10 do "},
      {"for (k = 1; k < 10; k++)", "for k = 1 to 10 -1 do "},
      {"for (auto x : items)", "for var x : auto in  items do "},
      {"for (x : items)", "for x in  items do "},
      {"for (;;)", "while true do "},
      {"for ( ; ; )", "while true do "},
      // must not match: two-word type, different counter, a step other than ++
      {"for (unsigned int i = 0; i < n; i++)", nullptr},
      {"for (i = 0; j < n; i++)", nullptr},
      {"for (i = 0; i < n; i += 2)", nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    std::string line = c.input;
    bool done = true;
    convertForHeader(line, done);
    EXPECT_EQ(done, c.expected != nullptr);
    EXPECT_EQ(line, c.expected ? c.expected : c.input);
  }
}

TEST(WrapKeepingBlanks, PutsBracketsInsideTheBlanks) {
  EXPECT_EQ(wrapKeepingBlanks("\r\n  a; b;\u00a0 ", "{", "}"), "\r\n  {a; b;}\u00a0 ");
  EXPECT_EQ(wrapKeepingBlanks("x", "{", "}"), "{x}");
}

}  // namespace
}  // namespace quillon
