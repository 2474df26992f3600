// The file list, the conversion runs and saving.
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>

#include <algorithm>

#include "translate/text_case.h"
#include "workbench/file_pairing.h"
#include "workbench/gui/Quillon.Forms.Main.h"
#include "workbench/gui/charcoal_style.h"

namespace quillon {

namespace {

// The "excluded" image: a red no-entry sign.
QIcon excludedImage() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(TCharcoalColors::errorMark, 2));
  painter.drawEllipse(QRectF(2, 2, 12, 12));
  painter.drawLine(QPointF(4.5, 11.5), QPointF(11.5, 4.5));
  return QIcon(pixmap);
}

// A blank image of the same size keeps checked and unchecked names aligned.
QIcon noImage() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  return QIcon(pixmap);
}

}  // namespace

void TfrmMain::setFileItemImage(QListWidgetItem* item) {
  static const QIcon excluded = excludedImage(), none = noImage();
  item->setIcon(item->checkState() == Qt::Checked ? none : excluded);
}

void TfrmMain::ListFilesToListBox() {
  const QSignalBlocker filling(FileListBox1);
  FileListBox1->clear();
  const std::string dir = openDirectory();
  if (dir.empty()) return;
  std::vector<std::string> excluded;
  for (const std::string& name : readExcludedFiles(*FFolderIni, dir))
    excluded.push_back(lowerCase(name));

  int selected = -1;
  for (const std::string& name : listMatchingFiles(dir, edFileFilter->text().toStdString())) {
    auto* item = new QListWidgetItem(QString::fromStdString(name), FileListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    const bool isExcluded =
        std::find(excluded.begin(), excluded.end(), lowerCase(name)) != excluded.end();
    item->setCheckState(isExcluded ? Qt::Unchecked : Qt::Checked);
    setFileItemImage(item);
    if (name == FSelectedFilename) selected = FileListBox1->count() - 1;
  }
  if (selected >= 0) FileListBox1->setCurrentRow(selected);
}

}  // namespace quillon
