#include <gtest/gtest.h>

#include "tests/workbench/navigation_unit.h"
#include "reader/Orv.Pascal.CReader.h"
#include "translate/text_case.h"
#include "workbench/editor_views.h"

namespace quillon {
namespace {

using Lines = std::vector<std::string>;

class PrintedUnit : public ::testing::Test {
 protected:
  // The first line (from 0) holding `text`.
  int lineOf(const std::string& text) const {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
    ADD_FAILURE() << "no line holds " << text;
    return -1;
  }

  TNavigationUnit nav = makeNavigationUnit();
  TPascalUnit& unit = *nav.unit;
  Lines lines = splitLines(nav.pasText);
};

TEST(EditorViews, PositionsCountTwoCharactersPerLineBreak) {
  const Lines lines = {"ab", "", "cde"};
  const struct {
    int64_t position;
    TLineCol expected;
  } rows[] = {
      {0, {0, 0}}, {3, {0, 3}},  {4, {1, 0}},  {5, {1, 1}},
      {6, {2, 0}}, {10, {2, 4}}, {11, {0, 0}},  // past the last line
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.position);
    EXPECT_EQ(positionToLineCol(lines, row.position), row.expected);
  }
  EXPECT_EQ(spanLines(lines, {1, 4}), (TLineRange{0, 1}));
  EXPECT_EQ(spanLines(lines, {6, 100}), (TLineRange{2, 2}));  // running past the end
  for (TSourceInfo outside : {TSourceInfo{0, 0}, TSourceInfo{-1, 3}, TSourceInfo{12, 1}}) {
    SCOPED_TRACE(outside.Position);
    EXPECT_EQ(spanLines(lines, outside), std::nullopt);
  }
  EXPECT_EQ(firstNonBlankLine({"a", " ", "\t", "b"}, 1), 3);
  EXPECT_EQ(firstNonBlankLine({"a", " "}, 1), 1);
}

TEST_F(PrintedUnit, ALineBelongsToItsRoutineArrayOrClass) {
  const struct {
    const char* text;  // a line holding this text is clicked
    const TPascalElement* expected;
  } rows[] = {
      {"Result := count;", nav.get},  // a method's body: the method, not its class
      {"Result := a + b;", nav.add},  // the unit's own routine
      {"primes", nav.primes},        {"count : Int32;", nav.foo},  // a field: its class
      {"TFoo = class", nav.foo},     {"unit nav;", nullptr},      {"implementation", nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(elementAtLine(unit, lines, lineOf(row.text)), row.expected);
  }
}

TEST_F(PrintedUnit, ElementsWithoutASpanOfTheirOwnShowTheirOwner) {
  EXPECT_EQ(elementToShow(nav.get), nav.get);  // its body's span is its own
  EXPECT_EQ(elementToShow(nav.field), nav.foo);
  EXPECT_EQ(elementToShow(&unit), &unit);
  const std::optional<TLineRange> body = spanLines(lines, renderedSpan(*nav.get));
  ASSERT_TRUE(body);
  // From the first line of the body to its "end;".
  EXPECT_EQ(lines[static_cast<size_t>(body->first)], "  Result := count;");
  EXPECT_EQ(lines[static_cast<size_t>(body->last)], "end;");
}

// A routine read after a class lies behind the class in the C text, though
// the reader saw it where the class had been taken out.
TEST(EditorViews, AnElementIsFoundAtItsOwnCText) {
  TFileContexts contexts;
  auto context = std::make_unique<TFileContext>();
  context->cppCodes[0] =
      "class A {\r\npublic:\r\n  int x;\r\n};\r\nint g(int b)\r\n{\r\n  return b;\r\n}\r\n";
  TFileContext& c = *context;
  contexts.insert({"", std::move(context)});
  genPascalUnits(contexts, {}, {}, {}, {}, {}, [](const std::string&, bool, double) {}, {".h"});
  TRoutine* g = c.unitPas->getMethodByName("g");
  ASSERT_NE(g, nullptr);
  const Lines cLines = splitLines(c.noMicros[0]);
  EXPECT_EQ(spanLines(cLines, cTextSpan(*g, c.noMicros[0])), (TLineRange{4, 7}));
  EXPECT_NE(spanLines(cLines, g->Sourceinfo), (TLineRange{4, 7}));  // the recorded place
}

TEST(EditorViews, CaptionsAndMessagePositions) {
  EXPECT_EQ(elementCaption("TFoo"), "TFoo (Foo)");
  EXPECT_EQ(elementCaption("TTx"), "TTx (x)");
  EXPECT_EQ(elementCaption("add"), "add (add)");

  const struct {
    const char* message;
    std::optional<TLineCol> expected;
  } rows[] = {
      {"[12, 5] x", TLineCol{12, 5}},       {"[3,4]", TLineCol{3, 4}},
      {"x [1, 2]", std::nullopt},           {"[1 2] x", std::nullopt},
      {"[99999999999, 1] x", std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.message);
    EXPECT_EQ(messagePosition(row.message), row.expected);
  }
}

TEST(EditorViews, RuleLinesThatDoNotCompileAreFound) {
  const Lines rules = {"", "(foo%%%%x", "//c", "(bar", "int%%%%Int32", " //x", "/"};
  EXPECT_EQ(badRuleLines(rules), (std::vector<int>{1, 3}));
  EXPECT_NE(ruleLineError("(foo%%%%x"), "");
  EXPECT_EQ(ruleLineError("int%%%%Int32"), "");
}

}  // namespace
}  // namespace quillon
