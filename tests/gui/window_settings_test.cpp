// The window's settings: what a first start shows, what each change writes,
// and what the next start reads back.
#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "tests/gui/window_test_util.h"
#include "workbench/file_pairing.h"
#include "workbench/gui/directory_edit.h"
#include "workbench/settings.h"

namespace quillon {

// Each test gets a fresh fixture in init, so its temporary directory and both settings files start
// empty. A second fx.start() inside a test keeps that directory and so reads back what the first
// window wrote.
class WindowSettingsTest : public QObject {
  Q_OBJECT

 private:
  TWindowFixture fx;

  // Collects the texts of the ListBox1 items in list order; the failing-write test counts them to
  // see how many messages were shown.
  QStringList messages() const {
    QStringList lines;
    auto* list = fx.child<QListWidget>("ListBox1");
    for (int i = 0; i < list->count(); ++i)
      lines << list->item(i)->text();
    return lines;
  }

 private slots:
  void init() { fx = {}; }
  // Closes the window through close(), as a user would, before the next init replaces the fixture.
  void cleanup() { fx.stop(); }

  // No settings files exist yet, so every field shows its built-in default. Both directories fall
  // back to the program's directory, the suffix is .pas, and only the C-code box is checked.
  void aFirstStartShowsTheDefaults() {
    fx.start();
    QCOMPARE(fx.child<QLineEdit>("edFileFilter")->text().toStdString(), defaultFileMask());
    QVERIFY(fx.child<QCheckBox>("ckPrintCcode")->isChecked());
    QVERIFY(!fx.child<QCheckBox>("ckBackUp")->isChecked());
    QVERIFY(!fx.child<QCheckBox>("ckAutoFree")->isChecked());
    QCOMPARE(fx.child<QLineEdit>("edOpenDirectory")->text(), fx.exeDir());
    QCOMPARE(fx.child<QLineEdit>("edSavePath")->text(), fx.exeDir());
    QCOMPARE(fx.child<QLineEdit>("edSubFix")->text(), QString(".pas"));
    QVERIFY(fx.child<QsciScintilla>("mmMicro")->text().isEmpty());
  }

  void everyChangeIsReadBackAtTheNextStart() {
    const QString src = fx.makeDir("src", {"a.c", "a.h"}), out = fx.makeDir("out");
    fx.start();
    fx.child<TDirectoryEdit>("edOpenDirectory")->setDirectory(src, true);
    fx.child<TDirectoryEdit>("edSavePath")->setDirectory(out, true);
    fx.child<QLineEdit>("edPrefix")->setText("u");
    fx.child<QLineEdit>("edSubFix")->setText("_x");
    auto* filter = fx.child<QLineEdit>("edFileFilter");
    // Selecting all first makes the typed keys replace the default mask instead of adding to it,
    // and Return ends the edit as a user would.
    filter->selectAll();
    QTest::keyClicks(filter, "*.c");
    QTest::keyClick(filter, Qt::Key_Return);
    // Each click flips its box from the default seen at first start: BackUp and AutoFree go on,
    // PrintCcode goes off.
    fx.child<QCheckBox>("ckBackUp")->click();
    fx.child<QCheckBox>("ckPrintCcode")->click();
    fx.child<QCheckBox>("ckAutoFree")->click();
    auto* rules = fx.child<QsciScintilla>("mmMicro");
    // Two rules with %%%% separators. The C++ escape makes the second rule start with a literal
    // backslash and n, not a line break.
    rules->setText("int%%%%Int32\n\\n\\s*%%%%x\n");
    // The rule editor is stored only on focus-out, so without this the second start would show an
    // empty editor.
    TWindowFixture::leave(rules);

    // Same fixture, so the new window reads the settings files just written.
    fx.start();
    QCOMPARE(fx.child<QLineEdit>("edOpenDirectory")->text(), src);
    QCOMPARE(fx.child<QLineEdit>("edSavePath")->text(), out);
    QCOMPARE(fx.child<QLineEdit>("edPrefix")->text(), QString("u"));
    QCOMPARE(fx.child<QLineEdit>("edSubFix")->text(), QString("_x"));
    QCOMPARE(fx.child<QLineEdit>("edFileFilter")->text(), QString("*.c"));
    QVERIFY(fx.child<QCheckBox>("ckBackUp")->isChecked());
    QVERIFY(!fx.child<QCheckBox>("ckPrintCcode")->isChecked());
    QVERIFY(fx.child<QCheckBox>("ckAutoFree")->isChecked());
    // The rule holding backslash-n comes back as one line.
    QCOMPARE(fx.child<QsciScintilla>("mmMicro")->text(),
             QString("int%%%%Int32\r\n\\n\\s*%%%%x\r\n"));
    // The file list is filled from the restored open directory, which holds a.c and a.h.
    auto* files = fx.child<QListWidget>("FileListBox1");
    QCOMPARE(files->count(), 1);  // the filter *.c
    QCOMPARE(files->item(0)->text(), QString("a.c"));
  }

  void aRuleEditorIsStoredWhenItLosesTheFocus() {
    fx.start();
    auto* rules = fx.child<QsciScintilla>("mmAfter");
    rules->setText("Foo%%%%Bar\n");
    // Setting the text alone writes nothing: the settings file has no mmAfter entry until the
    // editor loses the focus.
    QCOMPARE(readConvertSettings(TIniFile(fx.convertIni())).mmAfter.size(), size_t{0});
    TWindowFixture::leave(rules);
    QCOMPARE(readConvertSettings(TIniFile(fx.convertIni())).mmAfter,
             std::vector<std::string>{"Foo%%%%Bar"});
  }

  // The folder settings are written before the first start. A section named by the directory's
  // path holds the excluded names and the selected file, and the open section holds the directory
  // to show.
  void theFileListKeepsCheckMarksAndTheSelectionOfItsDirectory() {
    const QString src = fx.makeDir("src", {"a.c", "b.h", "c.cpp", "notes.txt"});
    TIniFile folder(fx.folderIni());
    folder.WriteStrings(src.toStdString(), "exclude", {"B.H"});
    folder.WriteString(src.toStdString(), "Selected", "c.cpp");
    folder.WriteString("open", "directory", src.toStdString());
    // The ini goes into the program's directory before start() would create it, so the directory
    // is made here.
    QDir().mkpath(fx.exeDir());
    folder.UpdateFile();

    fx.start();
    auto* files = fx.child<QListWidget>("FileListBox1");
    // Four files exist but only three are listed, notes.txt being left out; the test expects a.c,
    // b.h and c.cpp in that order.
    QCOMPARE(files->count(), 3);
    QCOMPARE(files->item(0)->checkState(), Qt::Checked);
    QCOMPARE(files->item(1)->checkState(), Qt::Unchecked);  // excluded, whatever the case
    QCOMPARE(files->item(2)->checkState(), Qt::Checked);
    QCOMPARE(files->currentItem()->text(), QString("c.cpp"));
  }

  void aStoredDirectoryThatIsGoneGivesTheProgramsDirectory() {
    QDir().mkpath(fx.exeDir());
    TIniFile folder(fx.folderIni());
    // The stored path resolves to a gone directory beside bin under the temporary one, which is
    // never created.
    folder.WriteString("open", "directory", (fx.exeDir() + "../gone/").toStdString());
    folder.UpdateFile();
    fx.start();
    QCOMPARE(fx.child<QLineEdit>("edOpenDirectory")->text(), fx.exeDir());
  }

  void aGarbageSettingsFileStartsWithTheDefaults() {
    QDir().mkpath(fx.exeDir());
    // The explicit length of 20 keeps the leading zero byte and the bytes after it in the file.
    TWindowFixture::writeFile(QString::fromStdString(fx.convertIni()),
                              QByteArray("\0\xff[[save]\nBackUp\n=1\x80", 20));
    // A section header with no closing bracket.
    TWindowFixture::writeFile(QString::fromStdString(fx.folderIni()), "[open\ndirectory=\n");
    fx.start();
    QCOMPARE(fx.child<QLineEdit>("edFileFilter")->text().toStdString(), defaultFileMask());
    QVERIFY(!fx.child<QCheckBox>("ckBackUp")->isChecked());
    // Neither malformed file stops the start: the filter, the backup box and the open directory
    // all show their defaults.
    QCOMPARE(fx.child<QLineEdit>("edOpenDirectory")->text(), fx.exeDir());
  }

  void aSettingsFileThatCannotBeWrittenGivesOneMessage() {
    fx.start();
    QFile::remove(QString::fromStdString(fx.convertIni()));
    QDir().mkpath(QString::fromStdString(fx.convertIni()));  // a directory in the way
    // Each click tries to write the settings file. The test expects the two failed writes to give
    // one message, naming the file's path.
    fx.child<QCheckBox>("ckBackUp")->click();
    fx.child<QCheckBox>("ckAutoFree")->click();
    const QStringList lines = messages();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(QString::fromStdString(fx.convertIni())), qPrintable(lines[0]));
  }

  // Twelve choices over eleven names: d0 to d10, then d0 again. The history holds kHistoryCapacity
  // entries, newest first. The repeated d0 is moved to the top instead of being stored twice, so
  // d10 is second.
  void choosingDirectoriesKeepsTenInTheHistory() {
    fx.start();
    auto* edit = fx.child<TDirectoryEdit>("edSavePath");
    for (int i = 0; i < 12; ++i)
      edit->setDirectory(fx.makeDir(QString("d%1").arg(i % 11)), true);
    const std::vector<std::string> history =
        TIniFile(fx.folderIni()).ReadStrings("save", "histroys");
    QCOMPARE(history.size(), kHistoryCapacity);
    QCOMPARE(QString::fromStdString(history[0]), fx.makeDir("d0"));
    QCOMPARE(QString::fromStdString(history[1]), fx.makeDir("d10"));
  }
};

}  // namespace quillon

QTEST_MAIN(quillon::WindowSettingsTest)
#include "window_settings_test.moc"
