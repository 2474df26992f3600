/*
 * Tests the replacement rules applied to C text. A rule line is parsed into a pattern, a
 * replacement and a kind, and genSortedRepRecs adds word bounds to the patterns and orders them.
 * applyRepRecs then rewrites a TSegmentList while leaving comments, quoted text and tagged
 * segments alone. A pattern that fails is reported through the progress callback, or to the trace
 * when there is none, and the exception is raised again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translate/trace.h"
#include "workbench/rep_recs.h"

namespace quillon {
namespace {

// "%%%%" separates the pattern from the replacement, and any third part is dropped. A // in the
// replacement starts a comment unless the slashes are escaped as \/. A side of the pattern gets no
// bound when its end character is not a word character. Non-ASCII letters get lookaround classes
// instead of \b, and a /i flag stays after the bounds. A line starting with // is a comment, an
// unbalanced parenthesis is an error, and an empty pattern is empty.
TEST(RuleLines, ParseAndPrepare) {
  const struct {
    const char* line;
    TRegExReloaceType kind;
    const char* prepared;  // after genSortedRepRecs with word bounds
    const char* replacement;
  } rows[] = {
      {"int%%%%Int32", rrRegEx, R"(\bint\b)", "Int32"},
      {"int/i%%%%Int32", rrRegEx, R"(\bint\b/i)", "Int32"},
      {R"(\n%%%%x)", rrRegEx, R"(\n\b)", "x"},
      {R"(foo\b)", rrRegEx, R"(\bfoo\b)", ""},
      {"int|long", rrRegEx, R"(\bint|long\b)", ""},
      {"a%%%%b%%%%c", rrRegEx, R"(\ba\b)", "b"},
      {"a%%%%", rrRegEx, R"(\ba\b)", ""},
      {"x%%%%y // note", rrRegEx, R"(\bx\b)", "y "},
      {R"(x%%%%a\/\/b)", rrRegEx, R"(\bx\b)", "a//b"},
      {"x%%%%//y", rrRegEx, R"(\bx\b)", ""},
      {" // no comment", rrRegEx, R"( // no comment\b)", ""},
      {"/", rrRegEx, "/", ""},
      {"éte%%%%summer", rrRegEx, R"((?<![\p{L}\p{N}_])éte\b)", "summer"},
      {"été/i%%%%summer", rrRegEx, R"((?<![\p{L}\p{N}_])été(?![\p{L}\p{N}_])/i)", "summer"},
      {"_x_", rrRegEx, "_x_", ""},
      {"1/I", rrRegEx, R"(\b1/I\b)", ""},
      {"// comment", rrComment, "", ""},
      {"(foo%%%%x", rrError, "", ""},
      {"%%%%x", rrEmpty, "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    TRegExReplaceRec rec = parseRepRec(row.line);
    EXPECT_EQ(rec.rrType, row.kind);
    if (rec.rrType != rrRegEx) {
      EXPECT_EQ(rec.regEx, "");
      continue;
    }
    TRegExReplaceRecs list{rec};
    TRegExReplaceRecs prepared = genSortedRepRecs(list, true);
    ASSERT_EQ(prepared.size(), 1u);
    EXPECT_EQ(prepared[0].regEx, row.prepared);
    EXPECT_EQ(prepared[0].replace, row.replacement);
  }
}

// A rule bounded at a non-ASCII letter keeps to whole words as an ASCII
// rule does.
TEST(RuleLines, NonAsciiWordsAreWholeWords) {
  TRegExReplaceRecs list{parseRepRec("été%%%%summer"), parseRepRec("größe%%%%size")};
  const TRegExReplaceRecs rules = genSortedRepRecs(list, true);
  TSegmentList text = TSegmentList::fromText("été x; xétéy; _été; größe_t größe;");
  applyRepRecs(rules, text, nullptr);
  EXPECT_EQ(text.text(), "summer x; xétéy; _été; größe_t size;");
}

TEST(RuleLines, ListsKeepUsableRulesUnlessAllAreWanted) {
  const std::vector<std::string> lines = {"a%%%%b", "", "   ", "// c", "(x", "%%%%y"};
  // Without the flag, only two of the six lines are kept. With it, five are kept, so one line is
  // dropped even then.
  EXPECT_EQ(parseRepRecs(lines, false).size(), 2u);  // "a" and the blanks
  EXPECT_EQ(parseRepRecs(lines, true).size(), 5u);
}

TEST(RuleLines, LongerPatternsActFirstAndAnIAloneIsDropped) {
  // "/i%%%%C" leaves an empty pattern once the flag is taken off, so it is dropped. The longer
  // pattern runs first, so "unsigned int" becomes B before int can become A, while the comment and
  // the quoted text are left alone.
  TRegExReplaceRecs list = parseRepRecs({"int%%%%A", "unsigned\\s+int%%%%B", "/i%%%%C"}, false);
  TRegExReplaceRecs prepared = genSortedRepRecs(list, true);
  ASSERT_EQ(prepared.size(), 2u);
  TSegmentList text = TSegmentList::fromText("unsigned int x; int y; /* int */ 'int'");
  applyRepRecs(prepared, text, nullptr);
  EXPECT_EQ(text.text(), "B x; A y; /* int */ 'int'");
}

TEST(RuleLines, TaggedSegmentsStayAsTheyAre) {
  TRegExReplaceRecs list = parseRepRecs({"x%%%%y"}, false);
  TSegmentList segments;
  segments.add("x = 1; ");
  segments.add("// x", makeLineOption(etSingleComment));
  // Segments carrying a tag, here etSingleComment or etNone, are skipped. Only the plain first
  // segment is rewritten.
  segments.add("x", makeLineOption(etNone));
  applyRepRecs(genSortedRepRecs(list, true), segments, nullptr);
  EXPECT_EQ(segments.text(), "y = 1; // xx");
}

TEST(RuleLines, AFailingRuleIsReportedAndRaisedAgain) {
  // On forty a's with no semicolon, the nested quantifier makes matching fail. The failure stops
  // the run before the second rule, so "b" is left as it is.
  TRegExReplaceRecs rules = {{"(a+)+;", "x", rrRegEx}, {"b", "c", rrRegEx}};
  TSegmentList segments = TSegmentList::fromText(std::string(40, 'a') + "b;");
  std::vector<std::string> reports;
  auto onProgress = [&reports](const std::string& msg, bool isError, double progress) {
    EXPECT_TRUE(isError);
    EXPECT_EQ(progress, -1);
    reports.push_back(msg);
  };
  EXPECT_THROW(applyRepRecs(rules, segments, onProgress), std::runtime_error);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].starts_with("regEx: (a+)+; , pass:x , failed! message:Error matching"))
      << reports[0];
  EXPECT_EQ(segments.text(), std::string(40, 'a') + "b;");

  // Without a callback, the failure goes to the trace instead, and the exception is still thrown.
  clearTrace();
  EXPECT_THROW(applyRepRecs(rules, segments, nullptr), std::runtime_error);
  ASSERT_EQ(traceLines().size(), 1u);
  EXPECT_TRUE(traceLines()[0].starts_with("regEx: (a+)+;"));
}

}  // namespace
}  // namespace quillon
