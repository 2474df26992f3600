// quillon-workbench [DIR] [--select FILE] [--click TEXT] [--screenshot FILE]:
// the desktop workbench.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <exception>

#include "workbench/gui/Quillon.Forms.Main.h"
#include "workbench/gui/charcoal_style.h"

namespace {

// An error that reaches the event loop becomes a line of the message list
// instead of ending the program.
class TQuillonApplication : public QApplication {
 public:
  using QApplication::QApplication;

  // Every event delivery passes through here. A std::exception thrown by any handler is caught,
  // and its what() text is appended to the main form's message list. Returning false reports that
  // event as not handled.
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      // FMainForm is null before main sets it and after exec returns, so an error at those times
      // leaves no message.
      if (FMainForm) FMainForm->addMessage(QString::fromUtf8(e.what()));
    }
    return false;
  }

  // Set by main to the window it builds, and cleared before that window is destroyed.
  quillon::TfrmMain* FMainForm = nullptr;
};

}  // namespace

int main(int argc, char* argv[]) {
  TQuillonApplication app(argc, argv);
  app.setApplicationName("Quillon");
  app.setApplicationDisplayName("Quillon");
  quillon::applyCharcoalDarkSlate(app);

  QCommandLineParser parser;
  parser.setApplicationDescription("Quillon workbench: C and C++ to Object Pascal");
  parser.addHelpOption();
  parser.addPositionalArgument("DIR", "The directory to open.", "[DIR]");
  const QCommandLineOption screenshot(
      "screenshot", "Save a picture of the laid-out window to FILE and exit.", "FILE");
  parser.addOption(screenshot);
  const QCommandLineOption select("select", "Select FILE of the file list, as a click does.",
                                  "FILE");
  parser.addOption(select);
  const QCommandLineOption click(
      "click", "Once converted, click the first mid Pascal line that holds TEXT.", "TEXT");
  parser.addOption(click);
  parser.process(app);

  quillon::TWorkbenchOptions options;
  options.settings = quillon::settingsPaths(
      QApplication::applicationFilePath().toStdString(),
      QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString());
  if (!parser.positionalArguments().isEmpty())
    options.openDirectory =
        QFileInfo(parser.positionalArguments().first()).absoluteFilePath().toStdString();

  quillon::TfrmMain window(options);
  // From here on, errors in event handlers reach the window's message list.
  app.FMainForm = &window;
  window.show();

  if (parser.isSet(select)) window.selectFile(parser.value(select));
  // Once the window is laid out and its runs ended: the click, then the picture.
  const QString clickText = parser.value(click), pictureFile = parser.value(screenshot);
  // Captures the option texts by value and the window and application by reference, which is valid
  // because both live until main returns. With --screenshot, the exit status is 0 if the grab was
  // saved and 1 otherwise. With only --click, the window stays open.
  auto whenSettled = [&window, &app, clickText, pictureFile] {
    if (!clickText.isEmpty() && !window.clickMidPascalLine(clickText))
      qWarning("no mid Pascal line holds %s", qPrintable(clickText));
    if (pictureFile.isEmpty()) return;
    const bool saved = window.grab().save(pictureFile);
    if (!saved) qWarning("cannot write %s", qPrintable(pictureFile));
    app.exit(saved ? 0 : 1);
  };
  if (parser.isSet(screenshot) || parser.isSet(click)) {
    // After 500 ms, if no conversion is running, the actions run at once. Otherwise they run 200
    // ms after the queue reports idle. The connection stays in place, so each later runsIdle
    // schedules them again.
    QTimer::singleShot(500, &window, [&window, whenSettled] {
      if (!window.isRunning()) return whenSettled();
      QObject::connect(&window, &quillon::TfrmMain::runsIdle, &window,
                       [whenSettled] { QTimer::singleShot(200, whenSettled); });
    });
  }
  const int status = app.exec();
  // The window is declared after app, so it is destroyed first; clearing the pointer keeps notify
  // from using it after that.
  app.FMainForm = nullptr;
  return status;
}
