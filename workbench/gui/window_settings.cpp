// The window's start and close, and everything it remembers between starts:
// directories and their histories, the per-directory memory, the filter, the
// options and the rule and name editors. Each change is written at once.
#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>

#include <filesystem>

#include "translate/text_case.h"
#include "workbench/file_pairing.h"
#include "workbench/gui/Quillon.Forms.Main.h"
#include "workbench/gui/code_editors.h"
#include "workbench/gui/directory_edit.h"
#include "workbench/gui/run_queue.h"
#include "workbench/text_files.h"

namespace quillon {

namespace fs = std::filesystem;

// Reading order matters: the open directory falls back to exeDir, the save directory defaults to
// the open one, and the save options and stored selection are keyed by those directories.
void TfrmMain::FormCreate(const TWorkbenchOptions& options) {
  // Both directory edits must be in this map: loadDirConfig, saveDirConfig and showHistoryMenu
  // look them up with at(), which throws std::out_of_range for any other edit.
  FDirectConfigMap[edOpenDirectory] = std::make_unique<TDirectConfig>("open");
  FDirectConfigMap[edSavePath] = std::make_unique<TDirectConfig>("save");

  FConvertIni = std::make_unique<TIniFile>(options.settings.convertIni);
  FFolderIni = std::make_unique<TIniFile>(options.settings.folderIni);
  // exeDir is the directory of the convert settings file, with a trailing separator; it is the
  // fallback open directory.
  const std::string exeDir =
      withTrailingSeparator(fs::path(options.settings.convertIni).parent_path().string());
  const TConvertSettings settings = readConvertSettings(*FConvertIni);

  // A stored open directory that is gone gives way to the program's own.
  std::string openDir = loadDirConfig(edOpenDirectory, exeDir);
  edFileFilter->setText(QString::fromStdString(settings.mask));
  std::error_code ec;
  if (!fs::is_directory(openDir, ec)) openDir = exeDir;
  edOpenDirectory->setDirectory(QString::fromStdString(openDir), false);
  FSelectedFilename = readSelectedFile(*FFolderIni, openDir);

  // When no save directory is stored, it starts as the open directory.
  const std::string saveDir = loadDirConfig(edSavePath, openDir);
  edSavePath->setDirectory(QString::fromStdString(saveDir), false);
  loadSaveOptions(saveDir);

  ckBackUp->setChecked(settings.backUp);
  ckPrintCcode->setChecked(settings.printCcode);
  ckAutoFree->setChecked(settings.autoFree);

  loadRuleEditor(mmMicro, settings.mmMicro);
  loadRuleEditor(mmMid, settings.mmMid);
  loadRuleEditor(mmAfter, settings.mmAfter);
  loadRuleEditor(mmUses, settings.mmUses);
  loadRuleEditor(mmUnUses, settings.mmUnUses);
  for (QsciScintilla* editor : FRuleEditors) {
    // operator[] creates a default entry for each rule editor that has none.
    FMMPasereds[editor];
    dropRuleParse(editor);
  }

  ListFilesToListBox();
}

void TfrmMain::FormClose() {
  // FInClose is set before shutdown waits for the worker; shutdown drops the running run without
  // calling its finish.
  FInClose = true;
  FRuns->shutdown();
  // This reset comes after shutdown has returned, so no run thread is left at this point.
  FcppPairMap.reset();
}

void TfrmMain::updateIniFile(TIniFile& ini) {
  try {
    ini.UpdateFile();
    // A success clears the failed mark, so a later failure of the same file is reported again.
    FFailedIniFiles.erase(&ini);
  } catch (const EFileError& e) {
    // One line per failing file, not one per change.
    if (FFailedIniFiles.insert(&ini).second)
      addMessage(QString::fromStdString(std::string(e.what()) + " (settings are kept until exit)"));
  }
}

std::string TfrmMain::openDirectory() const {
  const std::string dir = trimText(edOpenDirectory->text().toStdString());
  // An empty field stays empty and does not become a bare separator.
  return dir.empty() ? dir : withTrailingSeparator(dir);
}

std::string TfrmMain::saveDirectory() const {
  const std::string dir = trimText(edSavePath->text().toStdString());
  return dir.empty() ? dir : withTrailingSeparator(dir);
}

std::string TfrmMain::loadDirConfig(TDirectoryEdit* edit, const std::string& defaultDir) {
  return quillon::loadDirConfig(*FFolderIni, *FDirectConfigMap.at(edit), defaultDir);
}

void TfrmMain::saveDirConfig(TDirectoryEdit* edit) {
  quillon::saveDirConfig(*FFolderIni, *FDirectConfigMap.at(edit), edit->text().toStdString());
  updateIniFile(*FFolderIni);
}

void TfrmMain::showHistoryMenu(TDirectoryEdit* edit, const QPoint& globalPos) {
  // There is one menu per edit, created on first use and parented to the window; the reference
  // stores the new pointer in the map.
  QMenu*& menu = FHistoryMenus[edit];
  if (!menu) {
    menu = new QMenu(this);
    menu->setObjectName(edit->objectName() + "History");
  }
  // The menu is rebuilt on each show, so it lists the history as it is now.
  menu->clear();
  for (const std::string& dir : FDirectConfigMap.at(edit)->Histroys.Items())
    menu->addAction(QString::fromStdString(dir));
  // exec returns null when the menu is dismissed, and then nothing changes.
  if (QAction* chosen = menu->exec(globalPos)) edit->setDirectory(chosen->text(), true);
}

void TfrmMain::edOpenDirectoryChange() {
  saveDirConfig(edOpenDirectory);
  // The list is filled before the new directory's selection is read, so it
  // highlights a file named like the one selected before, if there is one.
  ListFilesToListBox();
  FSelectedFilename = readSelectedFile(*FFolderIni, openDirectory());
}

void TfrmMain::edSavePathChange() {
  saveDirConfig(edSavePath);
  // Prefix and suffix are stored per save directory, so changing the directory reloads them.
  loadSaveOptions(saveDirectory());
}

void TfrmMain::loadSaveOptions(const std::string& saveDir) {
  {
    // Loading stores nothing.
    const QSignalBlocker prefix(edPrefix), suffix(edSubFix);
    edPrefix->setText(QString::fromStdString(readUnitPrefix(*FFolderIni, saveDir)));
    edSubFix->setText(QString::fromStdString(readUnitSuffix(*FFolderIni, saveDir)));
  }
  lbFileName->setText(edPrefix->text() + edFileName->text() + edSubFix->text());
}

void TfrmMain::edSubFixChange() {
  lbFileName->setText(edPrefix->text() + edFileName->text() + edSubFix->text());
  writeUnitAffixes(*FFolderIni, saveDirectory(), edPrefix->text().toStdString(),
                   edSubFix->text().toStdString());
  updateIniFile(*FFolderIni);
}

void TfrmMain::edFileFilterChange() {
  FFilterChanged = true;
}

void TfrmMain::edFileFilterExit() {
  // The filter is stored and the list refilled only on exit after an edit, so leaving an untouched
  // field costs nothing.
  if (!FFilterChanged) return;
  std::string filter = trimText(edFileFilter->text().toStdString());
  // An empty filter reverts to the default mask, and the field shows it.
  if (filter.empty()) filter = defaultFileMask();
  edFileFilter->setText(QString::fromStdString(filter));
  FConvertIni->WriteString("open", "mask", filter);
  updateIniFile(*FConvertIni);
  ListFilesToListBox();
  FFilterChanged = false;
}

void TfrmMain::storeCheckBox(const QCheckBox* box, const char* key) {
  FConvertIni->WriteBool("save", key, box->isChecked());
  updateIniFile(*FConvertIni);
}

void TfrmMain::ckBackUpClick() {
  storeCheckBox(ckBackUp, "BackUp");
}

// The conversion's "print c" and "auto free" switches follow the check boxes
// when a run starts; no run is going on while they are read.
void TfrmMain::ckPrintCcodeClick() {
  storeCheckBox(ckPrintCcode, "PrintCcode");
}

void TfrmMain::ckAutoFreeClick() {
  storeCheckBox(ckAutoFree, "AutoFree");
}

void TfrmMain::loadRuleEditor(QsciScintilla* editor, const std::vector<std::string>& stored) {
  // An empty stored list leaves the editor's current text in place.
  if (stored.empty()) return;
  // While the flag is set, markRuleEditorChanged ignores the change notifications that the new
  // text causes.
  FFillingEditors = true;
  // For example {"a","b"} becomes "a\r\nb\r\n".
  setEditorText(editor, joinTexts(stored, "\r\n") + "\r\n");
  FFillingEditors = false;
}

void TfrmMain::markRuleEditorChanged(QsciScintilla* editor) {
  if (FFillingEditors) return;
  // Only editors marked here are written by storeRuleEditor.
  FChangedEditors.insert(editor);
  dropRuleParse(editor);
}

void TfrmMain::storeRuleEditor(QsciScintilla* editor) {
  if (!FChangedEditors.count(editor)) return;
  // The key is the editor's object name in section "parser"; readConvertSettings reads back only
  // mmMicro, mmMid, mmAfter, mmUses and mmUnUses.
  FConvertIni->WriteStrings("parser", editor->objectName().toStdString(), editorLines(editor));
  updateIniFile(*FConvertIni);
  // Clearing the mark after the write keeps a second focus loss from writing again.
  FChangedEditors.erase(editor);
  dropRuleParse(editor);
}

}  // namespace quillon
