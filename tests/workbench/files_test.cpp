/*
 * Exercises the workbench file layer through its public functions: pairing header and source names
 * into contexts by base name, file masks and extensions, listing and reading paired files, text
 * decoding and CR LF joining, saving with backups, and parsing convert settings. The TempDir
 * fixture gives each filesystem test its own directory under the system temp path, named after the
 * test, and deletes it before and after the test. Tests that build contexts compare them through
 * keysOf, which flattens each entry to key:header|source so a whole map compares as one vector.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "workbench/file_pairing.h"
#include "workbench/settings.h"
#include "workbench/text_files.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// A fresh directory for one test, removed afterwards.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory name includes the test name, so each TEST_F of this fixture works apart.
    // remove_all runs first to clear leftovers from an earlier run that stopped before TearDown.
    dir =
        fs::temp_directory_path() /
        ("quillon-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  void write(const std::string& name, const std::string& bytes) {
    // Binary mode writes the bytes unchanged, so line ends in the test data reach the file exactly
    // as given.
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  std::string bytesOf(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    // Reads the whole file as raw bytes. A missing file gives an empty string, because the failed
    // stream makes both iterators equal.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  Names filesInDir() {
    Names names;
    for (const auto& entry : fs::directory_iterator(dir))
      names.push_back(entry.path().filename().string());
    // directory_iterator yields entries in no set order, so the names are sorted to make
    // comparisons stable.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
};

Names keysOf(const TFileContexts& contexts) {
  Names keys;
  for (const auto& [key, context] : contexts)
    keys.push_back(key + ":" + context->cppFiles[0] + "|" + context->cppFiles[1]);
  return keys;
}

TEST(FilePairing, HeadersAndSourcesShareTheContextOfTheirBaseName) {
  // Keys are case sensitive, so Foo.h and foo.cpp stay apart. A later header for the same base
  // name takes the slot: foo.hpp replaces foo.h. A name such as data.h5 still lands in the header
  // slot, and x.CU takes the source slot after x.c.
  const struct {
    Names files;
    Names contexts;
  } rows[] = {
      {{"foo.h", "foo.cpp"}, {"foo:foo.h|foo.cpp"}},
      {{"Foo.h", "foo.cpp"}, {"Foo:Foo.h|", "foo:|foo.cpp"}},
      {{"foo.h", "foo.hpp"}, {"foo:foo.hpp|"}},
      {{"data.h5", "x.c", "x.CU"}, {"data:data.h5|", "x:|x.CU"}},
  };
  for (const auto& row : rows) {
    TFileContexts contexts;
    pairFiles(row.files, contexts);
    EXPECT_EQ(keysOf(contexts), row.contexts);
  }
}

TEST(FilePairing, NamesAndExtensions) {
  // A suffix starting with a dot is treated as an extension and left out of the unit name. Any
  // other suffix is appended: "u" + "foo" + "_x" gives "ufoo_x".
  EXPECT_EQ(pairUnitName("u", "foo", ".pas"), "ufoo");
  EXPECT_EQ(pairUnitName("u", "foo", "_x"), "ufoo_x");
  EXPECT_EQ(pairUnitName("", "foo", ".pas"), "foo");
  // Only the directory and the last extension are dropped, so "foo.tar.gz" keeps "foo.tar".
  EXPECT_EQ(baseName("dir/sub/foo.tar.gz"), "foo.tar");
  EXPECT_TRUE(isHeaderFile("a.HPP"));
  EXPECT_FALSE(isHeaderFile("a.c"));
  // A name with no dot has no extension and so is not a header.
  EXPECT_FALSE(isHeaderFile("h"));
  EXPECT_EQ(defaultFileMask(), "*.h;*.hpp;*.hxx;*.hh;*.c;*.cpp;*.cc;*.cxx;*.cu");
  EXPECT_EQ(fileExtensions(defaultFileMask()),
            (Names{".h", ".hpp", ".hxx", ".hh", ".c", ".cpp", ".cc", ".cxx", ".cu"}));
  // Mask items may be separated by semicolons or commas, with spaces around them ignored. Empty
  // items and items without an extension, like "readme", yield nothing.
  EXPECT_EQ(fileExtensions("*.h, *.c;;readme"), (Names{".h", ".c"}));
}

// Matching ignores case, including non-ASCII letters such as Ä against ä. ? stands for one
// character, [..] for a set, and [!..] for its complement. An unclosed [ matches itself, and *
// also matches an empty name. The mask must cover the whole name, so foo.cpp.bak fails *.cpp.
TEST(FilePairing, FileMasks) {
  const struct {
    const char* name;
    const char* mask;
    bool matches;
  } rows[] = {
      {"foo.cpp", "*.cpp", true},
      {"FOO.CPP", "*.cpp", true},
      {"foo.cpp", "*.c", false},
      {"foo.c", "f?o.c", true},
      {"fo.c", "f?o.c", false},
      {"a1.h", "a[0-9].h", true},
      {"ab.h", "a[0-9].h", false},
      {"ab.h", "a[!0-9].h", true},
      {"a[.h", "a[.h", true},
      {"Ärger.h", "ä*.h", true},
      {"x", "*", true},
      {"", "*", true},
      {"foo.cpp.bak", "*.cpp", false},
  };
  for (const auto& row : rows)
    EXPECT_EQ(matchesFileMask(row.name, row.mask), row.matches) << row.name << " " << row.mask;
}

TEST_F(TempDir, ListsMatchingFilesSortedAndReadsPairs) {
  // a.C matches *.c because case is ignored, notes.txt matches no mask, and the directory sub.h is
  // left out although its name matches.
  for (const char* name : {"b.cpp", "a.h", "b.h", "notes.txt", "a.C"})
    write(name, "int x;\n");
  fs::create_directory(dir / "sub.h");
  const Names files = listMatchingFiles(dir.string(), defaultFileMask());
  // The result is in byte order, so "a.C" sorts before "a.h" because 'C' is below 'h'.
  EXPECT_EQ(files, (Names{"a.C", "a.h", "b.cpp", "b.h"}));
  std::error_code listError;
  // Listing a missing directory returns an empty list and reports the error through the error_code
  // pointer.
  EXPECT_TRUE(listMatchingFiles((dir / "missing").string(), "*", &listError).empty());
  EXPECT_EQ(listError, std::errc::no_such_file_or_directory);

  TFileContexts contexts;
  Names replaced;
  // The callback is called with the old and new name whenever a slot that already held a different
  // file is overwritten.
  pairFiles(files, contexts, [&replaced](const std::string& old, const std::string& by) {
    replaced.push_back(old + ">" + by);
  });
  // a.C and a.h are two sides of one unit: nothing is replaced.
  EXPECT_TRUE(replaced.empty());
  // Adding a.hpp to the existing context "a" takes the header slot from a.h, which is reported
  // once.
  pairFiles({"a.hpp"}, contexts, [&replaced](const std::string& old, const std::string& by) {
    replaced.push_back(old + ">" + by);
  });
  EXPECT_EQ(replaced, (Names{"a.h>a.hpp"}));
  // Putting a.h back restores a header that exists on disk before the files are read.
  pairFiles({"a.h"}, contexts);
  auto pathOf = [this](const std::string& name) { return (dir / name).string(); };
  Names notes;
  auto note = [&notes](const std::string& line) { notes.push_back(line); };
  // The first read loads every slot, joining the text with CR LF. The unit name becomes prefix
  // plus base ("ua"), and orgUnitname keeps the bare base. A second read with nothing changed
  // returns false. notes gathers what both calls report: four lines in all.
  EXPECT_TRUE(readPairedFiles(contexts, pathOf, "u", ".pas", false, note));
  const TFileContext& a = *contexts.at("a");
  EXPECT_EQ(a.cppCodes[0], "int x;\r\n");
  EXPECT_EQ(a.unitName, "ua");
  EXPECT_EQ(a.orgUnitname, "a");
  EXPECT_FALSE(readPairedFiles(contexts, pathOf, "u", ".pas", false, note));
  EXPECT_EQ(notes.size(), 4u);

  // Text from the editor for b.cpp replaces that file's bytes, so the read counts as a change and
  // the slot holds the text as given.
  TEditorText edited{"b.cpp", "int y;"};
  EXPECT_TRUE(readPairedFiles(contexts, pathOf, "u", ".pas", false, note, &edited));
  EXPECT_EQ(contexts.at("b")->cppCodes[1], "int y;");

  TFileContexts missing;
  pairFiles({"gone.c"}, missing);
  // A file that cannot be read has no time, like a file never read.
  EXPECT_FALSE(readPairedFiles(missing, pathOf, "", ".pas", false, nullptr));
  EXPECT_EQ(missing.at("gone")->cppCodes[1], "");
  EXPECT_THROW(readPairedFiles(missing, pathOf, "", ".pas", true, nullptr), EFileError);
}

TEST(TextFiles, DecodesByteOrderMarksUtf8AndWindows1252) {
  const struct {
    std::string bytes;
    std::string text;
  } rows[] = {
      {"\xEF\xBB\xBF"
       "caf\xC3\xA9",
       "café"},
      {std::string("\xFF\xFE"
                   "c\0a\0f\0\xE9\0",
                   10),
       "café"},
      {std::string("\xFE\xFF\0c\xD8\x3D\xDE\x00", 8), "c\xF0\x9F\x98\x80"},
      {"caf\xC3\xA9", "café"},
      {"caf\xE9 \x80 \x9D", "café € \xC2\x9D"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(decodeText(row.bytes), row.text) << row.text;
  // LF, CR LF and a lone CR all become CR LF, and the result ends with exactly one line break;
  // "a\n" gains no second one.
  EXPECT_EQ(joinLinesCrLf("a\nb\r\nc\rd"), "a\r\nb\r\nc\r\nd\r\n");
  EXPECT_EQ(joinLinesCrLf("a\n"), "a\r\n");
}

TEST_F(TempDir, SavingWritesOnlyChangedTextAndKeepsABackup) {
  const std::string target = "ufoo.pas";
  // With both flags set, the file gets a UTF-8 byte order mark before the text. readTextFile drops
  // the mark again when reading.
  EXPECT_TRUE(saveTextFile(dir.string(), target, "unit a;\r\n", true, true));
  EXPECT_EQ(bytesOf(target), "\xEF\xBB\xBFunit a;\r\n");
  EXPECT_EQ(readTextFile((dir / target).string()), "unit a;\r\n");

  // Saving identical text returns false and writes nothing, so no backup appears.
  EXPECT_FALSE(saveTextFile(dir.string(), target, "unit a;\r\n", true, true));
  EXPECT_EQ(filesInDir(), (Names{"ufoo.pas"}));

  // Changed text moves the previous file to ufoo.<14 characters>.orig, which keeps the old bytes,
  // byte order mark included.
  EXPECT_TRUE(saveTextFile(dir.string(), target, "unit b;\r\n", true, true));
  const Names files = filesInDir();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_TRUE(files[0].starts_with("ufoo.") && files[0].ends_with(".orig") &&
              files[0].size() == std::string("ufoo.yyyymmddhhnnss.orig").size())
      << files[0];
  EXPECT_EQ(bytesOf(files[0]), "\xEF\xBB\xBFunit a;\r\n");
  EXPECT_EQ(bytesOf(target), "\xEF\xBB\xBFunit b;\r\n");

  // A missing target directory makes saveTextFile throw, and a missing file makes loadTextFile
  // throw. readTextFile returns an empty string for a missing file instead.
  EXPECT_THROW(saveTextFile((dir / "missing").string(), target, "x", false, true), EFileError);
  EXPECT_THROW(loadTextFile((dir / "missing.h").string()), EFileError);
  EXPECT_EQ(readTextFile((dir / "missing.h").string()), "");
}

// Saves within one second never replace the backup made before.
TEST_F(TempDir, BackupsOfOneSecondAreNumbered) {
  // Three saves in quick succession keep backups of both earlier texts, so backups made within one
  // second get distinct names. The third text stays in u.pas itself.
  for (const char* text : {"unit a;\r\n", "unit b;\r\n", "unit c;\r\n"})
    saveTextFile(dir.string(), "u.pas", text, true, true);
  std::vector<std::string> kept;
  for (const std::string& name : filesInDir())
    if (name.ends_with(".orig")) kept.push_back(bytesOf(name));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (Names{"\xEF\xBB\xBFunit a;\r\n", "\xEF\xBB\xBFunit b;\r\n"}));
}

TEST(Settings, ListValuesAndDefaults) {
  // Every item, empty ones included, is followed by a literal backslash-n, and fromListValue
  // splits the value back into the same three items.
  EXPECT_EQ(toListValue({"a%%%%b", "", "c"}), "a%%%%b\\n\\nc\\n");
  EXPECT_EQ(fromListValue("a%%%%b\\n\\nc\\n"), (Names{"a%%%%b", "", "c"}));
  // A rule holding backslash-n comes back whole.
  EXPECT_EQ(fromListValue(toListValue({R"(x\ny)"})), (Names{R"(x\ny)"}));

  // An empty settings text yields the defaults: the default mask, printCcode on, and backUp and
  // autoFree off.
  const TConvertSettings none = parseConvertSettings("");
  EXPECT_EQ(none.mask, defaultFileMask());
  EXPECT_TRUE(none.printCcode);
  EXPECT_FALSE(none.backUp);
  EXPECT_FALSE(none.autoFree);

  // Section and key names match regardless of case ([OPEN], printccode), and "0" and "1" read as
  // booleans. An empty BackUp value reads as false. List values split into items, and an absent
  // list such as mmMid stays empty.
  const TConvertSettings read = parseConvertSettings(
      "[OPEN]\r\nMask=*.c\r\n[save]\r\nprintccode=0\r\nAutoFree=1\r\nBackUp=\r\n"
      "[parser]\r\nmmMicro=int%%%%Int32\\nlong%%%%Int64\\n\r\nmmUnUses=windows\\n\r\n");
  EXPECT_EQ(read.mask, "*.c");
  EXPECT_FALSE(read.printCcode);
  EXPECT_TRUE(read.autoFree);
  EXPECT_FALSE(read.backUp);
  EXPECT_EQ(read.mmMicro, (Names{"int%%%%Int32", "long%%%%Int64"}));
  EXPECT_EQ(read.mmUnUses, (Names{"windows"}));
  EXPECT_TRUE(read.mmMid.empty());
}

}  // namespace
}  // namespace quillon
