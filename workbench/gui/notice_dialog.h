// A notice that closes itself: its text, a bar that fills in two seconds,
// and a Cancel button to close it sooner.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

class QProgressBar;

namespace quillon {

class TNoticeDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kLifetimeMs = 2000;

  TNoticeDialog(const QString& message, QWidget* parent);

 private:
  void tick();

  QProgressBar* FBar;
  QElapsedTimer FElapsed;
  QTimer FTimer;
};

/// Shows `message` in a modal notice owned by `parent`, without waiting for it.
void showMessageDlg(QWidget* parent, const QString& message);

}  // namespace quillon
