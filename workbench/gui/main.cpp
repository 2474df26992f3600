// quillon-workbench [DIR] [--select FILE] [--screenshot FILE]: the desktop
// workbench.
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

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      if (FMainForm) FMainForm->addMessage(QString::fromUtf8(e.what()));
    }
    return false;
  }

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
  parser.process(app);

  quillon::TWorkbenchOptions options;
  options.settings = quillon::settingsPaths(
      QApplication::applicationFilePath().toStdString(),
      QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString());
  if (!parser.positionalArguments().isEmpty())
    options.openDirectory =
        QFileInfo(parser.positionalArguments().first()).absoluteFilePath().toStdString();

  quillon::TfrmMain window(options);
  app.FMainForm = &window;
  window.show();

  if (parser.isSet(select)) window.selectFile(parser.value(select));
  if (parser.isSet(screenshot)) {
    // The picture is taken once the window is laid out and its runs ended.
    const QString file = parser.value(screenshot);
    auto takePicture = [&window, &app, file] {
      const bool saved = window.grab().save(file);
      if (!saved) qWarning("cannot write %s", qPrintable(file));
      app.exit(saved ? 0 : 1);
    };
    QTimer::singleShot(500, &window, [&window, takePicture] {
      if (!window.isRunning()) return takePicture();
      QObject::connect(&window, &quillon::TfrmMain::runsIdle, &window,
                       [takePicture] { QTimer::singleShot(200, takePicture); });
    });
  }
  const int status = app.exec();
  app.FMainForm = nullptr;
  return status;
}
