/*
 * A 50 ms timer drives tick, which fills the bar with the share of kLifetimeMs that has elapsed
 * and rejects the dialog once that time has passed. Cancel rejects it sooner. WA_DeleteOnClose
 * frees the dialog on close, so showMessageDlg can create it with new and return at once through
 * open().
 */
#include "workbench/gui/notice_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QVBoxLayout>

namespace quillon {

TNoticeDialog::TNoticeDialog(const QString& message, QWidget* parent) : QDialog(parent) {
  setObjectName("noticeDialog");
  // The notice takes its owner's title, or an empty one when it has no parent.
  setWindowTitle(parent ? parent->windowTitle() : QString());
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(true);

  auto* text = new QLabel(message, this);
  text->setObjectName("noticeText");
  text->setMinimumWidth(280);
  FBar = new QProgressBar(this);
  FBar->setRange(0, 100);
  FBar->setTextVisible(false);

  auto* footer = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
  footer->addWidget(icon);
  footer->addWidget(new QLabel(tr("auto close"), this), 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  footer->addWidget(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(FBar);
  layout->addLayout(footer);

  FTimer.setInterval(50);
  connect(&FTimer, &QTimer::timeout, this, &TNoticeDialog::tick);
  FElapsed.start();
  FTimer.start();
}

void TNoticeDialog::tick() {
  const qint64 elapsed = FElapsed.elapsed();
  // For example, 1000 ms elapsed gives 1000 * 100 / 2000 = 50. The bar is capped at 100 for the
  // last tick, which may come after 2000 ms.
  FBar->setValue(static_cast<int>(std::min<qint64>(100, elapsed * 100 / kLifetimeMs)));
  // Rejecting closes the dialog, and WA_DeleteOnClose then deletes it along with its member timer,
  // so no further tick runs.
  if (elapsed > kLifetimeMs) reject();
}

void showMessageDlg(QWidget* parent, const QString& message) {
  (new TNoticeDialog(message, parent))->open();
}

}  // namespace quillon
