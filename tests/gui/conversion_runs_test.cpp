// Conversion runs and saving, as a user drives them: clicks in the file
// list, check marks, edits and selections in the C editor, the buttons.
#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/gui/window_test_util.h"
#include "workbench/gui/directory_edit.h"
#include "workbench/text_files.h"

namespace quillon {

// Drives a real main window through TWindowFixture over a small tree of C files and checks what a
// user would see: the four editors, the message list, the last notice and the files written to the
// output directory. Before each slot, init swaps in a fresh fixture and rewrites the files, and
// cleanup stops the window. A slot calls start to open the window on src with out as the save
// path. Clicks and buttons can start a run, so waitForRuns is called before any result is read.
class ConversionRunsTest : public QObject {
  Q_OBJECT

 private:
  TWindowFixture fx;
  // Paths of the source and output directories; file names are appended to them as plain strings.
  QString src, out;

  // A header/source pair, a lone header and a lone source.
  void makeFiles() {
    src = fx.makeDir("src");
    out = fx.makeDir("out");
    TWindowFixture::writeFile(src + "calc.h", "int add(int a, int b);\n");
    TWindowFixture::writeFile(src + "calc.cpp",
                              "#include \"calc.h\"\nint add(int a, int b) { return a + b; }\n");
    // only.h and lone.c have no partner, so each is expected to become a unit of its own (only,
    // lone), while calc.h and calc.cpp share the unit calc.
    TWindowFixture::writeFile(src + "only.h", "unsigned int only;\n");
    TWindowFixture::writeFile(src + "lone.c", "long long lone;\n");
  }

  TfrmMain* start() {
    TfrmMain* window = fx.start(src.toStdString());
    // Every saving slot writes into out through this path; saveAllWritesEveryUnit later clears it
    // to get the empty-path notice.
    fx.child<TDirectoryEdit>("edSavePath")->setDirectory(out, true);
    return window;
  }

  QString text(const char* editor) const { return fx.child<QsciScintilla>(editor)->text(); }

  // QTRY_VERIFY_WITH_TIMEOUT keeps processing events while it polls, so the run can finish; a run
  // still going after 60 seconds fails the slot.
  void waitForRuns() { QTRY_VERIFY_WITH_TIMEOUT(!fx.window()->isRunning(), 60000); }

  void click(const QString& name) {
    auto* files = fx.child<QListWidget>("FileListBox1");
    const auto found = files->findItems(name, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    // The click lands in the viewport at the centre of the item, as a user's would, so the list's
    // own selection handling starts the run that waitForRuns then awaits.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                      files->visualItemRect(found.first()).center());
    waitForRuns();
  }

  QStringList messages() const {
    QStringList lines;
    auto* list = fx.child<QListWidget>("ListBox1");
    for (int i = 0; i < list->count(); ++i)
      lines << list->item(i)->text();
    return lines;
  }

  // The text of the notice shown last.
  QString notice() const {
    // When several notices have been shown, the last child dialog is taken; with none, the empty
    // string lets aFailingRuleEndsTheRunWithItsMessage check that no notice appeared.
    const auto dialogs = fx.window()->findChildren<QDialog*>("noticeDialog");
    return dialogs.isEmpty() ? QString() : dialogs.last()->findChild<QLabel*>("noticeText")->text();
  }

  static QByteArray bytesOf(const QString& path) {
    QFile file(path);
    // An unreadable or missing file gives an empty array, so such a file fails the comparison
    // rather than this helper.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

 private slots:
  void init() {
    // Assigning a fresh fixture ensures no window, directory or setting from the previous slot
    // carries over.
    fx = {};
    makeFiles();
  }
  void cleanup() { fx.stop(); }

  void selectingAFileFillsTheFourEditors() {
    start();
    click("calc.cpp");
    // The file was written with "\n" line ends, but the editor is expected to show them as "\r\n".
    QCOMPARE(text("edCCode"),
             QString("#include \"calc.h\"\r\nint add(int a, int b) { return a + b; }\r\n"));
    QVERIFY2(text("edCCodeReplaced").contains("Int32 add(Int32 a, Int32 b)"),
             qPrintable(text("edCCodeReplaced")));
    QVERIFY(text("edPascalCode").contains("unit calc;"));
    QVERIFY(text("edPascalCodeRelaced").contains("unit calc;"));
    QCOMPARE(fx.child<QLabel>("lbFileName")->text(), QString("calc.pas"));

    // Each file is converted on its own: int, unsigned int and long long come out as Int32, UInt32
    // and Int64.
    click("calc.h");
    QCOMPARE(text("edCCode"), QString("int add(int a, int b);\r\n"));
    QVERIFY(text("edCCodeReplaced").contains("Int32 add(Int32 a, Int32 b);"));
    click("only.h");
    QVERIFY(text("edCCodeReplaced").contains("UInt32 only;"));
    QVERIFY(text("edPascalCodeRelaced").contains("unit only;"));
    click("lone.c");
    QVERIFY(text("edCCodeReplaced").contains("Int64 lone;"));
    QVERIFY(text("edPascalCodeRelaced").contains("unit lone;"));
  }

  void aSecondClickReadsNothingAndShowsTheSameTexts() {
    start();
    click("calc.cpp");
    const QString shown = text("edPascalCodeRelaced");
    click("calc.cpp");
    // A second click on unchanged files reports each of the four as "same file" in name order,
    // then "no files changed", and the shown Pascal and the model stay as they were.
    QCOMPARE(messages(),
             QStringList({"same file:" + src + "calc.h", "same file:" + src + "calc.cpp",
                          "same file:" + src + "lone.c", "same file:" + src + "only.h",
                          "no files changed"}));
    QCOMPARE(text("edPascalCodeRelaced"), shown);
    QVERIFY(fx.window()->model());
  }

  void aClearedCheckMarkLeavesTheRunAndIsRemembered() {
    start();
    click("calc.h");
    QVERIFY(!text("edCCodeReplaced").isEmpty());
    auto* files = fx.child<QListWidget>("FileListBox1");
    files->findItems("calc.h", Qt::MatchExactly).first()->setCheckState(Qt::Unchecked);
    // Leaving the list after the check mark changes is what starts the new run here.
    TWindowFixture::leave(files);
    waitForRuns();
    QCOMPARE(text("edCCodeReplaced"), QString());  // the header is converted no more

    // A second start reads the check state back, so the cleared mark must have been stored.
    start();
    QCOMPARE(fx.child<QListWidget>("FileListBox1")
                 ->findItems("calc.h", Qt::MatchExactly)
                 .first()
                 ->checkState(),
             Qt::Unchecked);
  }

  void editingTheCTextConvertsTheEditedText() {
    start();
    click("calc.cpp");
    auto* editor = fx.child<QsciScintilla>("edCCode");
    editor->setFocus();
    editor->setCursorPosition(0, 0);
    // The typing goes in before "#include" without a line break, hence the expected "int
    // x;#include".
    QTest::keyClicks(editor, "int x;");
    waitForRuns();
    QVERIFY2(text("edCCodeReplaced").startsWith("Int32 x;#include"),
             qPrintable(text("edCCodeReplaced")));
    QVERIFY(text("edCCode").startsWith("int x;#include"));  // the typing stays
    QVERIFY(!bytesOf(src + "calc.cpp").contains("int x;"));
  }

  void aSelectionIsConvertedAlone() {
    start();
    click("calc.cpp");
    auto* editor = fx.child<QsciScintilla>("edCCode");
    editor->setSelection(1, 0, 1, 21);  // "int add(int a, int b)"
    QTest::mouseRelease(editor->viewport(), Qt::LeftButton, {}, QPoint(40, 5));
    waitForRuns();
    QCOMPARE(text("edCCodeReplaced"), QString("Int32 add(Int32 a, Int32 b)\r\n"));
    QCOMPARE(text("edCCode"),
             QString("#include \"calc.h\"\r\nint add(int a, int b) { return a + b; }\r\n"));
  }

  void saveWritesTheFinalPascalWhenItChanged() {
    start();
    click("calc.cpp");
    fx.child<QPushButton>("btnSave")->click();
    QCOMPARE(notice(), QString("save ok!"));
    const QByteArray saved = bytesOf(out + "calc.pas");
    // The written file is the UTF-8 byte order mark (EF BB BF) followed by the final editor's
    // text.
    QCOMPARE(saved, "\xEF\xBB\xBF" + text("edPascalCodeRelaced").toUtf8());
    QVERIFY(saved.contains("unit calc;\r\n"));

    fx.child<QCheckBox>("ckBackUp")->click();
    fx.child<QPushButton>("btnSave")->click();  // unchanged: nothing written, no backup
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList({"calc.pas"}));
    auto* final = fx.child<QsciScintilla>("edPascalCodeRelaced");
    // The edit makes the final text differ from the saved file, so the next save writes it and,
    // with backup checked, keeps exactly one calc.*.orig copy.
    final->setText(final->text() + "// edited\r\n");
    fx.child<QPushButton>("btnSave")->click();
    QCOMPARE(QDir(out).entryList({"calc.*.orig"}, QDir::Files).size(), 1);
    QVERIFY(bytesOf(out + "calc.pas").endsWith("// edited\r\n"));
  }

  void saveAllWritesEveryUnit() {
    start();
    click("calc.cpp");
    fx.child<QPushButton>("btnBatchSave")->click();
    waitForRuns();
    // Four source files give three units, because calc.h and calc.cpp are written together as
    // calc.pas.
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList({"calc.pas", "lone.pas", "only.pas"}));
    QVERIFY(messages().contains("check and save file: only"));
    QCOMPARE(notice(), QString("batch save files ok"));
    QVERIFY(bytesOf(out + "lone.pas").startsWith("\xEF\xBB\xBFunit lone;\r\n"));

    fx.child<TDirectoryEdit>("edSavePath")->setDirectory("", true);
    fx.child<QPushButton>("btnBatchSave")->click();
    QCOMPARE(notice(), QString("save failed! savePath is empty"));
    fx.child<QPushButton>("btnSave")->click();
    QCOMPARE(notice(), QString("save failed! savePath is empty"));
  }

  void anotherOpenDirectoryLeavesTheUnitsOfTheFirstBehind() {
    start();
    click("calc.cpp");
    const QString other = fx.makeDir("other");
    TWindowFixture::writeFile(other + "x.c", "int x;\n");
    // After the open directory changes, a batch save writes only x.pas, so the units read from src
    // must have been dropped.
    fx.child<TDirectoryEdit>("edOpenDirectory")->setDirectory(other, true);
    click("x.c");
    fx.child<QPushButton>("btnBatchSave")->click();
    waitForRuns();
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList({"x.pas"}));
  }

  void aFailingRuleEndsTheRunWithItsMessage() {
    // In slow.c, 40 a's followed by b cannot match (a+)+;, and that nested quantifier makes a
    // backtracking engine try a huge number of splits. The slot expects an error report for that
    // rule, not a hang.
    TWindowFixture::writeFile(src + "slow.c", QByteArray(40, 'a') + "b;\n");
    start();
    auto* rules = fx.child<QsciScintilla>("mmMicro");
    rules->setText("(a+)+;%%%%x\n");
    click("calc.cpp");
    const QStringList lines = messages();
    const auto report = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
      return line.startsWith("regEx: (a+)+; , pass:x , failed! message:");
    });
    QVERIFY2(report != lines.end(), qPrintable(lines.join('\n')));
    QVERIFY(report + 1 != lines.end());         // then the error's own message
    QCOMPARE(text("edPascalCode"), QString());  // nothing shown
    QCOMPARE(notice(), QString());
  }

  void aLargeDirectoryConvertsWhileTheWindowAnswers() {
    // The 300 files are named f000.c to f299.c; each holds 20 copies of three declarations.
    for (int i = 0; i < 300; ++i)
      TWindowFixture::writeFile(
          src + QString("f%1.c").arg(i, 3, 10, QChar('0')),
          QByteArray("unsigned int v;\nlong long w;\nint f(int a);\n").repeated(20));
    start();
    int answered = 0;
    QTimer ticker;
    // Ticks that come every millisecond while a run is going can only be counted if the event loop
    // keeps turning during the batch.
    connect(&ticker, &QTimer::timeout, [&] { answered += fx.window()->isRunning(); });
    ticker.start(1);
    fx.child<QPushButton>("btnBatch")->click();
    QVERIFY(fx.window()->isRunning());  // the click returned before the run ended
    waitForRuns();
    QVERIFY(answered > 0);
    QCOMPARE(notice(), QString("batch convert ok!"));
    // At least one "Done." line is expected for each of the 300 files.
    QVERIFY(messages().count("Done.") >= 300);
  }
};

}  // namespace quillon

// QTEST_MAIN supplies main, which creates the application and runs each private slot of the class
// in turn.
QTEST_MAIN(quillon::ConversionRunsTest)
#include "conversion_runs_test.moc"
