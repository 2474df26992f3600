/*
 * Checks the translator's text-splitting helpers on literal inputs: cutting a C body into
 * statement items, tagging and merging those items, splitting, moving and stripping comments,
 * scanning bracket groups, and small list and word helpers. Each test calls one helper and
 * compares its output with expected strings. Two local helpers flatten a segment list into its
 * texts and read each segment's expression kind. Table-driven cases run under SCOPED_TRACE, so a
 * failure names the input that broke.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translate/code_split.h"

namespace quillon {
namespace {

// Copies each segment's text in order, so a whole split can be compared with one vector literal.
// Empty items are kept, so the expectations must list them too.
std::vector<std::string> texts(const TSegmentList& list) {
  std::vector<std::string> result;
  for (const TSegment& s : list)
    result.push_back(s.text);
  return result;
}

// A segment with no option counts as etNone. The comment tests use this to tell comment items,
// which carry a kind, from code items.
TExpressType kindOf(const TSegment& s) {
  return s.option ? s.option->expressType : etNone;
}

// A ";" or brace ends an item right after itself, and the blank that follows starts the next item.
// In the second row, the ";" inside the string and inside the line comment cut nothing, so the
// comment, its line break and the next statement stay in one item.
TEST(SpliteCCode, CutsAfterBracesAndSemicolonsInCodeOnly) {
  EXPECT_EQ(texts(spliteCCode(false, "a = 1; if (x) { b = 2; }")),
            (std::vector<std::string>{"a = 1;", " if (x) {", " b = 2;", " }"}));
  EXPECT_EQ(texts(spliteCCode(false, "s = \"a;b\"; // c; d\r\nt = 'x';")),
            (std::vector<std::string>{"s = \"a;b\";", " // c; d\r\nt = 'x';"}));
}

// A colon-ended line such as "public:" becomes an item of its own, followed by an empty item.
// After a "?", the colon belongs to a conditional expression and cuts nothing.
TEST(SpliteCCode, LabelLinesStandApartUnlessAfterQuestionMark) {
  // The line break stays whole, with the statement after the label.
  EXPECT_EQ(texts(spliteCCode(false, "x = 1;\r\npublic:\r\n  y = 2;")),
            (std::vector<std::string>{"x = 1;", "\r\npublic:", "", "\r\n  y = 2;"}));
  const std::vector<std::string> joined = texts(spliteCCode(false, "r = c ?\r\nfoo:\r\nbar;"));
  // The line begins the item after the "?" (the empty item is the walk's
  // notification after the label match, kept as it is).
  EXPECT_EQ(joined, (std::vector<std::string>{"r = c ?\r\n", "", "foo:\r\nbar;"}));
}

// Splitting and joining gives the text back, on a few real-looking bodies.
TEST(SpliteCCode, JoinedStatementsGiveTheTextBack) {
  // The bodies hold braces and semicolons inside literals and block comments, a label, a
  // conditional expression and brace initialisers. Every cutting rule is therefore checked against
  // exact reassembly.
  static const char* kBodies[] = {
      "int n = 0;\r\n  while (n < 10) {\r\n    n++; // count\r\n  }\r\n  return n;\r\n",
      "  char* s = \"{;}\";\r\n  /* a; b } */\r\n  if (s[0] == '}') { puts(s); }\r\n",
      "  for (int i = 0; i < n; i++) {\r\n    total += v[i];\r\n  }\r\nretry:\r\n  x = y ? 1 : "
      "2;\r\n",
      "  int a[] = {\r\n    1, 2 };\r\n  struct P p = { .x = 1 };\r\n",
  };
  for (const char* body : kBodies) {
    SCOPED_TRACE(body);
    // text() joins the item texts. Equality shows that no character is lost or doubled at any cut.
    EXPECT_EQ(spliteCCode(false, body).text(), body);
  }
}

// The declaration, its element list and the lone ";" merge into one etRecordValue item. The blank
// between "}" and ";" is dropped from that text, and the later blank becomes one etBlank item, so
// six inputs give three.
TEST(TagBodyLines, JoinsInitialisersAndTagsBlanks) {
  TSegmentList statements;
  for (const char* s : {"int a[] = {", " 1, 2 }", "  ", ";", "  ", " x = 1;"})
    statements.add(s);
  TSegmentList tagged = tagBodyLines(statements);
  ASSERT_EQ(tagged.count(), 3u);
  EXPECT_EQ(tagged[0].text, "int a[] = { 1, 2 };");
  EXPECT_EQ(kindOf(tagged[0]), etRecordValue);
  EXPECT_EQ(kindOf(tagged[1]), etBlank);
  EXPECT_EQ(tagged[2].text, " x = 1;");
}

// The initialiser test looks past an "= {" that stands in a comment.
TEST(TagBodyLines, InitialiserAfterACommentThatLooksLikeOne) {
  TSegmentList statements;
  for (const char* s : {"\r\n  // old = {\r\n  int b[] = {", " 1, 2 }", ";"})
    statements.add(s);
  TSegmentList tagged = tagBodyLines(statements);
  ASSERT_EQ(tagged.count(), 1u);
  // The comment and line breaks before the declaration stay at the head of the merged text. Only
  // the real "= {" drives the merge.
  EXPECT_EQ(tagged[0].text, "\r\n  // old = {\r\n  int b[] = { 1, 2 };");
  EXPECT_EQ(kindOf(tagged[0]), etRecordValue);
}

// Each leading comment is peeled into its own item, keeping the line break before it. The "//"
// item is tagged etMultiComment, and the remaining code has no kind.
TEST(TagBodyLines, PeelsLeadingComments) {
  TSegmentList statements;
  statements.add("\r\n  // note\r\n  /* more */ x = 1;");
  TSegmentList tagged = tagBodyLines(statements);
  ASSERT_EQ(tagged.count(), 3u);
  EXPECT_EQ(tagged[0].text, "\r\n  // note");
  EXPECT_EQ(kindOf(tagged[0]), etMultiComment);
  EXPECT_EQ(tagged[1].text, "\r\n  /* more */");
  EXPECT_EQ(tagged[2].text, " x = 1;");
  EXPECT_EQ(kindOf(tagged[2]), etNone);
}

// Empty pieces appear only to keep comments at odd positions. They are filtered out before
// comparing, as the loop below shows.
struct CommentCase {
  const char* text;
  std::vector<std::string> pieces;  // splitComments: comments are the odd items
  const char* stripped;             // stripComments
};

// Comment marks inside string and character literals, or inside another
// comment, start nothing.
TEST(Comments, MarksInLiteralsAreNotComments) {
  static const CommentCase kCases[] = {
      {"s = \"http://x\"; // real", {"s = \"http://x\"; ", "// real"}, "s = \"http://x\"; "},
      {"s = \"//x\";", {"s = \"//x\";"}, "s = \"//x\";"},
      {"c = '/'; d = \"/*\"; /* c */",
       {"c = '/'; d = \"/*\"; ", "/* c */"},
       "c = '/'; d = \"/*\"; "},
      {"s = \"a\\\"//\"; // c\r\nt;",
       {"s = \"a\\\"//\"; ", "// c", "\r\nt;"},
       "s = \"a\\\"//\"; \r\nt;"},
      {"/* see http://x */ a;", {"", "/* see http://x */", " a;"}, " a;"},
      {"a; /* open", {"a; /* open"}, "a; "},  // an unclosed block comment
  };
  for (const CommentCase& c : kCases) {
    SCOPED_TRACE(c.text);
    // The true argument selects the C rules. The Pascal check below passes false.
    TSegmentList split = splitComments(TSegmentList::fromText(c.text), true);
    std::vector<std::string> expected;
    for (const std::string& piece : c.pieces)
      if (!piece.empty()) expected.push_back(piece);
    EXPECT_EQ(texts(split), expected);
    for (const TSegment& segment : split)
      EXPECT_EQ(kindOf(segment) != etNone, segment.text.starts_with("/"));
    EXPECT_EQ(stripComments(c.text), c.stripped);
  }
  // Pascal text: "{* *}" comments, a backslash ends nothing.
  TSegmentList pascal =
      splitComments(TSegmentList::fromText("s := 'C:\\'; {* c *} x := '//'; // d"), false);
  // Under Pascal rules the backslash does not escape the quote, so the string ends there and "{* c
  // *}" is found as a comment.
  EXPECT_EQ(texts(pascal),
            (std::vector<std::string>{"s := 'C:\\'; ", "{* c *}", " x := '//'; ", "// d"}));

  std::string fixed;
  FixComments("s = \"a//b\";", fixed);
  EXPECT_EQ(fixed, "s = \"a//b\";");
  FixComments("x = a /* one */ + b // two\r\n;", fixed);
  // Both comments move ahead of the statement, each keeping the blank that stood before it. They
  // are followed by a line break, and the code closes up as "x = a + b".
  EXPECT_EQ(fixed, " /* one */ // two\r\nx = a + b\r\n;");
}

TEST(Comments, SplitFixStripAndCommentOut) {
  TSegmentList split = splitComments(TSegmentList::fromText("a; // x /* y */\r\nb; /* c */"), true);
  EXPECT_EQ(texts(split), (std::vector<std::string>{"a; ", "// x /* y */", "\r\nb; ", "/* c */"}));
  EXPECT_EQ(kindOf(split[1]), etSingleComment);
  EXPECT_EQ(kindOf(split[3]), etMultiComment);

  std::string fixed;
  FixComments("x = a + /* plus */ b;", fixed);
  EXPECT_EQ(fixed, " /* plus */\r\nx = a + b;");
  // A statement that already starts with its comment comes back unchanged.
  FixComments("/* head */ x = 1;", fixed);
  EXPECT_EQ(fixed, "/* head */ x = 1;");

  EXPECT_EQ(stripComments("10 /* ten */"), "10 ");
  EXPECT_EQ(stripComments("a // one\r\nb"), "a \r\nb");

  std::string out;
  // Each non-empty line gets "//" in front, empty lines stay bare, and the output ends with a line
  // break. A non-empty tag goes after the slashes as "C /".
  commentOutLines("a;\r\n\r\nb;", "", out);
  EXPECT_EQ(out, "//a;\r\n\r\n//b;\r\n");
  commentOutLines("a;", "C", out);
  EXPECT_EQ(out, "//C /a;\r\n");
}

TEST(Groups, ExtractBalanceAndCount) {
  std::string group;
  // The copy starts at position 0 and ends at the close that balances the first open, so the
  // leading "f" is included.
  EXPECT_TRUE(extractGroup('(', ')', "f(a, (b)) + c", false, group, 0));
  EXPECT_EQ(group, "f(a, (b))");
  EXPECT_TRUE(extractGroup('(', ')', "a, \")\" ) rest", false, group, 0));
  EXPECT_EQ(group, "a, \")\" ");  // an unmatched close ends the scan
  // An unclosed group fails unless the fourth argument is true. In that case the rest of the text
  // is returned.
  EXPECT_FALSE(extractGroup('(', ')', "f(a", false, group, 0));
  EXPECT_TRUE(extractGroup('(', ')', "f(a", true, group, 0));
  EXPECT_EQ(group, "f(a");

  // True only when the first open bracket's match is the last character.
  EXPECT_FALSE(isWholeGroup('(', ')', "(a) + (b)"));
  EXPECT_TRUE(isWholeGroup('(', ')', "((a) + (b))"));

  EXPECT_TRUE(isBalanced("([", ")]", "a[(1)] ')'", 100));
  EXPECT_FALSE(isBalanced("([", ")]", "a)(", 100));
  EXPECT_FALSE(isBalanced('(', ')', "(a)", 1, 1));  // empty range
  // Only outer groups count: "(b (c))" counts once and the "(" in the string counts as none, which
  // gives 2.
  EXPECT_EQ(countGroups('(', ')', "(a) (b (c)) \"(\""), 2);

  std::string result;
  // The leading "*" before the group is dropped and "^" is written right after the group.
  appendAfterGroup('(', ')', "*(p + 1) = 2", result, 0, "^", "*");
  EXPECT_EQ(result, "(p + 1)^ = 2");

  std::string text = "a = b; s = \"b\"; // b";
  // Only the code occurrence changes: the string and the comment keep their "b". The call returns
  // true because something was replaced.
  EXPECT_TRUE(replaceInCode(text, "b", "c"));
  EXPECT_EQ(text, "a = c; s = \"b\"; // b");
  // The slashes that open a comment are not code.
  text = "x = y / z; // note /* */";
  EXPECT_TRUE(replaceInCode(text, "/", " div "));
  EXPECT_EQ(text, "x = y  div  z; // note /* */");
  text = "x = y; /* a/b */";
  // Every "/" here is inside a comment, so nothing changes and the call reports false.
  EXPECT_FALSE(replaceInCode(text, "/", " div "));
  EXPECT_EQ(text, "x = y; /* a/b */");
  // A needle that runs past the end of the text fails.
  EXPECT_TRUE(textAt("abc", "bc", 1));
  EXPECT_FALSE(textAt("abc", "bcd", 1));
}

TEST(Lists, PrefixAndSplitWords) {
  std::string result;
  // Items are cut at commas, and each is ended with ";" and prefixed. The blank after the comma is
  // kept, so "j" gets three blanks. A blank-only list comes back unchanged.
  prefixEachItem("i = 0, j = 0", "\r\n  ", result);
  EXPECT_EQ(result, "\r\n  i = 0;\r\n   j = 0;");
  prefixEachItem("  ", "x", result);
  EXPECT_EQ(result, "  ");
  // Commas and semicolons both separate words. Words are trimmed, empty ones dropped, and the true
  // flag upper-cases them.
  EXPECT_EQ(splitWordLists({"SysUtils, Classes;", " ; math "}, true),
            (std::vector<std::string>{"SYSUTILS", "CLASSES", "MATH"}));
}

TEST(FunWords, PrefixAndSuffixTables) {
  // Qualifier words are keyed in the order found. The lookup by "STATIC" finds the lower-case
  // entry.
  TFunWords prefix = getFunPrefixWords("static inline int f()");
  EXPECT_EQ(prefix.keys(), (std::vector<std::string>{"static", "inline"}));
  EXPECT_EQ(prefix.GetItem("STATIC"), "static");
  TFunWords suffix = getFunSuffixWords(" const override");
  EXPECT_EQ(suffix.keys(), (std::vector<std::string>{"const", "override"}));
  // No word boundaries: "constant" holds "const".
  EXPECT_TRUE(getFunPrefixWords("constant x").ContainsKey("const"));
  // The suffix "_autofree" is appended, followed by the optional number when one is given.
  EXPECT_EQ(autoFreeName("list"), "list_autofree");
  EXPECT_EQ(autoFreeName("list", 2), "list_autofree2");
}

}  // namespace
}  // namespace quillon
