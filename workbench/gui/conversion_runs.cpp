// The file list, the conversion runs and saving. Runs go through the run
// queue: one at a time, off the interface thread; their results are applied
// here, between runs.
#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>

#include <algorithm>
#include <cmath>

#include "translate/text_case.h"
#include "workbench/file_pairing.h"
#include "workbench/gui/Quillon.Forms.Main.h"
#include "workbench/gui/charcoal_style.h"
#include "workbench/gui/code_editors.h"
#include "workbench/gui/notice_dialog.h"
#include "workbench/gui/run_queue.h"
#include "workbench/text_files.h"

namespace quillon {

namespace {

using TReport = std::function<void(const TRunMessage&)>;

// The "excluded" image: a red no-entry sign.
QIcon excludedImage() {
  // The pixmap starts transparent, so only the red ring and bar show over the list's background.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(TCharcoalColors::errorMark, 2));
  painter.drawEllipse(QRectF(2, 2, 12, 12));
  painter.drawLine(QPointF(4.5, 11.5), QPointF(11.5, 4.5));
  return QIcon(pixmap);
}

// A blank image of the same size keeps checked and unchecked names aligned.
QIcon noImage() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  return QIcon(pixmap);
}

// Turns each progress call of a run into a TRunMessage carrying the same text, error flag and
// progress value.
TOnProgress progressTo(const TReport& report) {
  return [report](const std::string& msg, bool isError, double progress) {
    report({msg, isError, progress});
  };
}

// Notes carry progress -1, which showRunMessages lists but never uses to move the progress bar.
TNote noteTo(const TReport& report) {
  return [report](const std::string& line) { report({line, false, -1}); };
}

}  // namespace

void TfrmMain::setFileItemImage(QListWidgetItem* item) {
  // The icons are made once, on the first call. Blocking the list's signals keeps the icon change
  // from reaching the item-change handler as if the user had changed a check.
  static const QIcon excluded = excludedImage(), none = noImage();
  const QSignalBlocker quiet(FileListBox1);
  // A checked file gets the blank icon, and an unchecked (excluded) one gets the no-entry sign.
  item->setIcon(item->checkState() == Qt::Checked ? none : excluded);
}

void TfrmMain::ListFilesToListBox() {
  // The blocker lasts for the whole refill, so clearing and adding items fire no list handlers. An
  // empty open directory leaves the list empty.
  const QSignalBlocker filling(FileListBox1);
  FileListBox1->clear();
  const std::string dir = openDirectory();
  if (dir.empty()) return;
  std::vector<std::string> excluded;
  // Excluded names are lower-cased here and in the comparison below, so a stored "Foo.C" excludes
  // "foo.c".
  for (const std::string& name : readExcludedFiles(*FFolderIni, dir))
    excluded.push_back(lowerCase(name));

  std::error_code error;
  const std::vector<std::string> names =
      listMatchingFiles(dir, edFileFilter->text().toStdString(), &error);
  // A listing error becomes one message line; whatever names were returned are still listed.
  if (error) addMessage(QString::fromStdString("cannot list " + dir + ": " + error.message()));
  int selected = -1;
  for (const std::string& name : names) {
    auto* item = new QListWidgetItem(QString::fromStdString(name), FileListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    const bool isExcluded =
        std::find(excluded.begin(), excluded.end(), lowerCase(name)) != excluded.end();
    item->setCheckState(isExcluded ? Qt::Unchecked : Qt::Checked);
    setFileItemImage(item);
    // count() - 1 is the row of the item just appended; the match with FSelectedFilename is
    // case-sensitive.
    if (name == FSelectedFilename) selected = FileListBox1->count() - 1;
  }
  if (selected >= 0) FileListBox1->setCurrentRow(selected);
}

// Names in list order, checked items only; these are the files a file run converts.
std::vector<std::string> TfrmMain::checkedFiles() const {
  std::vector<std::string> names;
  for (int i = 0; i < FileListBox1->count(); ++i)
    if (FileListBox1->item(i)->checkState() == Qt::Checked)
      names.push_back(FileListBox1->item(i)->text().toStdString());
  return names;
}

void TfrmMain::selectFile(const QString& name) {
  const auto found = FileListBox1->findItems(name, Qt::MatchExactly);
  if (found.isEmpty()) return;
  {
    // Signals are blocked while the current item changes, and the click handler is then called
    // directly.
    const QSignalBlocker quiet(FileListBox1);
    FileListBox1->setCurrentItem(found.first());
  }
  FileListBox1Click(found.first());
}

void TfrmMain::FileListBox1Click(QListWidgetItem* item) {
  const std::string name = item->text().toStdString();
  // The choice is kept in memory and written to the folder settings at once.
  FSelectedFilename = name;
  writeSelectedFile(*FFolderIni, openDirectory(), name);
  updateIniFile(*FFolderIni);
  FFileName = baseName(name);
  FIsHead = isHeaderFile(name);
  (FIsHead ? FHeadFile : FcxxFile) = name;
  edFileName->setText(QString::fromStdString(FFileName));
  // No rebuild and no editor text: the run fills the C editor with the file's text from its
  // context.
  checkOrGenUnitsByFiles(false, FIsHead, false, name);
}

// A check change is only recorded here; the excluded names are written when the list is left.
void TfrmMain::FileListBox1Change(QListWidgetItem* item) {
  FFileListChanged = true;
  setFileItemImage(item);
}

void TfrmMain::FileListBox1Exit() {
  // Nothing happens unless a check changed. Otherwise every unchecked name is written as the
  // folder's excluded set, and a rebuild run follows for the current file.
  if (!FFileListChanged) return;
  std::vector<std::string> unchecked;
  for (int i = 0; i < FileListBox1->count(); ++i)
    if (FileListBox1->item(i)->checkState() != Qt::Checked)
      unchecked.push_back(FileListBox1->item(i)->text().toStdString());
  writeExcludedFiles(*FFolderIni, openDirectory(), unchecked);
  updateIniFile(*FFolderIni);
  FFileListChanged = false;
  checkOrGenUnitsByFiles(true, FIsHead, false, currentFile());
}

// autoFree is passed in, not read from the box, because selection runs reuse FAutoFreeSwitch from
// the last file run.
TRunInput TfrmMain::runInput(bool autoFree) const {
  TRunInput input;
  input.rules1 = editorLines(mmMicro);
  input.rules2 = editorLines(mmMid);
  input.rules3 = editorLines(mmAfter);
  input.includeUses = editorLines(mmUses);
  input.excludeUses = editorLines(mmUnUses);
  input.filter = edFileFilter->text().toStdString();
  input.printC = ckPrintCcode->isChecked();
  input.autoFree = autoFree;
  return input;
}

void TfrmMain::checkOrGenUnitsByFiles(bool rebuild, bool isHead, bool useEditorText,
                                      const std::string& currentFile, std::function<void()> then) {
  // A rebuild request is ORed into FPendingRebuild, so a waiting request that gets dropped does
  // not lose its rebuild. Only calls without a `then` are flagged refresh-only to the queue.
  if (FInClose) return;
  FPendingRebuild = FPendingRebuild || rebuild;
  const bool refreshOnly = !then;
  // What the run is given is taken when its turn comes, so a run that waited
  // sees the editors and the file list as they are then.
  FRuns->request(
      [this, isHead, useEditorText, currentFile, then] {
        // If closing has begun by the time its turn comes, the run starts nothing.
        if (FInClose) return TStartedRun{};
        TFileRun run;
        run.openDir = openDirectory();
        run.checkedFiles = checkedFiles();
        run.prefix = edPrefix->text().toStdString();
        run.suffix = edSubFix->text().toStdString();
        // The pending rebuild is consumed by this run and cleared for the next.
        run.rebuild = FPendingRebuild;
        FPendingRebuild = false;
        if (useEditorText) {
          run.editorFile = currentFile;
          run.editorText = editorText(edCCode);
        }
        // The auto-free box is read when the run starts and remembered for later selection runs.
        FAutoFreeSwitch = ckAutoFree->isChecked();
        const TRunInput input = runInput(FAutoFreeSwitch);
        ListBox1->clear();
        // The contexts leave FcppPairMap for the run's lifetime and are shared by work and finish;
        // the first run starts from an empty set.
        std::shared_ptr<TFileContexts> contexts =
            FcppPairMap ? std::shared_ptr<TFileContexts>(std::move(FcppPairMap))
                        : std::make_shared<TFileContexts>();
        TStartedRun started;
        started.work = [contexts, run, input](const TReport& report) {
          convertCheckedFiles(*contexts, run, input, progressTo(report), noteTo(report));
        };
        started.finish = [this, contexts, isHead, useEditorText, currentFile,
                          then](const std::string& error) {
          // The contexts go back before the error check, so a failed run still leaves them for the
          // next run.
          FcppPairMap = std::make_unique<TFileContexts>(std::move(*contexts));
          if (!error.empty()) return addMessage(QString::fromStdString(error));
          if (TFileContext* context =
                  currentFile.empty() ? nullptr : contextOfFile(*FcppPairMap, currentFile)) {
            // Index 0 of cppCodes and noMicros holds the header side of the pair, and index 1 the
            // source side.
            const int side = isHead ? 0 : 1;
            // The C editor is the source of a text it gave the run; it may
            // hold newer typing by now.
            showTexts(useEditorText ? nullptr : &context->cppCodes[side], context->noMicros[side],
                      context->pasText, context->finalPas);
            // The key is the base name, so header and source of one pair share a kept model. A
            // null unitPas shows the model kept before.
            takeModel(std::move(context->unitPas), baseName(currentFile));
          }
          // The follow-up runs only after a run without error, once its results are shown.
          if (then) then();
        };
        return started;
      },
      refreshOnly);
}

// The selection run converts into fresh contexts, leaving FcppPairMap untouched, and uses the
// auto-free value of the last file run.
void TfrmMain::genUnitByText(const std::string& text, const std::string& unitName) {
  if (FInClose) return;
  FRuns->request(
      [this, text, unitName] {
        const TRunInput input = runInput(FAutoFreeSwitch);
        auto result = std::make_shared<TFileContexts>();
        TStartedRun started;
        started.work = [result, text, unitName, input](const TReport& report) {
          *result = convertText(text, unitName, input, progressTo(report));
        };
        started.finish = [this, result](const std::string& error) {
          if (!error.empty()) return addMessage(QString::fromStdString(error));
          // Shows the first context of the result. The C editor is left alone because it holds the
          // text that was converted.
          TFileContext& context = *result->begin()->second;
          showTexts(nullptr, context.noMicros[0], context.pasText, context.finalPas);
          // The nullopt key keeps selection-run models apart from those of files.
          takeModel(std::move(context.unitPas), std::nullopt);
        };
        return started;
      },
      true);
}

void TfrmMain::edCCodeChange() {
  // FFillingEditors is set while showTexts fills the editors, so the window's own filling starts
  // no run.
  if (FFillingEditors) return;
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  StatusPanels[1]->setText("Converting...");
  ListBox1->clear();
  // Without a current file the typed text is converted as a text of its own.
  if (currentFile().empty())
    genUnitByText(editorText(edCCode), "");
  else
    checkOrGenUnitsByFiles(true, FIsHead, true, currentFile());
}

void TfrmMain::edCCodeSelectionChanged() {
  // Each non-empty selection change converts just the selected text; clearing the selection starts
  // nothing.
  if (edCCode->hasSelectedText()) genUnitByText(edCCode->selectedText().toStdString(), "");
}

void TfrmMain::btnBatchClick() {
  // A rebuild run of the checked files; the dialog shows only if it ends without error.
  checkOrGenUnitsByFiles(true, FIsHead, false, currentFile(),
                         [this] { showMessageDlg(this, "batch convert ok!"); });
}

void TfrmMain::btnSaveClick() {
  const std::string dir = saveDirectory(), fileName = lbFileName->text().toStdString();
  // The file is named by lbFileName's text and written from the final Pascal editor. A write error
  // becomes one message line, with no success dialog.
  if (dir.empty() || fileName.empty())
    return showMessageDlg(this, "save failed! savePath is empty");
  try {
    saveTextFile(dir, fileName, editorText(edPascalCodeRelaced), ckBackUp->isChecked(), true);
  } catch (const EFileError& e) {
    return addMessage(QString::fromStdString(e.what()));
  }
  showMessageDlg(this, "save ok!");
}

void TfrmMain::btnBatchSaveClick() {
  // The target would be the root directory: refuse, as "Save" does.
  if (saveDirectory().empty()) return showMessageDlg(this, "save failed! savePath is empty");
  // A run without rebuild first brings the contexts up to date. saveAllUnits then writes every
  // unit in FcppPairMap, reading the save directory again at that point.
  checkOrGenUnitsByFiles(false, FIsHead, false, currentFile(), [this] {
    const bool saved =
        saveAllUnits(*FcppPairMap, saveDirectory(), ckBackUp->isChecked(),
                     [this](const std::string& line) { addMessage(QString::fromStdString(line)); });
    if (saved) showMessageDlg(this, "batch save files ok");
  });
}

void TfrmMain::showRunMessages(const std::vector<TRunMessage>& batch) {
  // A batch holds what the run reported since the last one; the bar and the
  // pane show the latest progress of it.
  QStringList lines;
  // The listed lines include errors and notes, but only a non-error message with progress >= 0
  // moves the bar. The last such message in the batch wins.
  const TRunMessage* latest = nullptr;
  for (const TRunMessage& message : batch) {
    lines << QString::fromStdString(message.msg);
    if (!message.isError && message.progress >= 0) latest = &message;
  }
  ListBox1->addItems(lines);
  ListBox1->scrollToBottom();
  if (!latest) return;
  // Progress is a fraction: 0.426 gives lround(42.6) = 43, so the bar shows 43 (range 0..100) and
  // pane 2 shows "43% " followed by the message.
  const int percent = static_cast<int>(std::lround(latest->progress * 100));
  ProgressBar1->setValue(percent);
  StatusPanels[2]->setText(QString("%1% %2").arg(percent).arg(QString::fromStdString(latest->msg)));
}

void TfrmMain::showTexts(const std::string* cCode, const std::string& noMicros,
                         const std::string& pasText, const std::string& finalPas) {
  // While the flag is set, edCCodeChange ignores the text changes; it is cleared before the
  // element lines are marked again for the new texts.
  FFillingEditors = true;
  if (cCode) setEditorText(edCCode, *cCode);
  setEditorText(edCCodeReplaced, noMicros);
  setEditorText(edPascalCode, pasText);
  setEditorText(edPascalCodeRelaced, finalPas);
  FFillingEditors = false;
  markElementLines();
}

void TfrmMain::takeModel(std::unique_ptr<TPascalUnit> unit, const std::optional<std::string>& key) {
  // The first use of a key makes an empty slot. A new unit replaces, and so frees, the model kept
  // under that key; with no unit and nothing kept before, Pas becomes null.
  std::unique_ptr<TPascalUnit>& kept = FModels[key];
  if (unit) kept = std::move(unit);
  // The selected element belongs to the model shown before.
  if (kept.get() != Pas) E = nullptr;
  Pas = kept.get();
  markElementLines();
}

bool TfrmMain::isRunning() const {
  // True while the queue has a run going or waiting.
  return FRuns->busy();
}

}  // namespace quillon
