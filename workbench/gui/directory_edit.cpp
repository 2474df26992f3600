/*
 * Keeps the last chosen directory in FChosen and raises directoryChanged only when commit finds
 * the text different from it. The folder action, editingFinished and setDirectory with choose all
 * lead to commit. setDirectory without choose updates FChosen quietly, so a later commit of the
 * same text stays silent.
 */
#include "workbench/gui/directory_edit.h"

#include <QAction>
#include <QFileDialog>
#include <QMouseEvent>
#include <QStyle>

namespace quillon {

TDirectoryEdit::TDirectoryEdit(const QString& name, QWidget* parent) : QLineEdit(parent) {
  setObjectName(name);
  QAction* browse =
      addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
  browse->setToolTip(tr("Choose a directory"));
  connect(browse, &QAction::triggered, this, &TDirectoryEdit::chooseByDialog);
  connect(this, &QLineEdit::editingFinished, this, &TDirectoryEdit::commit);
}

void TDirectoryEdit::setDirectory(const QString& dir, bool choose) {
  setText(dir);
  if (choose)
    commit();
  else
    FChosen = dir;
}

void TDirectoryEdit::commit() {
  // Comparing with the last choice rather than the last text means that pressing Return twice, or
  // leaving the edit unchanged, emits nothing.
  if (text() == FChosen) return;
  FChosen = text();
  emit directoryChanged();
}

void TDirectoryEdit::mousePressEvent(QMouseEvent* event) {
  // The signal is emitted before the base class handles the press, and the press still reaches the
  // line edit.
  if (event->button() == Qt::LeftButton) emit historyRequested(event->globalPosition().toPoint());
  QLineEdit::mousePressEvent(event);
}

void TDirectoryEdit::chooseByDialog() {
  QString dir = QFileDialog::getExistingDirectory(this, toolTip(), text());
  if (dir.isEmpty()) return;
  // For example, a dialog result of /home/x becomes /home/x/, while a cancelled dialog returns an
  // empty string and changes nothing.
  if (!dir.endsWith('/')) dir += '/';
  setDirectory(dir, true);
}

}  // namespace quillon
