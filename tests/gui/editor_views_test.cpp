// The linked editor views: clicks in the mid Pascal editor select model
// elements and mark their lines, messages lead to their place, the search
// box counts matches, bad rules are underlined, and the keys a programmer
// expects work.
#include <Qsci/qsciscintilla.h>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "tests/gui/window_test_util.h"
#include "tests/workbench/navigation_unit.h"
#include "translate/text_case.h"
#include "workbench/gui/code_editors.h"

namespace quillon {

class EditorViewsTest : public QObject {
  Q_OBJECT

 private:
  TWindowFixture fx;
  TNavigationUnit nav;

  QsciScintilla* editor(const char* name) const { return fx.child<QsciScintilla>(name); }

  // Shows the hand-made unit as a run would.
  void showNavigationUnit() {
    nav = makeNavigationUnit();
    fx.window()->showUnit(nav.cText, nav.cText, nav.pasText, nav.pasText, std::move(nav.unit));
  }

  // The first line (from 0) of an editor that holds `text`.
  static int lineOf(QsciScintilla* editor, const QString& text) {
    for (int line = 0; line < editor->lines(); ++line)
      if (editor->text(line).contains(text)) return line;
    qFatal("no line holds %s", qPrintable(text));
  }

  // A mouse click at the start of a line.
  static void clickLine(QsciScintilla* editor, int line) {
    editor->ensureLineVisible(line);
    const long position = editor->positionFromLineIndex(line, 1);
    const int x = static_cast<int>(
        editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position));
    const int y = static_cast<int>(
        editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position) + 4);
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(x, y));
  }

  static QList<int> markedLines(QsciScintilla* editor) {
    QList<int> lines;
    for (int line = 0; line < editor->lines(); ++line)
      if (editor->markersAtLine(line) & (1 << kElementMarker)) lines << line;
    return lines;
  }

  static QList<int> range(int first, int last) {
    QList<int> lines;
    for (int line = first; line <= last; ++line)
      lines << line;
    return lines;
  }

  // A double click, as the list sees it: a click, then a second one.
  static void doubleClick(QListWidget* list, int row) {
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }

  // The caret as the position pane shows it, counted from 1.
  static QString caretPlace(QsciScintilla* editor) {
    int line, index;
    editor->getCursorPosition(&line, &index);
    return QString("[Line:%1,Col%2]").arg(line + 1).arg(index + 1);
  }

  QString elementPane() const { return fx.child<QLabel>("StatusPanel5")->text(); }

 private slots:
  void init() {
    fx = {};
    fx.start();
    QVERIFY(QTest::qWaitForWindowExposed(fx.window()));
  }
  void cleanup() { fx.stop(); }

  void aClickSelectsTheRoutineFieldOrClassAndMarksItsLines() {
    showNavigationUnit();
    const QString fooC = "class Foo {", getC = "int Foo::get() {";
    const struct {
      QString clicked;        // a mid Pascal line holding this is clicked
      QString caption;        // shown in the status bar
      QString firstC, lastC;  // the C lines marked
      QString firstPas;       // the first Pascal line marked
    } rows[] = {
        {"Result := count;", "get (get)", getC, "}", "Result := count;"},
        {"count : Int32;", "TFoo (Foo)", fooC, "};", "TFoo = class"},
        {"TFoo = class", "TFoo (Foo)", fooC, "};", "TFoo = class"},
    };
    QsciScintilla* cCode = editor("edCCode");
    QsciScintilla* pascal = editor("edPascalCode");
    for (const auto& row : rows) {
      const int clicked = lineOf(pascal, row.clicked);
      clickLine(pascal, clicked);
      QCOMPARE(elementPane(), row.caption);
      const int firstC = lineOf(cCode, row.firstC);
      int lastC = firstC;
      while (!cCode->text(lastC).startsWith(row.lastC))
        ++lastC;
      QCOMPARE(markedLines(cCode), range(firstC, lastC));
      QCOMPARE(markedLines(editor("edCCodeReplaced")), range(firstC, lastC));
      const QList<int> marked = markedLines(pascal);
      QVERIFY(!marked.isEmpty());
      QCOMPARE(marked.first(), lineOf(pascal, row.firstPas));
      QVERIFY(marked.contains(clicked));
      int end = marked.first();  // the element's own "end;" is marked too
      while (!pascal->text(end).trimmed().startsWith("end;"))
        ++end;
      QVERIFY(marked.contains(end));
      QCOMPARE(markedLines(editor("edPascalCodeRelaced")), marked);
      // All four editors show the line before the element's first C line on top.
      for (const char* name : {"edCCode", "edCCodeReplaced", "edPascalCode", "edPascalCodeRelaced"})
        QCOMPARE(editor(name)->firstVisibleLine(), firstC - 1);
    }
    QCOMPARE(fx.window()->selectedElement(), nav.foo);
  }

  void aClickOnALineOfNoElementOnlyShowsThePosition() {
    QsciScintilla* pascal = editor("edPascalCode");
    clickLine(pascal, 0);  // no model yet
    QCOMPARE(fx.child<QLabel>("StatusBarCCode")->text(), caretPlace(pascal));

    showNavigationUnit();
    clickLine(pascal, lineOf(pascal, "Result := a + b;"));
    const QList<int> marked = markedLines(pascal);
    QCOMPARE(elementPane(), QString("add (add)"));
    clickLine(pascal, lineOf(pascal, "implementation"));
    QCOMPARE(fx.child<QLabel>("StatusBarCCode")->text(), caretPlace(pascal));
    QVERIFY(caretPlace(pascal).startsWith(
        QString("[Line:%1,").arg(lineOf(pascal, "implementation") + 1)));
    QCOMPARE(elementPane(), QString("add (add)"));
    QCOMPARE(markedLines(pascal), marked);
  }

  void aMessageWithAPlaceLeadsThere() {
    showNavigationUnit();
    auto* messages = fx.child<QListWidget>("ListBox1");
    fx.window()->addMessage("[17, 11] x");
    fx.window()->addMessage("no place here");
    QsciScintilla* pascal = editor("edPascalCode");
    doubleClick(messages, 0);
    int lineFrom, indexFrom, lineTo, indexTo;
    pascal->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    // Column 11 of editor line 16 counted from 1: the "c" of "count".
    QCOMPARE(QList<int>({lineFrom, indexFrom, lineTo, indexTo}), QList<int>({15, 10, 15, 11}));
    QCOMPARE(pascal->selectedText(), QString("c"));
    QVERIFY(pascal->text(15).contains("count"));
    QCOMPARE(pascal->firstVisibleLine(), 12);
    QCOMPARE(editor("edCCode")->firstVisibleLine(), 12);
    QVERIFY(pascal->hasFocus());

    pascal->setSelection(0, 0, 0, 0);
    doubleClick(messages, 1);
    QVERIFY(!pascal->hasSelectedText());
  }

  void theSearchBoxFindsCTextAndCountsTheMatches() {
    QsciScintilla* cCode = editor("edCCode");
    cCode->setText("abc\r\nxABCx\r\nab c\r\nabcabc\r\n");
    cCode->setCursorPosition(1, 0);
    QTest::keyClicks(fx.child<QLineEdit>("SearchBox1"), "abc");
    QCOMPARE(fx.window()->windowTitle(), QString("Matches:4"));
    QCOMPARE(cCode->selectedText(), QString("ABC"));  // the first one after the caret
    int line, index;
    cCode->getCursorPosition(&line, &index);
    QCOMPARE(line, 1);

    // F3 and Shift+F3 go to the next and the previous match.
    QTest::keyClick(fx.window(), Qt::Key_F3);
    cCode->getCursorPosition(&line, &index);
    QCOMPARE(QList<int>({line, index}), QList<int>({3, 3}));
    QTest::keyClick(fx.window(), Qt::Key_F3, Qt::ShiftModifier);
    cCode->getCursorPosition(&line, &index);
    QCOMPARE(line, 1);
    QTest::keyClick(fx.window(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(fx.child<QLineEdit>("SearchBox1")->hasFocus());
  }

  void aRuleThatDoesNotCompileIsUnderlined() {
    QsciScintilla* rules = editor("mmMicro");
    rules->setText("\r\n(foo%%%%x\r\n//c\r\n(bar\r\nint%%%%Int32\r\n");
    auto underlined = [rules] {
      QList<int> lines;
      for (int line = 0; line < rules->lines(); ++line) {
        const long start = rules->positionFromLineIndex(line, 0);
        if (rules->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, kBadRuleIndicator, start))
          lines << line;
      }
      return lines;
    };
    QTRY_COMPARE(underlined(), QList<int>({1, 3}));
    rules->setText("(foo)%%%%x\r\n");  // mended: the mark goes
    QTRY_COMPARE(underlined(), QList<int>());
  }
};

}  // namespace quillon

QTEST_MAIN(quillon::EditorViewsTest)
#include "editor_views_test.moc"
