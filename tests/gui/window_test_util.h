// A workbench window over settings files in a temporary directory.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

#include "workbench/gui/Quillon.Forms.Main.h"

namespace quillon {

class TWindowFixture {
 public:
  /// The directory that stands for the program's own (the settings live there).
  QString exeDir() const { return FTemp.path() + "/bin/"; }
  std::string convertIni() const { return (exeDir() + "app.ini").toStdString(); }
  std::string folderIni() const { return (exeDir() + "app.folder.ini").toStdString(); }

  /// A directory under the temporary one, created with its files.
  QString makeDir(const QString& name, const QStringList& files = {}) const {
    const QString dir = FTemp.path() + "/" + name + "/";
    QDir().mkpath(dir);
    for (const QString& file : files)
      writeFile(dir + file, "int x;\n");
    return dir;
  }

  static void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  /// A new window, as a start of the program; the previous one is closed.
  TfrmMain* start(const std::string& openDirectory = "") {
    FWindow.reset();
    QDir().mkpath(exeDir());
    TWorkbenchOptions options;
    options.settings = {convertIni(), folderIni()};
    options.openDirectory = openDirectory;
    FWindow = std::make_unique<TfrmMain>(options);
    FWindow->show();
    return FWindow.get();
  }

  /// Closes the window as the user would.
  void stop() {
    if (FWindow) FWindow->close();
    FWindow.reset();
  }

  TfrmMain* window() const { return FWindow.get(); }

  template <class T>
  T* child(const char* name) const {
    T* found = FWindow->findChild<T*>(name);
    if (!found) qFatal("no child %s", name);
    return found;
  }

  /// The widget loses the focus, as when the user moves elsewhere.
  static void leave(QWidget* widget) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &out);
  }

 private:
  QTemporaryDir FTemp;
  std::unique_ptr<TfrmMain> FWindow;
};

}  // namespace quillon
