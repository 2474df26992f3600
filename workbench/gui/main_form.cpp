// Building the window: its widgets, their layout and their handlers.
#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolTip>
#include <QVBoxLayout>

#include "workbench/gui/Quillon.Forms.Main.h"
#include "workbench/gui/code_editors.h"
#include "workbench/gui/directory_edit.h"
#include "workbench/gui/run_queue.h"

namespace quillon {

namespace {

// The object name "caption" is what createWidgets searches for when it makes the rule captions
// wrap.
QLabel* captionLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName("caption");
  return label;
}

// A caption over a widget, stacked without margins.
QWidget* captioned(const QString& caption, QWidget* content, QWidget* below = nullptr) {
  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(captionLabel(caption, panel));
  // Stretch 1 gives the content all spare height, while the optional widget below keeps its
  // natural height.
  layout->addWidget(content, 1);
  if (below) layout->addWidget(below);
  return panel;
}

QLineEdit* lineEdit(const QString& name, const QString& tip, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setToolTip(tip);
  return edit;
}

// A widget's tool tip is also its hint in the status bar.
void hintFromToolTips(QWidget* window) {
  // Only widgets that exist at the time of the call get a status tip, which is why createWidgets
  // calls this last.
  for (QWidget* widget : window->findChildren<QWidget*>())
    if (!widget->toolTip().isEmpty()) widget->setStatusTip(widget->toolTip());
}

}  // namespace

// createWidgets must run first, because FormCreate, connectHandlers and createShortcuts all use
// the widget pointers it sets. Handlers are connected after FormCreate, so no signal raised during
// FormCreate reaches them.
TfrmMain::TfrmMain(const TWorkbenchOptions& options, QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmMain");
  setWindowTitle("Quillon");
  createWidgets();
  FormCreate(options);
  connectHandlers();
  createShortcuts();
  // Because setDirectory is called with choose set, this goes through commit, and the handler
  // connected just above sees directoryChanged. No signal fires if FChosen already holds the same
  // text.
  if (!options.openDirectory.empty())
    edOpenDirectory->setDirectory(
        QString::fromStdString(withTrailingSeparator(options.openDirectory)), true);
}

TfrmMain::~TfrmMain() {
  // No conversion may outlive the models and contexts it shares the core with.
  FRuns->shutdown();
}

void TfrmMain::createWidgets() {
  FRuns = new TRunQueue(this);
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 0);
  layout->setSpacing(4);
  layout->addWidget(createToolArea());

  FileListBox1 = new QListWidget;
  FileListBox1->setObjectName("FileListBox1");
  FileListBox1->setUniformItemSizes(true);
  FileListBox1->setToolTip(tr("Files of the open directory; checked files are converted"));

  edCCode = createCodeEditor("edCCode", TEditorLanguage::c, false, nullptr);
  edCCodeReplaced = createCodeEditor("edCCodeReplaced", TEditorLanguage::c, true, nullptr);
  edPascalCode = createCodeEditor("edPascalCode", TEditorLanguage::pascal, true, nullptr);
  edPascalCodeRelaced =
      createCodeEditor("edPascalCodeRelaced", TEditorLanguage::pascal, false, nullptr);
  // The order matters: syncTopLines pairs an editor with index ^ 1. So 0 pairs with 1 (the two C
  // texts) and 2 pairs with 3 (the two Pascal texts); for example, index 2 ^ 1 = 3.
  FSynEditors = {edCCode, edCCodeReplaced, edPascalCode, edPascalCodeRelaced};

  auto* codeSplitter = new QSplitter(Qt::Horizontal);
  codeSplitter->setObjectName("codeSplitter");
  codeSplitter->addWidget(captioned(tr("Files"), FileListBox1));
  codeSplitter->addWidget(
      createCodePanel(edCCode, "Original C /C+", "StatusBarCCode", StatusBarCCode));
  codeSplitter->addWidget(createCodePanel(edCCodeReplaced, "Standard C /C++  by 1) 2)",
                                          "StatusBarCCodeReplaced", StatusBarCCodeReplaced));
  codeSplitter->addWidget(createCodePanel(edPascalCode, "mid Pascal  by 4) 5)",
                                          "StatusBarPascalCode", StatusBarPascalCode));
  codeSplitter->addWidget(createCodePanel(edPascalCodeRelaced, "Final Pascal by 3)",
                                          "StatusBarPascalCodeRelaced",
                                          StatusBarPascalCodeRelaced));
  // The file list keeps its width when the window is resized, and the four code panels share the
  // extra width equally. The sizes start them at 190 and 4 × 360 pixels.
  codeSplitter->setStretchFactor(0, 0);
  for (int i = 1; i <= 4; ++i)
    codeSplitter->setStretchFactor(i, 1);
  codeSplitter->setSizes({190, 360, 360, 360, 360});

  mmMicro = createCodeEditor("mmMicro", TEditorLanguage::plain, false, nullptr);
  mmMid = createCodeEditor("mmMid", TEditorLanguage::plain, false, nullptr);
  mmAfter = createCodeEditor("mmAfter", TEditorLanguage::plain, false, nullptr);
  mmUses = createCodeEditor("mmUses", TEditorLanguage::plain, false, nullptr);
  mmUnUses = createCodeEditor("mmUnUses", TEditorLanguage::plain, false, nullptr);
  // Only these three of the five rule editors get the dwell tool tips for lines that do not
  // compile.
  FRuleEditors = {mmMicro, mmMid, mmAfter};

  ListBox1 = new QListWidget;
  ListBox1->setObjectName("ListBox1");
  // One line per message: the list lays out thousands of them at once.
  ListBox1->setUniformItemSizes(true);
  ListBox1->setToolTip(tr("Messages; double-click a [line, column] message to go there"));

  auto* ruleSplitter = new QSplitter(Qt::Horizontal);
  ruleSplitter->setObjectName("ruleSplitter");
  ruleSplitter->addWidget(captioned("1) regEx for convert Original C/C++ To standard", mmMicro));
  ruleSplitter->addWidget(captioned("2) regEx for convert after 1) To standard", mmMid));
  ruleSplitter->addWidget(captioned("3) regEx for Fix mid to Final Pascal", mmAfter));
  ruleSplitter->addWidget(captioned("4) include uses", mmUses));
  ruleSplitter->addWidget(captioned("5) exclude uses", mmUnUses));
  ruleSplitter->addWidget(captioned(tr("Messages"), ListBox1));
  // One start width for each of the six panels, in the order they were added.
  ruleSplitter->setSizes({340, 290, 290, 150, 150, 380});
  // Long captions wrap rather than being cut off in a narrow panel; the row
  // keeps room for two lines, so its editors start level.
  for (QLabel* caption : ruleSplitter->findChildren<QLabel*>("caption")) {
    caption->setWordWrap(true);
    // Two line spacings plus 8 pixels; for example, a line spacing of 16 gives a minimum height of
    // 40.
    caption->setMinimumHeight(caption->fontMetrics().lineSpacing() * 2 + 8);
  }

  auto* mainSplitter = new QSplitter(Qt::Vertical);
  mainSplitter->setObjectName("mainSplitter");
  mainSplitter->addWidget(codeSplitter);
  mainSplitter->addWidget(ruleSplitter);
  // Extra height is split three parts to the code row and one part to the rule row, starting from
  // 640 and 230.
  mainSplitter->setStretchFactor(0, 3);
  mainSplitter->setStretchFactor(1, 1);
  mainSplitter->setSizes({640, 230});
  layout->addWidget(mainSplitter, 1);
  setCentralWidget(central);

  ProgressBar1 = new QProgressBar;
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setFixedWidth(160);
  statusBar()->setObjectName("StatusBar1");
  statusBar()->setSizeGripEnabled(false);
  statusBar()->addWidget(ProgressBar1);
  // StatusPanels[1] is cleared when the runs go idle, [3] shows hints and [4] shows the selected
  // element's caption. Only the third and fourth panes (indices 2 and 3) stretch into spare width.
  const int paneWidths[5] = {50, 100, 500, 50, 50};
  for (int i = 0; i < 5; ++i) {
    StatusPanels[i] = new QLabel;
    StatusPanels[i]->setObjectName(QString("StatusPanel%1").arg(i + 1));
    StatusPanels[i]->setMinimumWidth(paneWidths[i]);
    statusBar()->addWidget(StatusPanels[i], i == 2 || i == 3 ? 1 : 0);
  }

  hintFromToolTips(this);
  resize(1600, 1000);
}

QWidget* TfrmMain::createToolArea() {
  auto* area = new QWidget;
  // The grid uses columns 0 to 13 across two rows. Only column 1, which holds the directory edits,
  // stretches when the window widens.
  auto* grid = new QGridLayout(area);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);

  edOpenDirectory = new TDirectoryEdit("edOpenDirectory", area);
  edOpenDirectory->setToolTip(tr("The directory whose C/C++ files are listed"));
  edFileFilter = lineEdit("edFileFilter", tr("File masks, separated by \";\""), area);
  btnBatch = new QPushButton(tr("Re Convert All"), area);
  btnBatch->setObjectName("btnBatch");
  btnBatch->setToolTip(tr("Read every checked file again and convert them all (F5)"));
  SearchBox1 = lineEdit("SearchBox1", tr("Search the C text (Ctrl+F; F3, Shift+F3)"), area);
  SearchBox1->setPlaceholderText(tr("Search C text"));
  SearchBox1->setClearButtonEnabled(true);

  edSavePath = new TDirectoryEdit("edSavePath", area);
  edSavePath->setToolTip(tr("The directory the Pascal units are saved to"));
  edPrefix = lineEdit("edPrefix", tr("Unit name prefix"), area);
  edFileName = lineEdit("edFileName", tr("Unit name of the selected file"), area);
  edSubFix = lineEdit("edSubFix", tr("Unit name suffix"), area);
  lbFileName = new QLabel(area);
  lbFileName->setObjectName("lbFileName");
  lbFileName->setToolTip(tr("The file \"Save\" writes"));
  lbFileName->setMinimumWidth(140);
  ckBackUp = new QCheckBox(tr("back up"), area);
  ckBackUp->setObjectName("ckBackUp");
  ckBackUp->setToolTip(tr("Keep a replaced unit as name.yyyymmddhhnnss.orig"));
  ckPrintCcode = new QCheckBox(tr("print c"), area);
  ckPrintCcode->setObjectName("ckPrintCcode");
  ckPrintCcode->setToolTip(tr("Echo the C text as ///CCode/ comments in the Pascal"));
  ckAutoFree = new QCheckBox(tr("auto free"), area);
  ckAutoFree->setObjectName("ckAutoFree");
  ckAutoFree->setToolTip(tr("Hold objects through references that free them"));
  btnSave = new QPushButton(tr("Save"), area);
  btnSave->setObjectName("btnSave");
  btnSave->setToolTip(tr("Save the final Pascal of the selected file (Ctrl+S)"));
  btnBatchSave = new QPushButton(tr("Save All"), area);
  btnBatchSave->setObjectName("btnBatchSave");
  btnBatchSave->setToolTip(tr("Convert changed files and save every unit (Ctrl+Shift+S)"));

  edPrefix->setMaximumWidth(70);
  edSubFix->setMaximumWidth(70);
  edFileName->setMinimumWidth(120);
  edFileFilter->setMinimumWidth(280);
  SearchBox1->setMinimumWidth(200);

  // Row 0: what is read; row 1: where and how it is saved.
  grid->addWidget(new QLabel(tr("Open"), area), 0, 0);
  grid->addWidget(edOpenDirectory, 0, 1);
  grid->addWidget(new QLabel(tr("Filter"), area), 0, 2);
  // Spanning columns 3 to 7 sets the filter over the name fields, file label and first check box
  // of row 1.
  grid->addWidget(edFileFilter, 0, 3, 1, 5);
  grid->addWidget(btnBatch, 0, 8, 1, 3);
  // The search box spans columns 11 to 13, above Save and Save All.
  grid->addWidget(SearchBox1, 0, 11, 1, 3);

  grid->addWidget(new QLabel(tr("Save to"), area), 1, 0);
  grid->addWidget(edSavePath, 1, 1);
  grid->addWidget(new QLabel(tr("Name"), area), 1, 2);
  grid->addWidget(edPrefix, 1, 3);
  grid->addWidget(edFileName, 1, 4);
  grid->addWidget(edSubFix, 1, 5);
  grid->addWidget(lbFileName, 1, 6, 1, 2);
  grid->addWidget(ckBackUp, 1, 8);
  grid->addWidget(ckPrintCcode, 1, 9);
  grid->addWidget(ckAutoFree, 1, 10);
  grid->addWidget(btnSave, 1, 11);
  grid->addWidget(btnBatchSave, 1, 12, 1, 2);
  grid->setColumnStretch(1, 1);
  return area;
}

QWidget* TfrmMain::createCodePanel(QsciScintilla* editor, const QString& caption,
                                   const QString& statusName, QLabel*& status) {
  // Because status is a reference to the form's own pointer, the label created here is stored in
  // the matching StatusBar field.
  status = new QLabel;
  status->setObjectName(statusName);
  status->setProperty("editorStatus", true);
  status->setMinimumHeight(18);
  return captioned(caption, editor, status);
}

void TfrmMain::connectHandlers() {
  connect(edOpenDirectory, &TDirectoryEdit::directoryChanged, this,
          &TfrmMain::edOpenDirectoryChange);
  connect(edSavePath, &TDirectoryEdit::directoryChanged, this, &TfrmMain::edSavePathChange);
  for (TDirectoryEdit* edit : {edOpenDirectory, edSavePath})
    connect(edit, &TDirectoryEdit::historyRequested, this,
            [this, edit](const QPoint& at) { showHistoryMenu(edit, at); });
  connect(edFileFilter, &QLineEdit::textEdited, this, &TfrmMain::edFileFilterChange);
  connect(edFileFilter, &QLineEdit::editingFinished, this, &TfrmMain::edFileFilterExit);
  // All three name fields go to the same handler, so any of them changing recomputes from the
  // current prefix, name and suffix.
  for (QLineEdit* edit : {edPrefix, edFileName, edSubFix})
    connect(edit, &QLineEdit::textChanged, this, &TfrmMain::edSubFixChange);
  connect(ckBackUp, &QCheckBox::clicked, this, &TfrmMain::ckBackUpClick);
  connect(ckPrintCcode, &QCheckBox::clicked, this, &TfrmMain::ckPrintCcodeClick);
  connect(ckAutoFree, &QCheckBox::clicked, this, &TfrmMain::ckAutoFreeClick);
  for (QsciScintilla* editor : {mmMicro, mmMid, mmAfter, mmUses, mmUnUses}) {
    connect(editor, &QsciScintilla::textChanged, this,
            [this, editor] { markRuleEditorChanged(editor); });
    // Each rule editor is stored when it loses focus, in eventFilter.
    editor->installEventFilter(this);
  }

  connect(FileListBox1, &QListWidget::itemClicked, this, &TfrmMain::FileListBox1Click);
  // Moving through the list with the keyboard selects as a click does.
  connect(FileListBox1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    // A mouse press changes the current item while the button is still down, so this skips it and
    // leaves the click to itemClicked; otherwise one click would call FileListBox1Click twice. A
    // change made with no button down, including one made in code, selects the file.
    if (item && QApplication::mouseButtons() == Qt::NoButton) FileListBox1Click(item);
  });
  connect(FileListBox1, &QListWidget::itemChanged, this, &TfrmMain::FileListBox1Change);
  FileListBox1->installEventFilter(this);
  connect(edCCode, &QsciScintilla::textChanged, this, &TfrmMain::edCCodeChange);
  // Mouse events of a QsciScintilla arrive at its viewport, so that is where the filter must sit
  // to see button releases.
  edCCode->viewport()->installEventFilter(this);
  connect(btnBatch, &QPushButton::clicked, this, &TfrmMain::btnBatchClick);
  connect(btnSave, &QPushButton::clicked, this, &TfrmMain::btnSaveClick);
  connect(btnBatchSave, &QPushButton::clicked, this, &TfrmMain::btnBatchSaveClick);

  edPascalCode->viewport()->installEventFilter(this);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TfrmMain::ListBox1DblClick);
  connect(SearchBox1, &QLineEdit::textChanged, this, &TfrmMain::SearchBox1Change);
  for (QsciScintilla* editor : FRuleEditors) {
    // The pointer must rest 400 ms before SCN_DWELLSTART fires and showRuleError runs.
    editor->SendScintilla(QsciScintillaBase::SCI_SETMOUSEDWELLTIME, 400);
    connect(editor, &QsciScintilla::SCN_DWELLSTART, this,
            [this, editor](int position, int x, int y) { showRuleError(editor, position, x, y); });
    connect(editor, &QsciScintilla::SCN_DWELLEND, this, [] { QToolTip::hideText(); });
  }

  connect(FRuns, &TRunQueue::messages, this, &TfrmMain::showRunMessages);
  // StatusPanels[1] is cleared before runsIdle is emitted; main's --click and --screenshot wait on
  // runsIdle.
  connect(FRuns, &TRunQueue::idle, this, [this] {
    StatusPanels[1]->clear();
    emit runsIdle();
  });
}

// This always returns the base result, so the watched widgets still receive every event they are
// shown here.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    for (QsciScintilla* editor : {mmMicro, mmMid, mmAfter, mmUses, mmUnUses})
      if (watched == editor) storeRuleEditor(editor);
    if (watched == FileListBox1) FileListBox1Exit();
  } else if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == edCCode->viewport()) edCCodeSelectionChanged();
    // A release in the mid Pascal editor reads the caret and selects the element on that line,
    // marking its lines in all four editors.
    if (watched == edPascalCode->viewport()) edPascalCodeRelacedClick();
  }
  return QMainWindow::eventFilter(watched, event);
}

bool TfrmMain::event(QEvent* event) {
  // The hint of the control under the mouse goes to the fourth pane.
  if (event->type() == QEvent::StatusTip) {
    StatusPanels[3]->setText(static_cast<QStatusTipEvent*>(event)->tip());
    // Returning true keeps QMainWindow's own handling from showing the tip as a status bar
    // message.
    return true;
  }
  return QMainWindow::event(event);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  // FormClose runs before the close is accepted by the base class.
  FormClose();
  QMainWindow::closeEvent(event);
}

void TfrmMain::addMessage(const QString& msg) {
  ListBox1->addItem(msg);
  // The newest message stays in view; notify in main also adds caught errors through this method.
  ListBox1->scrollToBottom();
}

}  // namespace quillon
