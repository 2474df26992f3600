// A directory edit: a line edit with a folder button. The directory counts as
// chosen when it comes from the folder dialog or the history menu, or when
// typing in the edit is finished (Return or leaving it) with a new text.
#pragma once

#include <QLineEdit>

namespace quillon {

class TDirectoryEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TDirectoryEdit(const QString& name, QWidget* parent = nullptr);

  /// Puts `dir` into the edit; with `choose`, as the user's choice
  /// (directoryChanged fires when it differs from the last choice).
  void setDirectory(const QString& dir, bool choose);

 signals:
  /// A new directory was chosen.
  void directoryChanged();
  /// The left mouse button went down in the edit (the history menu).
  void historyRequested(const QPoint& globalPos);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void commit();
  /// The folder dialog; a chosen directory gets a trailing "/".
  void chooseByDialog();

  QString FChosen;
};

}  // namespace quillon
