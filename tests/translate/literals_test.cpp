/*
 * Tests three converters that rewrite C text as Pascal in place. convertStringLiterals turns C
 * string and char literals into Pascal quoted strings with #n character codes. convertCharValue
 * fits a value to a declared type. convertOutputCalls turns printf, scanf and cout statements into
 * Write, Writeln, Readln and format calls. Each test runs a table of rows through its function,
 * and SCOPED_TRACE names the row that failed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translate/code_scanner.h"
#include "translate/literals.h"

namespace quillon {

namespace {

// Pairs a C input with the exact Pascal text expected after conversion.
struct TextCase {
  const char* c;
  const char* pascal;
};

TEST(ConvertStringLiterals, EscapesQuotesAndPrefixes) {
  // Worked example for the \x row: hex 41 is #65 and octal 377 is #255. An octal escape stops
  // after three digits, so \1234 becomes #83 followed by a plain '4'. Adjacent literals are joined
  // across blanks and line breaks. An unknown escape such as \q keeps its backslash, and text in
  // comments is not touched.
  const TextCase cases[] = {
      {R"("a\n")", "'a'#10''"},
      {R"('\'')", "''''"},
      {R"("it's")", "'it''s'"},
      {R"("say \"hi\"")", R"('say "hi"')"},
      {R"("a\\b\?")", R"('a\b?')"},
      {R"("\t\a\b\f\r\v\0")", "''#9''#7''#8''#12''#13''#11''#0''"},
      {R"("\033[0m")", "''#27'[0m'"},
      {R"("\x41\x1bZ\377\1234")", "''#65''#27'Z'#255''#83'4'"},
      {R"(L"\x20AC" u"\u00e9")", "''#8364''#233''"},
      {R"("ab" "cd")", "'abcd'"},
      {"\"ab\"\r\n   L\"cd\"", "'abcd'"},
      {R"(L"wide" + u8"é" + u'x')", "'wide' + 'é' + 'x'"},
      {R"("")", "''"},
      {R"("Grüße, 世界")", "'Grüße, 世界'"},
      {"\"a\\\r\nb\"", "'ab'"},
      {R"("\q")", R"('\q')"},
      {R"("%d%%")", "'%d%%'"},
      {R"(LABEL"x")", "LABEL'x'"},
      {"x = \"a\"; // it's \"b\"\r\ny = 'c';", "x = 'a'; // it's \"b\"\r\ny = 'c';"},
      {R"(/* "x" */ "y")", R"(/* "x" */ 'y')"},
  };
  for (const TextCase& row : cases) {
    SCOPED_TRACE(row.c);
    std::string text = row.c;
    // Every row in this table changes the text, so the function reports true for each one.
    EXPECT_TRUE(convertStringLiterals(text));
    EXPECT_EQ(text, row.pascal);
  }
}

// In Pascal text a backslash is an ordinary character.
TEST(ConvertStringLiterals, WithoutBackslashEscapes) {
  // noBackslashEscapes is a global flag read by the converter, so its old value is put back before
  // the check, keeping the other tests unaffected.
  const bool saved = noBackslashEscapes;
  noBackslashEscapes = true;
  std::string text = R"(s := 'a\'; t := "b\n";)";
  convertStringLiterals(text);
  noBackslashEscapes = saved;
  // With the flag set, the backslash in 'a\' does not escape the closing quote, and "b\n" only has
  // its quotes changed.
  EXPECT_EQ(text, R"(s := 'a\'; t := 'b\n';)");
}

TEST(ConvertCharValue, CharactersAndNumbers) {
  struct CharCase {
    const char* type;
    const char* value;
    const char* converted;
    bool changed;
  };
  // Char-like types get # before a number, and integer types wrap quoted characters in ord(),
  // dropping an L prefix. Double and an unknown type are left as they are, and the function
  // returns false.
  const CharCase cases[] = {
      {"Char", "65", "#65", true},        {"AnsiChar", "0x41", "#0x41", true},
      {"char", "$41", "#$41", true},      {"Integer", "'A'", "ord('A')", true},
      {"Byte", "L'A'", "ord('A')", true}, {"Int32", "c - 'a'", "c - ord('a')", true},
      {"Double", "'A'", "'A'", false},    {"TFoo", "65", "65", false},
  };
  for (const CharCase& row : cases) {
    SCOPED_TRACE(std::string(row.type) + " " + row.value);
    std::string value = row.value;
    EXPECT_EQ(convertCharValue(row.type, value), row.changed);
    EXPECT_EQ(value, row.converted);
  }
}

TEST(ConvertOutputCalls, PrintfScanfCout) {
  // printf with no arguments picks Writeln or Write by its trailing \n and collapses %% to %. With
  // arguments it keeps %% inside format. Only the exact name printf with a literal format is
  // converted.
  const TextCase cases[] = {
      // printf: no, one and several arguments
      {R"(  printf("done\n");)", "  Writeln('done');"},
      {R"(printf("x");)", "Write('x');"},
      {R"(printf("%d\n", x);)", "writeln(format('%d',[x]));"},
      {R"(printf("%s=%d", name, v);)", "write(format('%s=%d',[name, v]));"},
      {R"(printf("%s: %s\n", "a", b);)", R"(writeln(format('%s: %s',["a", b]));)"},
      // quotes and % in formats
      {R"(printf("it's %d\n", n);)", "writeln(format('it''s %d',[n]));"},
      {R"(printf("100%%\n");)", "Writeln('100%');"},
      {R"(printf("%d%%\n", p);)", "writeln(format('%d%%',[p]));"},
      // a call inside a statement keeps the statement; other names stay
      {R"(if (ok) printf("yes\n");)", "if (ok) Writeln('yes');"},
      {R"(log_printf("x=%d\n", x);)", R"(log_printf("x=%d\n", x);)"},
      {R"(printf(fmt, x);)", "printf(fmt, x);"},
      // scanf
      {R"(  scanf("%d %d", &a, &b);)", "  Readln(a, b);"},
      // cout chains
      {R"(cout << "a" << x << endl;)", "Writeln('a',x);"},
      {R"(std::cout << "a<b" << endl << y;)", "Write('a<b',sLineBreak,y);"},
      {"cout << x;", "Write(x);"},
      {"cout << endl;", "Writeln;"},
      // the compound-assignment form
      {"n*=2;", "n := n * 2;"},
      {"n*=a+b; // twice", "n := n * (a+b); // twice"},
      {R"(printf("a+=%d\n", s);)", "writeln(format('a+=%d',[s]));"},
  };
  for (const TextCase& row : cases) {
    SCOPED_TRACE(row.c);
    std::string line = row.c;
    // The line is rewritten in place, and any return value is not checked here.
    convertOutputCalls(line);
    EXPECT_EQ(line, row.pascal);
  }
}

}  // namespace
}  // namespace quillon
