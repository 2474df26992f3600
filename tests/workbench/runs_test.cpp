/*
 * Tests whole converter runs over files on disk. convertCheckedFiles is checked for reading only
 * what changed, using editor text, and rebuilding. convertText is checked on a selection, and
 * saveAllUnits for its notes and backups. The Runs fixture gives each test a clean temp directory.
 * Its run helper fills a TFileRun with prefix u, suffix .pas and that directory, ignores progress,
 * and returns the lines the run notes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "workbench/runs.h"
#include "workbench/text_files.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class Runs : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("quillon-runs-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  std::string openDir() const { return dir.string() + "/"; }

  // Runs over the given checked files; returns the notes of the run.
  Names run(TFileContexts& contexts, const Names& checked, bool rebuild = false,
            const std::string& editorFile = "", const std::string& editorText = "") {
    TFileRun files;
    files.openDir = openDir();
    files.checkedFiles = checked;
    files.prefix = "u";
    files.suffix = ".pas";
    files.rebuild = rebuild;
    files.editorFile = editorFile;
    files.editorText = editorText;
    Names notes;
    // Progress reports are discarded, and only the note lines are collected.
    convertCheckedFiles(
        contexts, files, TRunInput{}, [](const std::string&, bool, double) {},
        [&notes](const std::string& line) { notes.push_back(line); });
    return notes;
  }

  fs::path dir;
};

TEST_F(Runs, AFileRunReadsOnlyWhatChangedAndConvertsEveryUnit) {
  write("a.h", "int a(void);\n");
  write("a.c", "int a(void) { return 1; }\n");
  write("b.c", "int b;\n");
  TFileContexts contexts;
  // A first run notes nothing. a.c and a.h share context "a", with the header in slot 0, and every
  // read text gets CR LF line ends.
  EXPECT_EQ(run(contexts, {"a.c", "a.h", "b.c"}), Names{});
  ASSERT_EQ(contexts.size(), 2u);
  EXPECT_EQ(contexts["a"]->cppFiles, (std::array<std::string, 2>{"a.h", "a.c"}));
  EXPECT_EQ(contexts["a"]->cppCodes[1], "int a(void) { return 1; }\r\n");
  EXPECT_EQ(contexts["b"]->unitName, "ub");
  EXPECT_NE(contexts["b"]->finalPas, "");

  // When nothing changed, each file is noted as the same file with its full path, followed by a
  // final "no files changed".
  EXPECT_EQ(run(contexts, {"a.c", "a.h", "b.c"}),
            (Names{"same file:" + openDir() + "a.h", "same file:" + openDir() + "a.c",
                   "same file:" + openDir() + "b.c", "no files changed"}));

  // The editor's text stands in for its file, with CR LF line ends.
  const Names notes = run(contexts, {"a.c", "a.h", "b.c"}, false, "a.c", "int z;\nint w;");
  // The editor text for a.c counts as a change, so only the other two files are noted. That text
  // is joined with CR LF, and a final line end is added.
  EXPECT_EQ(notes.size(), 2u);  // a.h and b.c are the same files
  EXPECT_EQ(contexts["a"]->cppCodes[1], "int z;\r\nint w;\r\n");

  // A rebuild starts from the checked files alone.
  run(contexts, {"a.h"}, true);
  ASSERT_EQ(contexts.size(), 1u);
  EXPECT_EQ(contexts["a"]->cppFiles, (std::array<std::string, 2>{"a.h", ""}));
  EXPECT_EQ(contexts["a"]->cppCodes[1], "");
}

TEST_F(Runs, ASelectionRunConvertsTheTextAsANamelessHeader) {
  // The selection becomes a single context with its text in the header slot. The built-in rules
  // turn "unsigned int" into UInt32, and a unit model is produced.
  const TFileContexts contexts =
      convertText("unsigned int y;", "", TRunInput{}, [](const std::string&, bool, double) {});
  ASSERT_EQ(contexts.size(), 1u);
  const TFileContext& context = *contexts.begin()->second;
  EXPECT_EQ(context.cppCodes[0], "unsigned int y;\r\n");
  EXPECT_NE(context.noMicros[0].find("UInt32 y;"), std::string::npos) << context.noMicros[0];
  EXPECT_NE(context.unitPas, nullptr);
}

TEST_F(Runs, SaveAllSavesEveryUnitItCanAndNamesTheOthers) {
  TFileContexts contexts;
  for (const char* name : {"ua", "ub", "uc"}) {
    auto context = std::make_unique<TFileContext>();
    context->unitName = name;
    context->finalPas = std::string("unit ") + name + ";\r\n";
    contexts.insert({name, std::move(context)});
  }
  // A directory named ub.pas makes that unit's save fail. The other units are still saved: the
  // result is false, and the notes name the failing path.
  fs::create_directories(dir / "ub.pas");  // a directory in the way
  Names notes;
  const auto note = [&notes](const std::string& line) { notes.push_back(line); };
  EXPECT_FALSE(saveAllUnits(contexts, openDir(), false, note));
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[0], "check and save file: ua");
  EXPECT_NE(notes[1].find((dir / "ub.pas").string()), std::string::npos) << notes[1];
  EXPECT_EQ(notes[3], "check and save file: uc");
  EXPECT_EQ(readTextFile((dir / "uc.pas").string()), "unit uc;\r\n");

  // Unchanged texts write nothing and keep no backups.
  fs::remove_all(dir / "ub.pas");
  notes.clear();
  // With the backup flag on, ua and uc are unchanged and ub has no earlier file, so nothing is
  // backed up. Each .orig file would add 100 to the count, so a total of 3 means three plain
  // files.
  EXPECT_TRUE(saveAllUnits(contexts, openDir(), true, note));
  EXPECT_EQ(notes.size(), 3u);
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir))
    files += entry.path().extension() == ".orig" ? 100 : 1;
  EXPECT_EQ(files, 3u);
}

}  // namespace
}  // namespace quillon
