// The workbench window: the C files of a directory, four linked code
// editors (source C, standard C, mid Pascal, final Pascal), the five rule and
// name editors, the message list, and the settings it remembers between
// starts. The window wires widgets to the core; it owns no conversion logic.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QMainWindow>

#include "reader/Orv.Pascal.CReader.h"
#include "workbench/folder_settings.h"
#include "workbench/runs.h"
#include "workbench/settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QProgressBar;
class QPushButton;
class QsciScintilla;
class QSplitter;

namespace quillon {

class TDirectoryEdit;
class TRunQueue;
struct TRunMessage;

/// What the window is started with.
struct TWorkbenchOptions {
  TSettingsPaths settings;    // the two settings files
  std::string openDirectory;  // when set, opened as if the user chose it
};

class TfrmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfrmMain(const TWorkbenchOptions& options, QWidget* parent = nullptr);
  ~TfrmMain() override;

  /// Adds a line to the message list and scrolls to it.
  void addMessage(const QString& msg);

  /// Selects a file of the list as a click on it does.
  void selectFile(const QString& name);
  /// A conversion runs or waits.
  bool isRunning() const;
  /// The unit model the views show, if any.
  const TPascalUnit* model() const { return Pas; }
  /// The element chosen last in the mid Pascal editor, if any.
  const TPascalElement* selectedElement() const { return E; }
  /// Puts the caret at the start of the first mid Pascal line holding `text`
  /// and selects the element there, as a click does. False: no such line.
  bool clickMidPascalLine(const QString& text);
  /// Shows a converted unit as a selection run does when it ends: its texts
  /// in the four editors and the unit in the views.
  void showUnit(const std::string& cCode, const std::string& noMicros, const std::string& pasText,
                const std::string& finalPas, std::unique_ptr<TPascalUnit> unit);

 signals:
  /// The last requested conversion has ended and its results are shown.
  void runsIdle();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // Building the window.
  void createWidgets();
  QWidget* createToolArea();
  QWidget* createCodePanel(QsciScintilla* editor, const QString& caption, QLabel*& status);
  void connectHandlers();

  // Start, close and the settings files.
  void FormCreate(const TWorkbenchOptions& options);
  void FormClose();
  /// Writes a settings file; a failure becomes one message line.
  void updateIniFile(TIniFile& ini);

  // The directory edits and their memory.
  std::string loadDirConfig(TDirectoryEdit* edit, const std::string& defaultDir);
  void saveDirConfig(TDirectoryEdit* edit);
  void showHistoryMenu(TDirectoryEdit* edit, const QPoint& globalPos);
  void edOpenDirectoryChange();
  void edSavePathChange();
  void loadSaveOptions(const std::string& saveDir);
  void edSubFixChange();
  std::string openDirectory() const;
  std::string saveDirectory() const;

  // The filter and the options.
  void edFileFilterChange();
  void edFileFilterExit();
  void ckBackUpClick();
  void ckPrintCcodeClick();
  void ckAutoFreeClick();
  void storeCheckBox(const QCheckBox* box, const char* key);

  // The rule and name editors.
  void loadRuleEditor(QsciScintilla* editor, const std::vector<std::string>& stored);
  void storeRuleEditor(QsciScintilla* editor);
  void markRuleEditorChanged(QsciScintilla* editor);

  // The file list.
  void ListFilesToListBox();
  void setFileItemImage(QListWidgetItem* item);
  void FileListBox1Click(QListWidgetItem* item);
  void FileListBox1Change(QListWidgetItem* item);
  void FileListBox1Exit();
  std::vector<std::string> checkedFiles() const;

  // Conversion runs and saving.
  /// The file run; `then` follows a run that succeeded.
  void checkOrGenUnitsByFiles(bool rebuild, bool isHead, bool useEditorText,
                              const std::string& currentFile, std::function<void()> then = {});
  /// The selection run: `text` alone as a nameless unit.
  void genUnitByText(const std::string& text, const std::string& unitName);
  void edCCodeChange();
  void edCCodeSelectionChanged();
  void btnBatchClick();
  void btnSaveClick();
  void btnBatchSaveClick();
  std::string currentFile() const { return FIsHead ? FHeadFile : FcxxFile; }
  /// What every run is given, from the editors and options as they stand.
  TRunInput runInput(bool autoFree) const;
  void showRunMessages(const std::vector<TRunMessage>& batch);
  /// Fills the three result editors, and the C editor unless `cCode` is null.
  /// The selected element's place in the rewritten C text.
  TSourceInfo elementCSpan() const;
  void showTexts(const std::string* cCode, const std::string& noMicros, const std::string& pasText,
                 const std::string& finalPas);
  /// The views show the model of the context `key` (none: the selection
  /// run) from now on: `unit` when the run made one, else the one taken
  /// from that context before.
  void takeModel(std::unique_ptr<TPascalUnit> unit, const std::optional<std::string>& key);

  // The linked editor views.
  void createShortcuts();
  void edPascalCodeRelacedClick();
  void edPascalCodeCaretChanged(QsciScintilla* editor, int column, int line);
  void showElement(QsciScintilla* sender, TPascalElement* element);
  void syncTopLines(QsciScintilla* editor);
  /// Marks the lines of the selected element in the four editors.
  void markElementLines();
  void ListBox1DblClick(QListWidgetItem* item);
  void SearchBox1Change(const QString& text);
  /// The next (or previous) match of the search text in the C editor.
  void searchAgain(bool forward);
  /// Underlines the rule lines of a rule editor that do not compile.
  void markBadRules(QsciScintilla* editor);
  void dropRuleParse(QsciScintilla* editor);
  void showRuleError(QsciScintilla* editor, int position, int x, int y);

  // Widgets, named as the window names them.
  TDirectoryEdit* edOpenDirectory = nullptr;
  TDirectoryEdit* edSavePath = nullptr;
  QLineEdit* edFileFilter = nullptr;
  QLineEdit* edPrefix = nullptr;
  QLineEdit* edFileName = nullptr;
  QLineEdit* edSubFix = nullptr;
  QLabel* lbFileName = nullptr;
  QCheckBox* ckBackUp = nullptr;
  QCheckBox* ckPrintCcode = nullptr;
  QCheckBox* ckAutoFree = nullptr;
  QPushButton* btnBatch = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnBatchSave = nullptr;
  QLineEdit* SearchBox1 = nullptr;
  QListWidget* FileListBox1 = nullptr;
  QsciScintilla* edCCode = nullptr;
  QsciScintilla* edCCodeReplaced = nullptr;
  QsciScintilla* edPascalCode = nullptr;
  QsciScintilla* edPascalCodeRelaced = nullptr;
  QLabel* StatusBarCCode = nullptr;
  QLabel* StatusBarCCodeReplaced = nullptr;
  QLabel* StatusBarPascalCode = nullptr;
  QLabel* StatusBarPascalCodeRelaced = nullptr;
  QsciScintilla* mmMicro = nullptr;
  QsciScintilla* mmMid = nullptr;
  QsciScintilla* mmAfter = nullptr;
  QsciScintilla* mmUses = nullptr;
  QsciScintilla* mmUnUses = nullptr;
  QListWidget* ListBox1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* StatusPanels[5] = {};  // the main status bar's five panes

  // State.
  std::unique_ptr<TIniFile> FConvertIni;
  std::unique_ptr<TIniFile> FFolderIni;
  std::set<const TIniFile*> FFailedIniFiles;  // files whose last write failed
  std::map<const TDirectoryEdit*, std::unique_ptr<TDirectConfig>> FDirectConfigMap;
  std::map<const TDirectoryEdit*, QMenu*> FHistoryMenus;
  std::vector<QsciScintilla*> FSynEditors;  // the four code editors, left to right
  std::vector<QsciScintilla*> FRuleEditors;
  std::set<const QsciScintilla*> FChangedEditors;  // rule and name editors not yet stored
  /// Per rule editor, the lines whose rule does not compile, kept until it
  /// changes or is stored.
  std::map<const QsciScintilla*, std::optional<std::vector<int>>> FMMPasereds;
  std::string FSelectedFilename;
  bool FFilterChanged = false;
  bool FInClose = false;

  TRunQueue* FRuns = nullptr;
  std::unique_ptr<TFileContexts> FcppPairMap;  // the contexts of file runs, between runs
  TPascalUnit* Pas = nullptr;                  // the model the views show, in FModels
  TPascalElement* E = nullptr;                 // the element selected in Pas
  /// The models the window took from the contexts, by context key (none:
  /// the selection run); a context shown again without a new unit shows the
  /// model taken from it before.
  std::map<std::optional<std::string>, std::unique_ptr<TPascalUnit>> FModels;
  std::string FFileName;  // base name of the file clicked last
  bool FIsHead = false;
  std::string FHeadFile, FcxxFile;
  bool FFileListChanged = false;
  bool FPendingRebuild = false;  // a waiting file run that was dropped wanted a rebuild
  bool FAutoFreeSwitch = false;  // as the last file run set it
  bool FFillingEditors = false;  // the window, not the user, changes the editors
};

}  // namespace quillon
