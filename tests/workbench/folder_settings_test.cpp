/*
 * Tests the persistence side of the workbench: the TLruList history, list-value escaping, TIniFile
 * reading and writing, per-directory settings with their history and pruning, and where the
 * settings files are placed. The SettingsFiles fixture names its temp directory after both the
 * suite and the test, and clears it before and after each test. Durability checks write through
 * one TIniFile, call UpdateFile, and then reopen the path with a second instance, so only what
 * reached the disk is compared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "workbench/LRUList.h"
#include "workbench/file_pairing.h"
#include "workbench/folder_settings.h"
#include "workbench/settings.h"
#include "workbench/text_files.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// A fresh directory for one test, removed afterwards.
class SettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() /
          ("quillon-" + std::string(test->test_suite_name()) + "-" + test->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string path(const std::string& name) const { return (dir / name).string(); }

  fs::path dir;
};

TEST(LruList, AddMovesToFrontAndDropsTheOldestWhenFull) {
  TLruList<std::string> list(3);
  // Add puts an item first. Adding an item already present moves it to the front instead of
  // duplicating it.
  for (const char* dir : {"a", "b", "c", "a"})
    list.Add(dir);
  EXPECT_EQ(list.Items(), (Names{"a", "c", "b"}));  // "a" again: one entry, first
  // The list is at its capacity of 3, so adding "d" drops "b", the last entry.
  list.Add("d");
  EXPECT_EQ(list.Items(), (Names{"d", "a", "c"}));
  // Get also moves the item it returns to the front, as the next check shows. An index at or past
  // Count throws.
  EXPECT_EQ(list.Get(2), "c");
  EXPECT_EQ(list.Items(), (Names{"c", "d", "a"}));
  EXPECT_THROW(list.Get(3), std::out_of_range);
}

TEST(LruList, ALoadedRangeIsKeptWholeAndShrinksOnePerAdd) {
  TLruList<std::string> list(2);
  // AddRange keeps all four items even though the capacity is 2. The Add of "e" puts it first and
  // drops only "d" from the end, so the list does not fall straight back to capacity.
  list.AddRange({"a", "b", "c", "d"});
  EXPECT_EQ(list.Count(), 4u);
  list.Add("e");
  EXPECT_EQ(list.Items(), (Names{"e", "a", "b", "c"}));

  TLruList<std::string> none(0);
  // Even with capacity 0, the newest item is kept.
  none.Add("x");  // a list without room still takes the newest
  EXPECT_EQ(none.Items(), (Names{"x"}));
}

TEST(ListValue, LinesComeBackAsTheyWere) {
  // Each row must survive toListValue then fromListValue unchanged. The rows cover backslash-n
  // inside an item, backslash runs before n or at the end of an item, other escapes, leading
  // blanks, and empty items.
  const Names rows[] = {
      {"a%%%%b", "", "c"},        {R"(\n%%%%x)"},  // a pattern for a line break
      {R"(\\n)", R"(a\\\n)"},                      // backslash runs before n
      {R"(ends in \)", R"(\\)"},                   // backslash runs before the line end
      {R"(\d+\s*)", " lead", ""},                  // other escapes and blanks stay as typed
  };
  for (const Names& lines : rows) {
    SCOPED_TRACE(lines.front());
    EXPECT_EQ(fromListValue(toListValue(lines)), lines);
  }
  // A backslash already before n in an item is doubled, so it cannot be read back as an item
  // break.
  EXPECT_EQ(toListValue({R"(x\ny)"}), R"(x\\ny\n)");
  // A single backslash before n, as every list value holds it, is a break.
  EXPECT_EQ(fromListValue(R"(a\nb\nc\d\n)"), (Names{"a", "b", R"(c\d)"}));
}

TEST_F(SettingsFiles, IniValuesSurviveTheFile) {
  TIniFile ini(path("app.ini"));
  // These values hold a leading space, quotes, surrounding spaces and an empty string, all of
  // which must survive the file.
  ini.WriteString("parser", "mmMicro", toListValue({" int%%%%Int32", R"(\n%%%%)"}));
  ini.WriteString("save", "prefix", "\"u\"");
  ini.WriteString("save", "subfix", " _x ");
  ini.WriteBool("save", "BackUp", true);
  ini.WriteString("save", "empty", "");
  ini.UpdateFile();

  const TIniFile again(path("app.ini"));
  // Section and key names match regardless of case. Spaces and quotes in values come back
  // unchanged.
  EXPECT_EQ(again.ReadStrings("PARSER", "mmmicro"), (Names{" int%%%%Int32", R"(\n%%%%)"}));
  EXPECT_EQ(again.ReadString("save", "prefix", ""), "\"u\"");
  EXPECT_EQ(again.ReadString("save", "subfix", ""), " _x ");
  EXPECT_TRUE(again.ReadBool("Save", "backup", false));
  // An empty stored value gives the default, the same as a missing key.
  EXPECT_EQ(again.ReadString("save", "empty", "default"), "default");
  EXPECT_EQ(again.ReadString("save", "missing", "default"), "default");
  EXPECT_EQ(readConvertSettings(again).mmMicro, (Names{" int%%%%Int32", R"(\n%%%%)"}));
}

TEST_F(SettingsFiles, MissingOrGarbageFilesReadAsDefaults) {
  // The bytes include NUL, 0xFF, stray brackets and keys with no name. Both a missing file and
  // this garbage read as the default settings without throwing.
  std::ofstream(path("garbage.ini"), std::ios::binary) << std::string("\0\xff[[=\n=x\n\x80", 10);
  for (const char* name : {"missing.ini", "garbage.ini"}) {
    SCOPED_TRACE(name);
    const TIniFile ini(path(name));
    const TConvertSettings settings = readConvertSettings(ini);
    EXPECT_EQ(settings.mask, defaultFileMask());
    EXPECT_TRUE(settings.printCcode);
    EXPECT_FALSE(settings.backUp);
    EXPECT_FALSE(settings.autoFree);
    EXPECT_TRUE(settings.mmMicro.empty());
  }
}

TEST_F(SettingsFiles, AnUnwritableFileRaisesWithItsPath) {
  // UpdateFile into a directory that does not exist throws EFileError, and the message contains
  // the path.
  TIniFile ini(path("no-such-dir/app.ini"));
  ini.WriteString("open", "mask", "*.c");
  try {
    ini.UpdateFile();
    FAIL() << "no error";
  } catch (const EFileError& e) {
    EXPECT_NE(std::string(e.what()).find(path("no-such-dir")), std::string::npos) << e.what();
  }
  EXPECT_EQ(ini.ReadString("open", "mask", ""), "*.c");  // the change stays in memory
}

TEST_F(SettingsFiles, ADirectoryEditStartsFromItsStoredHistory) {
  TIniFile ini(path("app.folder.ini"));
  TDirectConfig fresh("open");
  // With nothing stored, the fallback directory is used with a trailing slash added, and it
  // becomes the only history entry.
  EXPECT_EQ(loadDirConfig(ini, fresh, "/exe"), "/exe/");
  EXPECT_EQ(fresh.Histroys.Items(), (Names{"/exe/"}));

  ini.WriteString("open", "directory", "/b");
  // Stored history entries are trimmed, blanks are dropped, and slashes are added. The current
  // directory "/b" is returned as "/b/" and moved to the front, giving /b/, /a/, /c/.
  ini.WriteStrings("open", "histroys", {"/a/", "  ", "/c ", "/b/"});
  TDirectConfig stored("open");
  EXPECT_EQ(loadDirConfig(ini, stored, "/exe"), "/b/");
  EXPECT_EQ(stored.Histroys.Items(), (Names{"/b/", "/a/", "/c/"}));
}

TEST_F(SettingsFiles, ChoosingDirectoriesKeepsTenInTheFile) {
  TIniFile ini(path("app.folder.ini"));
  TDirectConfig open("open");
  loadDirConfig(ini, open, "/0");
  // "/1" and "/1/" normalise to the same entry, so the history holds it once.
  saveDirConfig(ini, open, "/1");
  saveDirConfig(ini, open, "/1/");  // the same directory again: one entry
  EXPECT_EQ(open.Histroys.Items(), (Names{"/1/", "/0/"}));
  for (int i = 2; i <= 11; ++i)
    saveDirConfig(ini, open, "/" + std::to_string(i) + " ");
  ini.UpdateFile();

  const TIniFile again(path("app.folder.ini"));
  EXPECT_EQ(again.ReadString("open", "directory", ""), "/11");
  const Names history = again.ReadStrings("open", "histroys");
  ASSERT_EQ(history.size(), kHistoryCapacity);
  EXPECT_EQ(history.front(), "/11/");
  EXPECT_EQ(history.back(), "/2/");  // /0/ and /1/ went
}

TEST_F(SettingsFiles, PastTwelveSectionsOnlyTheChangedHistoryKeepsItsDirectories) {
  TIniFile ini(path("app.folder.ini"));
  TDirectConfig open("open"), save("save");
  loadDirConfig(ini, open, "/src");
  loadDirConfig(ini, save, "/out");
  saveDirConfig(ini, save, "/out");
  saveDirConfig(ini, open, "/src");
  // Per-directory writes create sections keyed by directory: /src/, /out/ and nine /oldN/.
  // Together with open and save, that makes 13.
  writeSelectedFile(ini, "/src", "a.c");
  writeExcludedFiles(ini, "/src", {"b.c"});
  writeUnitAffixes(ini, "/out", "u", ".pas");
  for (int i = 0; i < 9; ++i)
    writeSelectedFile(ini, "/old" + std::to_string(i), "x.c");
  ASSERT_EQ(ini.Sections().size(), 13u);

  // With more than twelve sections, saving drops every directory section missing from the save
  // history. Only /out/ survives, so /src/ loses its selected file.
  saveDirConfig(ini, save, "/out");  // 13 sections: prune by the save history
  ini.UpdateFile();
  const TIniFile again(path("app.folder.ini"));
  EXPECT_EQ(again.Sections(), (Names{"save", "open", "/out/"}));
  EXPECT_EQ(readUnitPrefix(again, "/out"), "u");
  EXPECT_EQ(readSelectedFile(again, "/src/"), "");
}

TEST_F(SettingsFiles, PerDirectoryMemoryHasItsDefaults) {
  TIniFile ini(path("app.folder.ini"));
  // With nothing stored, the prefix is empty and the suffix is ".pas". Directory keys match with
  // or without a trailing slash.
  EXPECT_EQ(readUnitPrefix(ini, "/out"), "");
  EXPECT_EQ(readUnitSuffix(ini, "/out"), ".pas");
  writeUnitAffixes(ini, "/out/", "u", "");
  EXPECT_EQ(readUnitPrefix(ini, "/out"), "u");
  EXPECT_EQ(readUnitSuffix(ini, "/out"), ".pas");  // an empty suffix reads as the default
  writeExcludedFiles(ini, "/src", {"a.c", "b.h"});
  EXPECT_EQ(readExcludedFiles(ini, "/src/"), (Names{"a.c", "b.h"}));
}

TEST_F(SettingsFiles, SettingsSitBesideTheProgramWhenItsDirectoryIsWritable) {
  // When the program's directory is writable, app.ini and app.folder.ini sit beside the program.
  // Otherwise they go under the config directory, which is created on demand.
  const TSettingsPaths beside = settingsPaths(path("app"), path("config"));
  EXPECT_EQ(beside.convertIni, path("app.ini"));
  EXPECT_EQ(beside.folderIni, path("app.folder.ini"));

  const TSettingsPaths elsewhere = settingsPaths("/no/such/dir/app", path("config"));
  EXPECT_EQ(elsewhere.convertIni, path("config/app.ini"));
  EXPECT_EQ(elsewhere.folderIni, path("config/app.folder.ini"));
  EXPECT_TRUE(fs::is_directory(path("config")));
}

}  // namespace
}  // namespace quillon
