#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/Orv.Pascal.CReader.h"
#include "reader/structural_scan.h"
#include "translate/trace.h"

namespace quillon {
namespace {

struct Report {
  std::string msg;
  bool isError;
  double progress;
};

class Conversion : public ::testing::Test {
 protected:
  TFileContext& addContext(const std::string& baseName, const std::string& unitName,
                           const std::string& header, const std::string& source) {
    auto context = std::make_unique<TFileContext>();
    context->orgUnitname = baseName;
    context->unitName = unitName;
    context->cppCodes = {header, source};
    TFileContext& added = *context;
    files.insert({baseName, std::move(context)});
    return added;
  }

  void run(std::vector<std::string> lines1 = {}, std::vector<std::string> lines3 = {}) {
    genPascalUnits(files, parseRepRecs(lines1, false), {}, parseRepRecs(lines3, false), {}, {},
                   onProgress, {".h", ".cpp"});
  }

  std::vector<std::string> messages() const {
    std::vector<std::string> result;
    for (const Report& report : reports)
      result.push_back(report.msg);
    return result;
  }

  TFileContexts files;
  std::vector<Report> reports;
  TOnProgress onProgress = [this](const std::string& msg, bool isError, double progress) {
    reports.push_back({msg, isError, progress});
  };
};

TEST_F(Conversion, AnEmptyTextPrintsTheFrameOfUnitTmp) {
  TFileContext& typed = addContext("", "", "", "");
  run();
  const std::string frame =
      "unit tmp;\r\n\r\ninterface\r\n\r\n\r\n\r\nimplementation\r\n\r\n\r\nend.\r\n";
  EXPECT_EQ(typed.pasText, frame);
  EXPECT_EQ(typed.finalPas, frame);
  EXPECT_TRUE(reports.empty());
  ASSERT_NE(typed.unitPas, nullptr);
  EXPECT_TRUE(gClassDefMap.Count() == 0);
}

TEST_F(Conversion, RuleListsAndBuiltInTablesRewriteTheCText) {
  TFileContext& context =
      addContext("calc", "ucalc",
                 "unsigned int end; int endpoint = 0x1F; long long big; char* s = (void*)p; "
                 "MAX_ITEMS; \"int\";",
                 "");
  run({"MAX_ITEMS%%%%100"});
  EXPECT_EQ(context.noMicros[0],
            "UInt32 ____AND____end; Int32 endpoint = 0x1F; Int64 big; PChar s = (Pointer)p; "
            "100; \"int\";");
  EXPECT_EQ(messages(), (std::vector<std::string>{"Converting", "Finding units...",
                                                  "Finding routines...", "Finding enums...",
                                                  "Finding 1D arrays...", "Finding structs...",
                                                  "Finding global declarations...", "Done."}));
  EXPECT_EQ(reports.back().progress, 1);

  // The marker of a reserved word becomes "&" in the final text.
  TSegmentList pascal = TSegmentList::fromText("x := ____AND____end;");
  applyRepRecs(genRepRecsFromArray(finalRepRecs, 0), pascal, onProgress);
  EXPECT_EQ(pascal.text(), "x := &end;");
}

TEST_F(Conversion, HeadersAreReadBeforeSources) {
  addContext("a", "ua", "int a;", "int a2;");
  TFileContext& sourceOnly = addContext("b", "ub", "", "int b;");
  TFileContext& unread = addContext("c", "uc", "struct { int x; } c;", "");
  std::vector<std::string> order;
  onProgress = [&](const std::string& msg, bool, double) {
    if (msg == "Converting") order.push_back("side");
  };
  clearTrace();
  run();
  EXPECT_EQ(order.size(), 4u);
  EXPECT_EQ(sourceOnly.noMicros[1], "Int32 b;");
  // A source without a header beside it is read as a header.
  EXPECT_TRUE(isHeadFile(sourceOnly, 1));
  EXPECT_FALSE(isHeadFile(*files.at("a"), 1));
  EXPECT_EQ(sourceOnly.noMicros[0], "");
  // Braces no finder took stay with their side.
  EXPECT_EQ(unread.unPaseredTexts[0], "struct { Int32 x; } c;");
  EXPECT_EQ(traceLines(), (std::vector<std::string>{"not parse >> uc 0"}));
}

TEST_F(Conversion, List3LeavesCommentsAndLiteralsAlone) {
  TFileContext& context = addContext("c", "c", "", "");
  run({}, {R"(interface%%%%interface 'c' \/\/ c)", "c%%%%X"});
  EXPECT_TRUE(context.finalPas.starts_with("unit X;\r\n\r\ninterface 'c' // c\r\n"))
      << context.finalPas;
  EXPECT_TRUE(context.pasText.starts_with("unit c;\r\n"));
}

TEST_F(Conversion, AFailingList3RuleStopsTheRun) {
  TFileContext& first = addContext("a", std::string(40, 'a') + "b", "", "");
  TFileContext& second = addContext("b", "ub", "", "");
  EXPECT_THROW(run({}, {"(a+)+;"}), std::runtime_error);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].msg.starts_with("regEx: (a+)+; , pass: , failed! message:"));
  EXPECT_TRUE(reports[0].isError);
  EXPECT_EQ(reports[0].progress, -1);
  EXPECT_EQ(first.finalPas, "");
  EXPECT_EQ(second.finalPas, "");
  EXPECT_EQ(gClassDefMap.Count(), 0);
}

TEST_F(Conversion, ReferencesToBaseNamesAreRenamed) {
  const std::string uses =
      R"(implementation%%%%implementation foo.Run; BAR . Stop; 'foo.x' \/\/ foo.y)";
  TFileContext& foo = addContext("foo", "ufoo", "", "");
  TFileContext& bar = addContext("bar", "ubar", "", "");
  run({}, {uses});
  EXPECT_NE(foo.finalPas.find("implementation foo.Run; ubar. Stop; 'foo.x' // foo.y"),
            std::string::npos)
      << foo.finalPas;
  EXPECT_NE(bar.finalPas.find("implementation ufoo.Run; BAR . Stop;"), std::string::npos)
      << bar.finalPas;
}

TEST(ReplaceUnitReferences, NamespacesAndOddNames) {
  TFileContexts files;
  auto context = std::make_unique<TFileContext>();
  context->orgUnitname = "main";
  context->finalPas = "a.b.Make; a.bc.Other; x+y.Z; Free;";
  TFileContext& main = *context;
  files.insert({"main", std::move(context)});
  TIgnoreCaseLinedMap<std::string> names;
  names.Add("a.b", "uab");
  names.Add("x+y", "uxy");  // a file name is no pattern
  names.Add("", "typed");   // a typed text has no base name
  names.Add("Free", "");    // nor a unit name
  replaceUnitReferences(names, files);
  EXPECT_EQ(main.finalPas, "uab.Make; a.bc.Other; uxy.Z; Free;");
}

TEST_F(Conversion, ATypedTextKeepsItsOwnNamespaceReferences) {
  TFileContext& typed = addContext("", "", "namespace ns {\r\n#define LIMIT ns.MAX\r\n}", "");
  run();
  EXPECT_NE(typed.finalPas.find("LIMIT = ns.MAX;"), std::string::npos) << typed.finalPas;
}

TEST_F(Conversion, WithoutAProgressCallbackNothingRuns) {
  TFileContext& context = addContext("a", "ua", "int a;", "");
  onProgress = nullptr;
  try {
    run();
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "No progress callback provided");
  }
  EXPECT_EQ(context.unitPas, nullptr);
}

}  // namespace
}  // namespace quillon
