/*
 * Tests the regular-expression helpers. TRegExReplace is checked for how it expands replacement
 * templates, handles a trailing /i, compiles patterns and reports errors. engineMatch,
 * engineIsMatch and engineReplace call the engine directly with explicit options, and they skip
 * the /i handling. Caching is switched off and back on with setRegExCaching, which returns the old
 * setting. literalPattern is checked to match only the text it was built from.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "translate/utils.h"

namespace quillon {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

struct ExpandCase {
  const char* pattern;
  const char* subject;
  const char* tmpl;
  const char* expected;
};

TEST(ReplacementTemplate, ExpandsEveryReferenceForm) {
  static const ExpandCase kCases[] = {
      {R"((\w+) (\w+))", "hello world", R"(\2 \1)", "world hello"},
      {R"((\w+) (\w+))", "hello world", "$2-$1", "world-hello"},
      {R"((\w+) (\w+))", "hello world", "${2}${1}", "worldhello"},
      {R"((\w+) (\w+))", "hello world", R"(\0|$0)", "hello world|hello world"},
      {R"((?<a>\w+) (?<b>\w+))", "hello world", "${b}.${a}", "world.hello"},
      {R"((?<a>\w+) (?<b>\w+))", "hello world", R"(\g<b>\g<a>)", "worldhello"},
      {R"((?<a>\w+))", "hello", "${nope}|\\g<nope>|${}", "${nope}|\\g<nope>|${}"},
      {R"((hello) (world))", "say hello world now", "[$&]", "say [hello world] now"},
      {R"((hello) (world))", "say hello world now", "[$_]", "say [say hello world now] now"},
      {R"((hello) (world))", "say hello world now", "[$`]", "say [say ] now"},
      {R"((hello) (world))", "say hello world now", "[$']", "say [ now] now"},
      {R"((hello) (world))", "say hello world now", "[$+]", "say [world] now"},
      {"b", "abc", R"(\$|$$|\\)", "a$|$|\\c"},
      {"b", "abc", R"($x $ \n \q)", "a$x $ \\n \\qc"},
      {R"((\w+) (\w+))", "x Y", "{$IFDEF \\2}", "{$IFDEF Y}"},
      {R"((a)|(b))", "b", R"([\1][\2])", "[][b]"},
      {"(a)", "a", "[$5][${7}]", "[][]"},
      {R"((\S+))", "héllo wörld", R"(\U1)", "HÉLLO WÖRLD"},
      {R"((\w+ \w+))", "hEllo wOrld", R"(\L1|\l1)", "hello world|hello world"},
      {R"((\S+))", "hEllo", R"(\F1)", "HEllo"},
      {R"((.+))", "one two-three_four", R"(\I1)", "One Two-Three_four"},
      {R"((.+))", "x", R"(\U)", "\\U"},
  };
  for (const ExpandCase& c : kCases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.tmpl);
    std::string text = c.subject;
    // false lets matches inside literals and comments count. The call returns true because each
    // row replaces something.
    EXPECT_TRUE(TRegExReplace(text, c.pattern, c.tmpl, false));
    EXPECT_EQ(text, c.expected);
  }
}

// \12 reads as group 12 only when twelve groups exist. With two groups, \12 is group 1 followed by
// a literal 2.
TEST(ReplacementTemplate, TwoDigitNumberOnlyWhenTheGroupExists) {
  std::string pattern;
  for (int i = 0; i < 12; ++i)
    pattern += "(.)";
  TMatch twelve = engineMatch("abcdefghijkl", pattern);
  EXPECT_EQ(twelve.expand(R"(\12$11|\1)"), "lk|a");
  TMatch two = engineMatch("ab", "(.)(.)");
  EXPECT_EQ(two.expand(R"(\12$21)"), "a2b1");
}

// Only a lowercase /i at the end of the pattern is removed and makes the match caseless, so "b"
// matches "B".
TEST(PatternCompile, CaselessSuffixIsLowerCaseSlashIOnly) {
  std::string text = "ABC";
  EXPECT_TRUE(TRegExReplace(text, "b/i", "x"));
  EXPECT_EQ(text, "AxC");

  // "/I" is part of the pattern and the match is case-sensitive.
  std::string upper = "b/I B/I";
  EXPECT_TRUE(TRegExReplace(upper, "b/I", "x"));
  EXPECT_EQ(upper, "x B/I");
}

// ^ and $ work at \r, \n and \r\n line ends, and \r\n counts as a single break.
TEST(PatternCompile, HelpersAreMultiLineWithAnyNewline) {
  std::string text = "a\rb\nc\r\nd";
  EXPECT_TRUE(TRegExReplace(text, R"(^(\w)$)", "[$1]"));
  EXPECT_EQ(text, "[a]\r[b]\n[c]\r\n[d]");
  // Dot stops at every kind of line break and takes a whole code point.
  EXPECT_EQ(regExMatch("é\rx", ".+", false).value(), "é");
}

// Without options the direct engine refuses empty matches and does not use multi-line mode. So
// "x*" finds nothing in "abc" and ^b$ fails on the second line.
TEST(PatternCompile, DirectEngineDefaultsToNotEmptyWithoutMultiLine) {
  EXPECT_FALSE(engineIsMatch("a\nb", "^b$"));
  EXPECT_TRUE(engineIsMatch("a\nb", "^b$", roMultiLine));
  EXPECT_FALSE(engineIsMatch("abc", "x*"));  // not-empty: no empty match
  EXPECT_TRUE(engineIsMatch("abc", "x*", roNone));
  EXPECT_FALSE(engineIsMatch("ABC", "b/i"));  // no "/i" processing on this path
  EXPECT_EQ(engineReplace("aXbxc", "x", "-", roIgnoreCase), "a-b-c");
  EXPECT_EQ(engineMatches("a1b22", R"(\d+)").size(), 2u);
}

TEST(PatternCompile, CachedAndFreshCompilesBehaveAlike) {
  const std::string text = "int a; /* b; */ char* s = \"c;\";";
  std::string cached = text, fresh = text;
  TRegExReplace(cached, ";", ";\n");
  // The previous setting is kept so it can be restored, leaving caching as it was for later tests.
  bool previous = setRegExCaching(false);
  TRegExReplace(fresh, ";", ";\n");
  setRegExCaching(previous);
  EXPECT_EQ(cached, fresh);
  // The semicolons inside the comment and the string literal are left alone on both paths.
  EXPECT_EQ(cached, "int a;\n /* b; */ char* s = \"c;\";\n");
}

struct ErrorCase {
  const char* pattern;
  const char* messageStart;
};

TEST(PatternErrors, RaiseTheEnginesMessage) {
  // "/i" alone leaves an empty pattern once the suffix is removed, so it fails like "". Syntax
  // errors carry the engine's message with its offset.
  static const ErrorCase kCases[] = {
      {"", "A regular expression specified in RegEx is required"},
      {"/i", "A regular expression specified in RegEx is required"},
      {"(", "Error in regular expression at offset 1: missing closing parenthesis"},
      {"a[b", "Error in regular expression at offset 3: missing terminating ]"},
  };
  for (const ErrorCase& c : kCases) {
    SCOPED_TRACE(c.pattern);
    std::string text = "abc";
    try {
      TRegExReplace(text, c.pattern, "x");
      ADD_FAILURE() << "no error raised";
    } catch (const ERegularExpressionError& e) {
      EXPECT_THAT(e.what(), StartsWith(c.messageStart));
    }
    // A pattern that fails to compile leaves the text unchanged.
    EXPECT_EQ(text, "abc");
  }
}

TEST(PatternErrors, BacktrackingLimitRaisesInsteadOfHanging) {
  // With forty a's and a final b, the nested quantifier in (a+)+$ backtracks hugely. The engine's
  // limit raises an error instead of running on.
  std::string text(40, 'a');
  text += "b";
  try {
    TRegExReplace(text, "(a+)+$", "x");
    ADD_FAILURE() << "no error raised";
  } catch (const ERegularExpressionError& e) {
    EXPECT_THAT(e.what(), HasSubstr("limit"));
  }
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

TEST(LiteralPattern, MatchesTheTextItselfOnly) {
  // The samples include regex metacharacters and a backslash followed by E. Each pattern must find
  // its text between the angle brackets.
  for (const std::string text : {"a+b(c)", "x.y", R"(back\slash)", "[a-z]{2}$", "E\\E|^"}) {
    const std::string pattern = literalPattern(text);
    EXPECT_EQ(engineMatch("<" + text + ">", pattern).value(), text) << text;
  }
  // Proves "+" is matched literally, not treated as a quantifier.
  EXPECT_FALSE(engineIsMatch("aab(c)", literalPattern("a+b(c)")));
}

}  // namespace
}  // namespace quillon
