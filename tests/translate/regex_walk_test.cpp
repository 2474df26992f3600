/*
 * Tests regExWalk and regExWalkText, which cut text at each match and pass every piece to a
 * callback: the gap before a match, the match, an empty after-match point, and the tail. The
 * callback either sets keepOriginal so the walker copies the piece, or adds its own segments to
 * the output. Text that gets neither is dropped. The callback may move endPos to consume text
 * beyond a match. The file also tests TRegExReplace, regExMatch, regExMatches and the template
 * helpers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translate/utils.h"

namespace quillon {
namespace {

// Records the part kind and the substring from startPos to endPos. The defaulted == lets whole
// vectors be compared.
struct Piece {
  TMatchPart part;
  std::string text;
  bool operator==(const Piece&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Piece& p) {
  // Used by gtest to print pieces in failure messages. Names are taken by the part value in the
  // order gap, match, after, tail.
  static const char* kNames[] = {"gap", "match", "after", "tail"};
  return os << kNames[p.part] << "[" << p.text << "]";
}

// A callback that records every piece it is given and keeps it.
TRegExWalkProc recorder(std::vector<Piece>& pieces) {
  // The lambda holds the vector by reference, so the vector must outlive the callback. Each test
  // here keeps it in scope for the whole walk.
  return [&pieces](const std::string& text, size_t startPos, size_t& endPos, const TMatch*,
                   TSegmentList&, TMatchPart part, bool& keepOriginal) {
    pieces.push_back({part, text.substr(startPos, endPos - startPos)});
    keepOriginal = true;
  };
}

TEST(RegExWalk, ReportsGapsMatchesAndTail) {
  std::vector<Piece> pieces;
  std::string out;
  // true skips literals and comments, and -1 sets no limit on matches. The after-match pieces are
  // empty because endPos still equals startPos there.
  regExWalkText(R"(\d+)", "a1bb22c", recorder(pieces), true, -1, out);
  const std::vector<Piece> expected = {{mpGap, "a"},  {mpMatch, "1"},  {mpAfterMatch, ""},
                                       {mpGap, "bb"}, {mpMatch, "22"}, {mpAfterMatch, ""},
                                       {mpTail, "c"}};
  EXPECT_EQ(pieces, expected);
  EXPECT_EQ(out, "a1bb22c");
}

TEST(RegExWalk, KeepingEveryPieceReproducesTheInput) {
  TSegmentList segments;
  segments.add("int a = 1; // one;\r\n");
  segments.add("for (i = 0; i < n; i++)", makeLineOption(etFor));
  segments.add("s = \"x;y\"; b = 2;");
  segments.add("case 1: c = 3;", makeLineOption(etCase));
  std::vector<Piece> pieces;
  // Worked count: one ";" in the first line, since the commented one is skipped. The string
  // segment gives two, because "x;y" is skipped. The case line gives one, making four. The etFor
  // head is passed on whole without being scanned.
  TSegmentList out = regExWalk(";", segments, recorder(pieces), true, -1);
  EXPECT_EQ(out.text(), segments.text());
  // The for head is protected: it comes through whole, with its tag.
  ASSERT_GE(out.count(), 2u);
  bool forKept = false;
  for (const TSegment& s : out)
    if (s.option && s.option->expressType == etFor) forKept = s.text == segments[1].text;
  EXPECT_TRUE(forKept);
  // The case segment is scanned; comments and literals are not.
  int matches = 0;
  for (const Piece& p : pieces)
    matches += p.part == mpMatch;
  EXPECT_EQ(matches, 4);
}

TEST(RegExWalk, CallbackMovingEndPosSkipsConsumedMatches) {
  // After "x" the callback swallows the text up to the next ";".
  auto swallow = [](const std::string& text, size_t startPos, size_t& endPos, const TMatch*,
                    TSegmentList& output, TMatchPart part, bool& keepOriginal) {
    if (part == mpAfterMatch) {
      // The walker resumes at the moved endPos. So in "ax x; x b;" the x inside the swallowed "
      // x;" is never reported, and the output becomes "ax< x;> x< b;>".
      endPos = text.find(';', startPos) + 1;
      output.add("<" + text.substr(startPos, endPos - startPos) + ">");
      return;
    }
    keepOriginal = true;
  };
  std::string out;
  regExWalkText("x", "ax x; x b;", swallow, true, -1, out);
  EXPECT_EQ(out, "ax< x;> x< b;>");
}

TEST(RegExWalk, MaxCountCountsAcrossSegments) {
  TSegmentList segments;
  segments.add("a1a1");
  segments.add("b2b2");
  std::vector<Piece> pieces;
  // With a maximum of 1, each segment gives one match, and the rest of it comes back as its tail.
  TSegmentList out = regExWalk(R"(\d)", segments, recorder(pieces), true, 1);
  const std::vector<Piece> expected = {{mpGap, "a"},       {mpMatch, "1"}, {mpAfterMatch, ""},
                                       {mpTail, "a1"},     {mpGap, "b"},   {mpMatch, "2"},
                                       {mpAfterMatch, ""}, {mpTail, "b2"}};
  EXPECT_EQ(pieces, expected);
  EXPECT_EQ(out.text(), "a1a1b2b2");
}

TEST(RegExWalk, EmptyMatchesGiveOnlyTheirGaps) {
  std::vector<Piece> pieces;
  std::string out;
  // Empty matches of "x*" produce no match or after-match pieces. Only the single characters
  // between them arrive, as gaps.
  regExWalkText("x*", "ab", recorder(pieces), false, -1, out);
  const std::vector<Piece> expected = {{mpGap, "a"}, {mpGap, "b"}};
  EXPECT_EQ(pieces, expected);
  EXPECT_EQ(out, "ab");
}

TEST(RegExWalk, EmptyTextCallsNothing) {
  std::vector<Piece> pieces;
  std::string out = "stale";
  // The output is cleared even though the callback is never called.
  regExWalkText(";", "", recorder(pieces), true, -1, out);
  EXPECT_TRUE(pieces.empty());
  EXPECT_EQ(out, "");
}

TEST(RegExWalk, TextNotAppendedIsLost) {
  auto onlyMatches = [](const std::string&, size_t, size_t&, const TMatch* m, TSegmentList& output,
                        TMatchPart part, bool&) {
    if (part == mpMatch) output.add(m->value());
  };
  std::string out;
  // The gaps are neither kept nor added, so only the digits survive.
  regExWalkText(R"(\d)", "a1b2c", onlyMatches, true, -1, out);
  EXPECT_EQ(out, "12");
}

struct ReplaceCase {
  const char* text;
  const char* pattern;
  const char* tmpl;
  bool skipQuoted;
  // Shows whether the call must report a replacement, and what the text must become.
  const char* expected;  // null: nothing replaced, text untouched
};

TEST(TRegExReplaceTest, SkipsLiteralsAndCommentsWhenAsked) {
  static const ReplaceCase kCases[] = {
      {R"(if (s == "a==b") x = 1; // a==b)", "==", "=", true, "if (s = \"a==b\") x = 1; // a==b"},
      {R"(s = "a==b"; // x==y)", "==", "=", true, nullptr},
      {"c = 'a';", R"(('[\w\W]'))", "ord($1)$2", false, "c = ord('a');"},
      {"c = 'a';", R"(('[\w\W]'))", "ord($1)$2", true, nullptr},
      {"", "x", "y", true, nullptr},
      {"abc", "z", "y", true, nullptr},
      {"a;b;", ";", ";\r\n", true, "a;\r\nb;\r\n"},
  };
  for (const ReplaceCase& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    EXPECT_EQ(TRegExReplace(text, c.pattern, c.tmpl, c.skipQuoted), c.expected != nullptr);
    EXPECT_EQ(text, c.expected ? c.expected : c.text);
  }
}

TEST(RegExMatchTest, StartLengthAndQuoteTest) {
  EXPECT_FALSE(regExMatch("", "x", false).success());
  // The start of 10 is clamped to the last character, index 2. A length of 2 from index 3 covers
  // only "ab", so no c is found. A length running past the end throws.
  EXPECT_EQ(regExMatch("abc", "c", false, 10, 0).index(), 2u);  // start clamped to the last char
  EXPECT_FALSE(regExMatch("abcabc", "c", false, 3, 2).success());
  EXPECT_EQ(regExMatch("abcabc", "c", false, 3, 3).index(), 5u);
  EXPECT_THROW(regExMatch("abcabc", "c", false, 4, 3), ERegularExpressionError);
  // A first match inside a literal fails the search; no later match is tried.
  EXPECT_FALSE(regExMatch(R"(s = "x"; x)", "x", true).success());
  EXPECT_TRUE(regExMatch(R"(s = "x"; x)", "x", false).success());
  // Lookbehind sees the text before the start.
  EXPECT_EQ(regExMatch("ab", "(?<=a)b", false, 1, 0).index(), 1u);
}

TEST(RegExMatchesTest, AllMatchesFromStart) {
  // The digit inside the quotes is found as well, giving three matches.
  TMatchCollection all = regExMatches(R"(a1 "2" b3)", R"(\d)", 1);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].value(), "2");
  EXPECT_TRUE(regExMatches("", "x").empty());
}

TEST(TemplateHelpers, FillGroupPlaceholder) {
  TMatch m = engineMatch("x = y ? 1 : 2", R"((?<cond>\w+) \? (?<a>\d) : (?<b>\d))");
  std::string tmpl = "ifthen(<cond>, <a>, <b>) <a> <missing>";
  // Every <a> is filled, and a name missing from the pattern becomes empty. <b> is never asked
  // for, so it stays.
  fillGroupPlaceholder(tmpl, m, "a");
  fillGroupPlaceholder(tmpl, m, "cond");
  fillGroupPlaceholder(tmpl, m, "missing");
  EXPECT_EQ(tmpl, "ifthen(y, 1, <b>) 1 ");
}

TEST(TemplateHelpers, RegExGroupValue) {
  std::string value = "stale";
  // 9 is the index just past "int count". In the second call, the only "int" lies in a comment,
  // which gives 0 and an empty value.
  EXPECT_EQ(regExGroupValue("int count = 3;", R"(int\s+(?<name>\w+))", "name", value), 9u);
  EXPECT_EQ(value, "count");
  EXPECT_EQ(regExGroupValue("// int x\nfloat y;", R"(int\s+(?<name>\w+))", "name", value), 0u);
  EXPECT_EQ(value, "");
}

TEST(TemplateHelpers, ReplaceCallName) {
  std::string text = "n = atoi( s );\nm = atoi (t);";
  // Blanks between the name and "(", and just after "(", are removed.
  replaceCallName(text, "atoi", "StrToInt");
  EXPECT_EQ(text, "n = StrToInt(s );\nm = StrToInt(t);");
}

}  // namespace
}  // namespace quillon
