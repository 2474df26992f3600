// The window's code and rule editors: QScintilla editors on black paper with
// light text, C/C++ or Pascal highlighting, and their texts as UTF-8.
#pragma once

#include <string>
#include <vector>

#include <QString>

class QsciScintilla;
class QWidget;

namespace quillon {

enum class TEditorLanguage { plain, c, pascal };

/// The marker that paints the lines of the selected element.
inline constexpr int kElementMarker = 1;
/// The indicator that underlines rule lines that do not compile.
inline constexpr int kBadRuleIndicator = 8;

/// A code editor named `name` (the window's name for it): line numbers,
/// CR LF line ends, monospaced text; its marked lines are painted a shade
/// lighter than its paper.
QsciScintilla* createCodeEditor(const QString& name, TEditorLanguage language, bool readOnly,
                                QWidget* parent);

/// The editor's whole text, UTF-8.
std::string editorText(const QsciScintilla* editor);
/// Replaces the editor's text; the caret goes to the start.
void setEditorText(QsciScintilla* editor, const std::string& text);
/// The editor's lines without their line breaks.
std::vector<std::string> editorLines(const QsciScintilla* editor);

}  // namespace quillon
