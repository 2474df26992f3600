/*
 * Builds the QScintilla editors the window uses and moves their text in and out as UTF-8
 * std::string. createCodeEditor picks a lexer by language: C/C++, Pascal, or none for plain. It
 * paints every lexer style black with light text before laying on the language's colours. It then
 * sets margins, tabs and scrolling, and defines the marker and indicator that the window later
 * fills to mark the selected element's lines and rule lines that do not compile.
 */
#include "workbench/gui/code_editors.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>
#include <QFontDatabase>

#include <algorithm>

#include "translate/text_case.h"
#include "workbench/gui/charcoal_style.h"

namespace quillon {

namespace {

// A lexer style number and its foreground colour; the paper stays the black set for all styles.
struct TStyleColor {
  int style;
  QColor color;
};

// Readable on black: comments green, keywords blue, strings orange, numbers
// pale green, preprocessor violet.
const QColor kComment{0x6a, 0xa8, 0x4f};
const QColor kKeyword{0x56, 0x9c, 0xd6};
const QColor kString{0xd6, 0x9d, 0x85};
const QColor kNumber{0xb5, 0xce, 0xa8};
const QColor kDirective{0xc5, 0x86, 0xc0};
const QColor kType{0x4e, 0xc9, 0xb0};

// Several styles share one colour: every comment kind, and every string kind including unclosed
// ones.
const TStyleColor kCppColors[] = {
    {QsciLexerCPP::Comment, kComment},
    {QsciLexerCPP::CommentLine, kComment},
    {QsciLexerCPP::CommentDoc, kComment},
    {QsciLexerCPP::CommentLineDoc, kComment},
    {QsciLexerCPP::Number, kNumber},
    {QsciLexerCPP::Keyword, kKeyword},
    {QsciLexerCPP::KeywordSet2, kType},
    {QsciLexerCPP::GlobalClass, kType},
    {QsciLexerCPP::DoubleQuotedString, kString},
    {QsciLexerCPP::SingleQuotedString, kString},
    {QsciLexerCPP::RawString, kString},
    {QsciLexerCPP::UnclosedString, kString},
    {QsciLexerCPP::PreProcessor, kDirective},
};

const TStyleColor kPascalColors[] = {
    {QsciLexerPascal::Comment, kComment},
    {QsciLexerPascal::CommentParenthesis, kComment},
    {QsciLexerPascal::CommentLine, kComment},
    {QsciLexerPascal::PreProcessor, kDirective},
    {QsciLexerPascal::PreProcessorParenthesis, kDirective},
    {QsciLexerPascal::Number, kNumber},
    {QsciLexerPascal::HexNumber, kNumber},
    {QsciLexerPascal::Keyword, kKeyword},
    {QsciLexerPascal::SingleQuotedString, kString},
    {QsciLexerPascal::UnclosedString, kString},
    {QsciLexerPascal::Character, kString},
    {QsciLexerPascal::Asm, kDirective},
};

// The platform's fixed-width system font, always at 10 points; each call returns a fresh copy for
// the lexer defaults, every style, and the margins.
QFont editorFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(10);
  return font;
}

// Black paper and light text for every style of the lexer, then the
// language's own colours.
template <size_t N>
void colourLexer(QsciLexer* lexer, const TStyleColor (&colors)[N]) {
  // The defaults and the style -1 calls together give every style of the lexer black paper, light
  // text and the fixed font, so styles missing from the table do not keep the lexer's own colours.
  // The loop after this changes only foreground colours, leaving paper and font as set here.
  lexer->setDefaultPaper(TCharcoalColors::editorPaper);
  lexer->setDefaultColor(TCharcoalColors::editorText);
  lexer->setDefaultFont(editorFont());
  lexer->setPaper(TCharcoalColors::editorPaper, -1);
  lexer->setColor(TCharcoalColors::editorText, -1);
  lexer->setFont(editorFont(), -1);
  for (const TStyleColor& entry : colors)
    lexer->setColor(entry.color, entry.style);
}

// The lexer is created with the editor as parent, so it is destroyed with the editor. A plain
// editor gets nullptr, and createCodeEditor then sets font and colours on the editor itself.
QsciLexer* createLexer(TEditorLanguage language, QsciScintilla* editor) {
  switch (language) {
    case TEditorLanguage::c: {
      auto* lexer = new QsciLexerCPP(editor);
      colourLexer(lexer, kCppColors);
      return lexer;
    }
    case TEditorLanguage::pascal: {
      auto* lexer = new QsciLexerPascal(editor);
      colourLexer(lexer, kPascalColors);
      return lexer;
    }
    case TEditorLanguage::plain:
      break;
  }
  // Reached for plain and for any value outside the three languages.
  return nullptr;
}

}  // namespace

QsciScintilla* createCodeEditor(const QString& name, TEditorLanguage language, bool readOnly,
                                QWidget* parent) {
  auto* editor = new QsciScintilla(parent);
  editor->setObjectName(name);
  editor->setUtf8(true);
  // New line breaks typed into the editor are CR LF.
  editor->setEolMode(QsciScintilla::EolWindows);
  if (QsciLexer* lexer = createLexer(language, editor)) {
    editor->setLexer(lexer);
  } else {
    editor->setFont(editorFont());
    editor->setPaper(TCharcoalColors::editorPaper);
    editor->setColor(TCharcoalColors::editorText);
  }
  editor->setReadOnly(readOnly);
  editor->setCaretForegroundColor(Qt::white);
  editor->setSelectionBackgroundColor(QColor(0x26, 0x4f, 0x78));
  editor->setSelectionForegroundColor(Qt::white);
  editor->setMarginsFont(editorFont());
  editor->setMarginsBackgroundColor(TCharcoalColors::gutter);
  editor->setMarginsForegroundColor(TCharcoalColors::dimText);
  editor->setMarginLineNumbers(0, true);
  // Margin 0 is as wide as five digits, so line numbers up to 99999 fit.
  editor->setMarginWidth(0, QStringLiteral("00000"));
  // The symbol margin has zero width; the element marker is a line background and needs no margin.
  editor->setMarginWidth(1, 0);
  editor->setFolding(QsciScintilla::NoFoldStyle);
  editor->setTabWidth(2);
  editor->setIndentationsUseTabs(false);
  editor->setWrapMode(QsciScintilla::WrapNone);
  // The horizontal scroll bar follows the longest line shown, so an empty
  // editor shows none.
  editor->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1);
  editor->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, true);
  editor->setFrameShape(QFrame::NoFrame);
  // Linked editors share their top line, so each may scroll past its end.
  editor->SendScintilla(QsciScintillaBase::SCI_SETENDATLASTLINE, false);

  // A Background marker tints the whole line rather than drawing a margin symbol; the window adds
  // it to lines by kElementMarker.
  editor->markerDefine(QsciScintilla::Background, kElementMarker);
  editor->setMarkerBackgroundColor(TCharcoalColors::elementMark, kElementMarker);
  // A squiggle under text in errorMark red, drawn on the ranges the window fills with
  // kBadRuleIndicator.
  editor->indicatorDefine(QsciScintilla::SquiggleIndicator, kBadRuleIndicator);
  editor->setIndicatorForegroundColor(TCharcoalColors::errorMark, kBadRuleIndicator);
  return editor;
}

// text() gives a QString, and toStdString encodes it as UTF-8.
std::string editorText(const QsciScintilla* editor) {
  return editor->text().toStdString();
}

// The caret goes to 0,0 so a refilled editor shows its first line, not the place the old caret
// had.
void setEditorText(QsciScintilla* editor, const std::string& text) {
  editor->setText(QString::fromStdString(text));
  editor->setCursorPosition(0, 0);
}

// The lines come from splitLines on the whole UTF-8 text.
std::vector<std::string> editorLines(const QsciScintilla* editor) {
  return splitLines(editorText(editor));
}

}  // namespace quillon
