/*
 * Sets the whole application's dark look in one call. applyCharcoalDarkSlate builds a palette from
 * the shared TCharcoalColors values, switches to the Fusion style and installs a style sheet. The
 * style sheet covers captions, editor status labels, the status bar, splitters, edits, buttons,
 * the progress bar and tooltips.
 */
#include "workbench/gui/charcoal_style.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace quillon {

namespace {

// The rule for QLabel#caption reaches only labels whose object name is "caption", and the
// editorStatus rule only labels with that property set to true.
const char kStyleSheet[] = R"(
QLabel#caption {
  background: #232830; color: #c9d3df; font-weight: bold;
  padding: 3px 6px; border-bottom: 1px solid #3a414b;
}
QLabel[editorStatus="true"] {
  background: #232830; color: #98a2b0; padding: 1px 6px; border-top: 1px solid #3a414b;
}
QStatusBar { background: #232830; color: #98a2b0; }
QStatusBar QLabel { color: #b8c2ce; padding: 0 6px; border-left: 1px solid #3a414b; }
QSplitter::handle { background: #3a414b; }
QSplitter::handle:horizontal { width: 3px; }
QSplitter::handle:vertical { height: 3px; }
QLineEdit, QListWidget { border: 1px solid #454d58; border-radius: 2px; padding: 2px; }
QLineEdit:focus, QListWidget:focus { border-color: #5b7ba6; }
QPushButton { padding: 4px 12px; border: 1px solid #4d5663; border-radius: 3px;
              background: #383e47; }
QPushButton:hover { background: #434a55; }
QPushButton:pressed { background: #2e333b; }
QProgressBar { border: 1px solid #454d58; border-radius: 2px; text-align: center;
               background: #1e2227; color: #dce1e8; max-height: 14px; }
QProgressBar::chunk { background: #4c7ab0; }
QToolTip { color: #dce1e8; background: #2b3037; border: 1px solid #5b7ba6; }
)";

}  // namespace

void applyCharcoalDarkSlate(QApplication& app) {
  // Each entry is a role with one colour; the two-argument setColor below gives that colour to
  // every colour group.
  const struct {
    QPalette::ColorRole role;
    QColor color;
  } roles[] = {
      {QPalette::Window, TCharcoalColors::window},
      {QPalette::WindowText, TCharcoalColors::text},
      {QPalette::Base, TCharcoalColors::base},
      {QPalette::AlternateBase, TCharcoalColors::window},
      {QPalette::Text, TCharcoalColors::text},
      {QPalette::PlaceholderText, TCharcoalColors::dimText},
      {QPalette::Button, TCharcoalColors::raised},
      {QPalette::ButtonText, TCharcoalColors::text},
      {QPalette::BrightText, Qt::white},
      {QPalette::Highlight, TCharcoalColors::highlight},
      {QPalette::HighlightedText, Qt::white},
      {QPalette::ToolTipBase, TCharcoalColors::window},
      {QPalette::ToolTipText, TCharcoalColors::text},
      {QPalette::Link, QColor(0x7c, 0xa7, 0xdb)},
  };
  QPalette palette;
  for (const auto& entry : roles)
    palette.setColor(entry.role, entry.color);
  // This runs after the loop, so only the Disabled group of the three text roles is overridden,
  // with a darker dimText that reads fainter than captions.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, TCharcoalColors::dimText.darker(130));
  // Fusion draws its widgets from the palette set next, so the roles above take effect across
  // platforms.
  app.setStyle(QStyleFactory::create("Fusion"));
  app.setPalette(palette);
  // Set last: for the widgets it names, the sheet's colours take precedence over the palette's.
  app.setStyleSheet(kStyleSheet);
}

}  // namespace quillon
