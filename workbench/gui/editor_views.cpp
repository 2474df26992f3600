// The linked editor views: a click in the mid Pascal editor selects the model
// element under the caret and marks its lines in all four editors; messages
// with a place lead there; the search box finds C text; rule lines that do
// not compile are underlined.
#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>

#include "workbench/editor_views.h"
#include "workbench/gui/Quillon.Forms.Main.h"
#include "workbench/gui/code_editors.h"
#include "workbench/gui/directory_edit.h"

namespace quillon {

namespace {

// Marks the lines of a range in two editors.
void markLines(std::optional<TLineRange> range, QsciScintilla* first, QsciScintilla* second) {
  if (!range) return;
  for (QsciScintilla* editor : {first, second})
    for (int line = range->first; line <= range->last; ++line)
      editor->markerAdd(line, kElementMarker);
}

// Occurrences of `needle` in `text`, ignoring case, none overlapping.
int countMatches(const QString& text, const QString& needle) {
  int count = 0;
  for (qsizetype at = text.indexOf(needle, 0, Qt::CaseInsensitive); at >= 0;
       at = text.indexOf(needle, at + needle.size(), Qt::CaseInsensitive))
    ++count;
  return count;
}

}  // namespace

void TfrmMain::createShortcuts() {
  const struct {
    QKeySequence keys;
    std::function<void()> action;
  } shortcuts[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_F),
       [this] {
         SearchBox1->setFocus(Qt::ShortcutFocusReason);
         SearchBox1->selectAll();
       }},
      {QKeySequence(Qt::Key_F3), [this] { searchAgain(true); }},
      {QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { searchAgain(false); }},
      {QKeySequence(Qt::CTRL | Qt::Key_S), [this] { btnSave->click(); }},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { btnBatchSave->click(); }},
      {QKeySequence(Qt::Key_F5), [this] { btnBatch->click(); }},
  };
  for (const auto& entry : shortcuts) {
    auto* shortcut = new QShortcut(entry.keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, entry.action);
  }

  // Tab goes through the window as it is laid out: top row, second row, the
  // file list, the code editors left to right, the rule editors, messages.
  const std::vector<QWidget*> order = {
      edOpenDirectory, edFileFilter, btnBatch, SearchBox1,      edSavePath,   edPrefix,
      edFileName,      edSubFix,     ckBackUp, ckPrintCcode,    ckAutoFree,   btnSave,
      btnBatchSave,    FileListBox1, edCCode,  edCCodeReplaced, edPascalCode, edPascalCodeRelaced,
      mmMicro,         mmMid,        mmAfter,  mmUses,          mmUnUses,     ListBox1};
  for (size_t i = 1; i < order.size(); ++i)
    setTabOrder(order[i - 1], order[i]);
}

void TfrmMain::showUnit(const std::string& cCode, const std::string& noMicros,
                        const std::string& pasText, const std::string& finalPas,
                        std::unique_ptr<TPascalUnit> unit) {
  showTexts(&cCode, noMicros, pasText, finalPas);
  takeModel(std::move(unit), std::nullopt);
}

bool TfrmMain::clickMidPascalLine(const QString& text) {
  for (int line = 0; line < edPascalCode->lines(); ++line) {
    if (!edPascalCode->text(line).contains(text)) continue;
    edPascalCode->setCursorPosition(line, 0);
    edPascalCode->setFirstVisibleLine(std::max(0, line - 8));
    edPascalCodeRelacedClick();
    return true;
  }
  return false;
}

void TfrmMain::edPascalCodeRelacedClick() {
  int line = 0, index = 0;
  edPascalCode->getCursorPosition(&line, &index);
  edPascalCodeCaretChanged(edPascalCode, index + 1, line + 1);
}

void TfrmMain::edPascalCodeCaretChanged(QsciScintilla* editor, int column, int line) {
  StatusBarCCode->setText(QString::asprintf("[Line:%d,Col%d]", line, column));
  if (!Pas) return;
  if (TPascalElement* element = elementAtLine(*Pas, editorLines(edPascalCode), line - 1))
    showElement(editor, element);
}

TSourceInfo TfrmMain::elementCSpan() const {
  return cTextSpan(*E, edCCodeReplaced->text().toStdString());
}

void TfrmMain::showElement(QsciScintilla* sender, TPascalElement* element) {
  StatusPanels[4]->setText(QString::fromStdString(elementCaption(element->GetName())));
  E = elementToShow(element);
  const std::vector<std::string> cLines = editorLines(edCCodeReplaced);
  const int line =
      firstNonBlankLine(cLines, positionToLineCol(cLines, elementCSpan().Position).line);
  // The C editors show the line before the element's first C line on top;
  // the Pascal editors keep the element in view (the one clicked in stays
  // where it is).
  if (sender != edCCode) {
    edCCode->setFirstVisibleLine(std::max(0, line - 1));
    syncTopLines(edCCode);
  }
  if (sender != edPascalCode)
    if (const auto lines = spanLines(editorLines(edPascalCode), renderedSpan(*E)))
      edPascalCode->ensureLineVisible(lines->first);
  syncTopLines(edPascalCode);
  markElementLines();
}

// A C text and its Pascal do not run line for line, but the two C texts do,
// and so do the two Pascal texts: an editor's top line goes to its partner.
void TfrmMain::syncTopLines(QsciScintilla* editor) {
  const auto at = std::find(FSynEditors.begin(), FSynEditors.end(), editor);
  if (at == FSynEditors.end()) return;
  const size_t index = static_cast<size_t>(at - FSynEditors.begin());
  FSynEditors[index ^ 1]->setFirstVisibleLine(editor->firstVisibleLine());
}

void TfrmMain::markElementLines() {
  for (QsciScintilla* editor : FSynEditors)
    editor->markerDeleteAll(kElementMarker);
  if (!E) return;
  // The C lines are found in the rewritten C text, the Pascal lines in the
  // mid Pascal text; each pair of editors marks the same line numbers.
  markLines(spanLines(editorLines(edCCodeReplaced), elementCSpan()), edCCode, edCCodeReplaced);
  markLines(spanLines(editorLines(edPascalCode), renderedSpan(*E)), edPascalCode,
            edPascalCodeRelaced);
}

void TfrmMain::ListBox1DblClick(QListWidgetItem* item) {
  const std::optional<TLineCol> place = messagePosition(item->text().toStdString());
  if (!place) return;
  // The message's line and column, as the editor counts them from 1, are
  // (line - 1, col); its top line becomes line - 4. The one character
  // selected stays within its line.
  const int line = std::max(0, place->line - 2);
  QString text = edPascalCode->text(line);
  while (text.endsWith('\n') || text.endsWith('\r'))
    text.chop(1);
  const int from = std::clamp(place->col - 1, 0, static_cast<int>(text.size()));
  edPascalCode->setSelection(line, from, line, std::min(from + 1, static_cast<int>(text.size())));
  edPascalCode->setFirstVisibleLine(std::max(0, place->line - 5));
  syncTopLines(edPascalCode);
  edPascalCode->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::SearchBox1Change(const QString& text) {
  if (text.isEmpty()) return setWindowTitle("Quillon");
  // Typing on refines the match found so far: the search starts where the
  // current selection starts.
  int line = 0, index = 0, lineTo = 0, indexTo = 0;
  edCCode->getSelection(&line, &index, &lineTo, &indexTo);
  if (line < 0) edCCode->getCursorPosition(&line, &index);
  edCCode->findFirst(text, false, false, false, false, true, line, index);
  setWindowTitle(QString::asprintf("Matches:%d", countMatches(edCCode->text(), text)));
}

void TfrmMain::searchAgain(bool forward) {
  const QString text = SearchBox1->text();
  if (text.isEmpty()) return;
  int line = 0, index = 0, lineTo = 0, indexTo = 0;
  edCCode->getSelection(&line, &index, &lineTo, &indexTo);
  if (line < 0) {
    edCCode->getCursorPosition(&line, &index);
    lineTo = line;
    indexTo = index;
  }
  if (forward)
    edCCode->findFirst(text, false, false, false, false, true, lineTo, indexTo);
  else
    edCCode->findFirst(text, false, false, false, false, false, line, index);
}

void TfrmMain::dropRuleParse(QsciScintilla* editor) {
  auto entry = FMMPasereds.find(editor);
  if (entry == FMMPasereds.end()) return;  // a name editor
  entry->second.reset();
  // Parsed again when the window next gets to it, as a paint would.
  QTimer::singleShot(0, this, [this, editor] { markBadRules(editor); });
}

void TfrmMain::markBadRules(QsciScintilla* editor) {
  std::optional<std::vector<int>>& parsed = FMMPasereds[editor];
  if (parsed) return;
  parsed = badRuleLines(editorLines(editor));
  editor->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kBadRuleIndicator);
  editor->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0,
                        editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
  for (int line : *parsed) {
    const long start = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long end = editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    editor->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, start, end - start);
  }
}

void TfrmMain::showRuleError(QsciScintilla* editor, int position, int x, int y) {
  const std::optional<std::vector<int>>& parsed = FMMPasereds[editor];
  const int line = static_cast<int>(
      editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, std::max(position, 0)));
  if (position < 0 || !parsed || std::find(parsed->begin(), parsed->end(), line) == parsed->end())
    return;
  const std::string message = ruleLineError(editorLines(editor).at(static_cast<size_t>(line)));
  QToolTip::showText(editor->viewport()->mapToGlobal(QPoint(x, y)), QString::fromStdString(message),
                     editor);
}

}  // namespace quillon
