#include <gtest/gtest.h>

#include <random>
#include <string>

#include "translate/code_scanner.h"

namespace quillon {
namespace {

// Sets noBackslashEscapes for one scope.
class BackslashEscapesOff {
 public:
  explicit BackslashEscapesOff(bool on) : FPrevious(noBackslashEscapes) { noBackslashEscapes = on; }
  ~BackslashEscapesOff() { noBackslashEscapes = FPrevious; }

 private:
  bool FPrevious;
};

struct QuoteCase {
  const char* text;
  const char* needle;  // the range tested is the first occurrence of needle
  bool noBackslash;
  bool quoted;
};

TEST(QuoteTest, LiteralsAndComments) {
  static const QuoteCase kCases[] = {
      {R"(a = "x;y"; b)", "x;y", false, true},
      {R"(a = "x;y"; b)", "; b", false, false},
      {R"(a = "x;y"; b)", "\"x", false, true},     // starts with the opening quote
      {R"(a = "x;y"; b)", "= \"x", false, true},   // ends inside the literal
      {R"(a = "x;y"; b)", "\"; b", false, false},  // starts on the closing quote
      {"c = 'a'; d", "a'", false, true},
      {"c = 'a'; d", "; d", false, false},
      {"x; // note; here\r\ny;", "note", false, true},
      {"x; // note; here\r\ny;", "//", false, true},
      {"x; // note; here\r\ny;", "y;", false, false},
      {"x /* a; b */ y;", "b */", false, true},
      {"x /* a; b */ y;", "y;", false, false},
      {R"(s = "a\"b;c"; t)", "b;c", false, true},
      {R"(s = "a\"b;c"; t)", "; t", false, false},
      {R"(s = 'a\'b;c'; t)", "; t", false, false},
      {R"(s = 'a\\'; t)", "; t", false, false},
      // Pascal text: a backslash is an ordinary character, so the literal ends
      // at the quote after it and "b;c" is code.
      {R"(s = 'a\'b;c'; t)", "b;c", true, false},
      {R"(s = 'a\'b;c'; t)", "; t", true, true},
  };
  for (const QuoteCase& c : kCases) {
    const std::string text = c.text;
    const size_t index = text.find(c.needle);
    const size_t length = std::string(c.needle).size();
    SCOPED_TRACE(text + " at " + c.needle + (c.noBackslash ? " (no escapes)" : ""));
    ASSERT_NE(index, std::string::npos);
    BackslashEscapesOff guard(c.noBackslash);
    EXPECT_EQ(isInQuoteOrComment(text, index, length), c.quoted);
    EXPECT_EQ(TQuoteCursor(text).isQuoted(index, length), c.quoted);
  }
}

TEST(QuoteTest, EmptyTextIsNeverQuoted) {
  EXPECT_FALSE(isInQuoteOrComment("", 0, 0));
  EXPECT_FALSE(TQuoteCursor("").isQuoted(0, 3));
}

// The cursor must give the rescanning test's answer for every range of every
// text: for ranges tested in text order (the walk's case, with empty ranges
// and ranges past the end among them) and for ranges behind the cursor.
TEST(QuoteTest, CursorAgreesWithRescanOnRandomTexts) {
  const std::string alphabet = "a;'\"/*\\\r\n";
  std::mt19937 random(12345);
  for (bool noBackslash : {false, true}) {
    BackslashEscapesOff guard(noBackslash);
    for (int round = 0; round < 3000; ++round) {
      std::string text;
      const size_t size = random() % 24;
      for (size_t i = 0; i < size; ++i)
        text += alphabet[random() % alphabet.size()];
      TQuoteCursor cursor(text);
      size_t index = 0;
      while (index <= size + 1) {
        const size_t length = random() % 5;
        const bool behind = random() % 8 == 0 && index > 0;
        const size_t at = behind ? random() % index : index;
        ASSERT_EQ(cursor.isQuoted(at, length), isInQuoteOrComment(text, at, length))
            << "text [" << text << "] index " << at << " length " << length
            << (noBackslash ? " no escapes" : "");
        if (!behind) index += length + random() % 3;
      }
    }
  }
}

TEST(ScanCodeChar, CollectsEveryCharacterOnce) {
  const std::string text = "a = \"x\\\"y\"; // c\r\n/* d */ 'e';\n";
  TScanState state = ssCode;
  std::string collected;
  size_t pos = 0;
  while (pos < text.size()) {
    char next = pos + 1 < text.size() ? text[pos + 1] : '\0';
    if (!scanCodeChar(text[pos], next, state, &collected, pos)) {
      collected += text[pos];
      ++pos;
    }
  }
  EXPECT_EQ(collected, text);
  EXPECT_EQ(state, ssCode);
}

TEST(ScanCodeChar, LineCommentEndsAtTheLineBreakPair) {
  TScanState state = ssLineComment;
  size_t pos = 5;
  EXPECT_TRUE(scanCodeChar('\r', '\n', state, nullptr, pos));
  EXPECT_EQ(pos, 7u);
  EXPECT_EQ(state, ssCode);
}

}  // namespace
}  // namespace quillon
