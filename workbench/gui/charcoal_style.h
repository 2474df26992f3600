// The workbench's look, "Charcoal Dark Slate": dark slate panels and black
// code editors with light text.
#pragma once

#include <QColor>

class QApplication;

namespace quillon {

/// Colours the window and its editors share.
struct TCharcoalColors {
  static inline const QColor window{0x2b, 0x30, 0x37};     // panels
  static inline const QColor base{0x1e, 0x22, 0x27};       // edits and lists
  static inline const QColor raised{0x38, 0x3e, 0x47};     // buttons
  static inline const QColor text{0xdc, 0xe1, 0xe8};       // ordinary text
  static inline const QColor dimText{0x98, 0xa2, 0xb0};    // captions, hints
  static inline const QColor highlight{0x3d, 0x5a, 0x80};  // selections
  static inline const QColor editorPaper{0x00, 0x00, 0x00};
  static inline const QColor editorText{0xd4, 0xd4, 0xd4};
  static inline const QColor gutter{0x16, 0x19, 0x1d};
  static inline const QColor errorMark{0xff, 0x40, 0x40};
  // The lines of the element under the caret: a slate tint that stands out
  // on the black paper without hiding the highlighting.
  static inline const QColor elementMark{0x1c, 0x2a, 0x3c};
};

/// Applies the style to the whole application: Fusion with a dark palette
/// and a style sheet for captions, status bars and splitters.
void applyCharcoalDarkSlate(QApplication& app);

}  // namespace quillon
