/*
 * Checks expression helpers that the line converter builds on: scanners that find where an operand
 * ends or begins, condition rewriting into isTrue/isFalse calls, conversion of && and || chains,
 * replacement of conditional expressions by named placeholders, casts, and small word helpers.
 * Known names get their types from a TVarTypes table built inside each test. The ternary tests
 * also run whole statements through convertLine. They push chains past kMaxNesting to check that
 * deep input is handled without a crash.
 */
#include <gtest/gtest.h>

#include <string>

#include "translate/conditions.h"
#include "translate/line_converter.h"
#include "translate/loops_switch.h"

namespace quillon {
namespace {

// The rows show the result as 1 when the scan stops at a one-character operator or comma, and 2 at
// "||". It is -1 when the scan reaches the limit or meets an unbalanced close, as in "x) + y".
struct OperandEndCase {
  const char* text;
  size_t start;
  const char* op;
  const char* operand;  // text[start, end)
  int result;
};

TEST(FindOperandEnd, StopsAtSeparatorsUnbalancedClosesAndLooserOperators) {
  static const OperandEndCase kCases[] = {
      {"a * b + c", 0, "+", "a * b ", 1},
      {"a * b + c", 0, "*", "a ", 1},
      {"a && b || c", 0, "||", "a && b ", 2},
      {"p->n + 1", 0, "+", "p->n ", 1},
      {"a[i] == b", 0, "=", "a[i] == b", -1},  // "==" binds tighter than "="
      {"f(a, b), c", 0, "", "f(a, b)", 1},
      {"x) + y", 0, "", "x", -1},
      {"x = \"a,b\" , c", 4, "", "\"a,b\" ", 1},
      {"a /* , */ , b", 0, "", "a /* , */ ", 1},
      {"x / y // c, d", 0, "+", "x / y // c, d", -1},  // the slashes of a comment are no operator
      {"abc", 3, "", "", -1},
  };
  for (const OperandEndCase& c : kCases) {
    SCOPED_TRACE(c.text + std::string(" / ") + c.op);
    const std::string text = c.text;
    size_t pos = c.start;
    // pos is passed by reference and left at the operand's end. text.size() is the scan limit, and
    // the slice from start to pos is the operand.
    EXPECT_EQ(findOperandEnd(text, pos, text.size(), c.op), c.result);
    EXPECT_EQ(text.substr(c.start, pos - c.start), c.operand);
  }
}

struct OperandStartCase {
  const char* text;  // the operand ends at the end of the text
  const char* op;
  const char* operand;
};

TEST(FindOperandStart, LastOperandBeforeTheLimit) {
  static const OperandStartCase kCases[] = {
      // the operand of a postfix increment: a name with its member accesses,
      // indexes and calls, nothing more
      {"x = a + i", "++", "i"},
      {"while (i < n) i", "++", "i"},
      {"p->n", "++", "p->n"},
      {"a[i]", "++", "a[i]"},
      {"x = *p", "--", "p"},
      {"if (x) (*q)", "++", "(*q)"},
      {"return s.buf[k] ", "++", "s.buf[k] "},
      {"y = obj->items[f(i, 1)].n", "++", "obj->items[f(i, 1)].n"},
      {"n = A::count", "++", "A::count"},
      {"s = \"a[\" + b", "++", "b"},
      // without an operator: back to the nearest "{", ";", return, var or "="
      {"x = a + i", "", "a + i"},
      {"if (a ", "", "a "},
      {"f(x, a ", "", "a "},
      {"b == c", "", "b == c"},  // a comparison is no boundary
      {"y += z", "", "y += z"},
      {"return x", "", "x"},
      {"s = \"a;b=\" + c", "", "\"a;b=\" + c"},
      // with an operator: the last operand at its precedence
      {"a * b + c", "+", "c"},
      {"p.x", "::", "x"},
  };
  for (const OperandStartCase& c : kCases) {
    SCOPED_TRACE(c.text + std::string(" / ") + c.op);
    const std::string text = c.text;
    size_t endPos = 0, startPos = 0;
    // Both positions are outputs. The end must come back as the given limit, and the start marks
    // the operand chosen for the operator.
    findOperandStart(text, endPos, startPos, c.op, text.size());
    EXPECT_EQ(endPos, text.size());
    EXPECT_EQ(text.substr(startPos, endPos - startPos), c.operand);
  }
}

// The condition is rewritten in place. In these rows the return is false only for the literals
// TRUE and false and for blank input.
struct ConditionCase {
  const char* cond;
  const char* expected;
  bool isBoolean;
};

TEST(ConvertCondition, WrapsIntegersAndPointersLeavesBooleans) {
  // "ok" is typed bool, so it stays bare. "count" and "isOpen" are int, so they are wrapped. The
  // unknown "isValid", and calls such as IsEmpty() and FAILED(hr), are left as they are.
  TVarTypes vars;
  std::string boolType = "bool", intType = "int";
  vars.Add("ok", TCType::Create(boolType, ""));
  vars.Add("count", TCType::Create(intType, ""));
  vars.Add("isOpen", TCType::Create(intType, ""));
  static const ConditionCase kCases[] = {
      {"p", " isTrue(p)", true},
      {"p->next", " isTrue(p->next)", true},
      {"!p", " isFalse(p)", true},
      {" (p) ", "  isTrue(p) ", true},
      {"count", " isTrue(count)", true},
      {"isOpen", " isTrue(isOpen)", true},  // a known name is judged by its type
      {"a > b", "(a > b)", true},
      {"(a > b)", "(a > b)", true},
      {"p->x", " isTrue(p->x)", true},  // "->" is no comparison
      {"s == \"x\"", "(s == \"x\")", true},
      {"!(a > b)", " isFalse(((a > b)))", true},
      {"a ==\r\n !b", "(a ==\r\n !b)", true},  // the "!" is not a leading one
      {"ok", "ok", true},
      {"isValid", "isValid", true},
      {"obj->IsEmpty()", "obj->IsEmpty()", true},
      {"FAILED(hr)", "FAILED(hr)", true},
      {"a && b", "a && b", true},
      {"TRUE", "TRUE", false},
      {"false", "false", false},
      {"  ", "  ", false},
  };
  for (const ConditionCase& c : kCases) {
    SCOPED_TRACE(c.cond);
    std::string cond = c.cond;
    // Wrapped results begin with a blank, e.g. "p" gives " isTrue(p)". Comparisons get
    // parentheses, and a leading "!" becomes isFalse.
    EXPECT_EQ(convertCondition(cond, &vars), c.isBoolean);
    EXPECT_EQ(cond, c.expected);
  }
}

struct Case {
  const char* input;
  const char* expected;
};

// Each operand of a chain is converted on its own. The comparison "n > 0" is parenthesised, "!g(y,
// z)" becomes isFalse, the bool "done" stays bare, and "&&" inside the string is not split.
TEST(ConvertAndOrCondition, EveryOperandOfTheChains) {
  TVarTypes vars;
  std::string boolType = "bool";
  vars.Add("done", TCType::Create(boolType, ""));
  static const Case kCases[] = {
      {"a && b", " isTrue(a) &&  isTrue(b)"},
      {"if (p && n > 0)", "if ( isTrue(p) && (n > 0))"},
      {"if (a || b && c)", "if ( isTrue(a) ||  isTrue(b) &&  isTrue(c))"},
      {"if (f(x) && !g(y, z))", "if ( isTrue(f(x)) &&  isFalse(g(y, z)))"},
      {"while (p && p->next && p->next->n != k)",
       "while ( isTrue(p) &&  isTrue(p->next) && (p->next->n != k))"},
      {"done || count", "done ||  isTrue(count)"},
      {"if (s == \"a&&b\" && p)", "if ((s == \"a&&b\") &&  isTrue(p))"},
      {"x = 1;", "x = 1;"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(convertAndOrCondition(c.input, &vars), c.expected);
  }
}

// A long chain nests each operand in the one before: it is converted without
// growing the call stack.
TEST(ConvertAndOrCondition, LongChains) {
  // Three times the nesting bound in operands, yet the chain must convert fully. A null type table
  // is passed, so every operand is wrapped.
  const int terms = 3 * kMaxNesting;
  std::string chain = "if (v0", expected = "if ( isTrue(v0) ";
  for (int i = 1; i < terms; ++i) {
    chain += " && v" + std::to_string(i);
    // Each operand ends with ") " before the next "&&". The last one ends with "))", which also
    // closes the if's parenthesis.
    expected += "&&  isTrue(v" + std::to_string(i) + (i + 1 < terms ? ") " : "))");
  }
  EXPECT_EQ(convertAndOrCondition(chain + ")", nullptr), expected);
}

struct TernaryCase {
  const char* line;
  const char* converted;  // the line, with "#" where the placeholder stands
  const char* value;      // what the placeholder stands for
  bool isBool;            // the name has the prefix IS_
};

TEST(ConvertTernaries, PlaceholderForEachConditionalExpression) {
  static const TernaryCase kCases[] = {
      {"x = a > b ? 1 : 2;", "x = #;", "ifThen((a > b),  1 , 2)", true},
      {"ok = c ? true : false;", "ok = #;", "isTrue(c)", true},
      {"ok = c ? FALSE : TRUE;", "ok = #;", "not isTrue(c)", true},
      {"x = TRUE ? 1 : 2;", "x = #;", "ifThen(TRUE,  1 , 2)", false},
      {"printf(\"%d\\n\", n > 0 ? n : -n);", "printf(\"%d\\n\", #);", "ifThen((n > 0),  n , -n)",
       true},
      {"k = flag ? A::B : C::D;", "k = #;", "ifThen(isTrue(flag),  A.B , C.D)", true},
      // a branch that calls a function: only the chosen branch may run
      {"r = ok ? max(a, b) : min(a, b);", "r = #;",
       "\n(function: Variant\nbegin\nif isTrue(ok) then \n   Exit( max(a, b) );\nExit(min(a, b) "
       ")\nend)() ",
       true},
  };
  for (const TernaryCase& c : kCases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    TPlaceholders placeholders;
    // Each line holds one conditional expression, so exactly one placeholder is expected. Its name
    // is twenty lower-case letters, with an IS_ prefix in every row but the one whose condition is
    // the literal TRUE.
    EXPECT_TRUE(convertTernaries(nullptr, line, placeholders, nullptr));
    ASSERT_EQ(placeholders.Count(), 1);
    const std::string name = placeholders.keys()[0];
    EXPECT_EQ(name.starts_with("IS_"), c.isBool);
    const std::string letters = c.isBool ? name.substr(3) : name;
    EXPECT_EQ(letters.size(), 20u);
    EXPECT_EQ(letters.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
    std::string expected = c.converted;
    // The name is generated, so "#" in the expected line is replaced by it before comparing.
    expected.replace(expected.find('#'), 1, name);
    EXPECT_EQ(line, expected);
    // Each stored value is an ifThen call with a converted condition. A true/false pair collapses
    // to isTrue or "not isTrue", and "::" becomes ".".
    EXPECT_EQ(placeholders.GetItem(name), c.value);
  }
}

TEST(ConvertTernaries, NamesAreDeterministicAndDistinct) {
  auto convert = [](std::string line, TPlaceholders& placeholders) {
    convertTernaries(nullptr, line, placeholders, nullptr);
    return line;
  };
  TPlaceholders first, second;
  const std::string line = "f(a ? 1 : 2, b ? 3 : 4);";
  // The same line in two fresh tables gives the same text, so names do not depend on earlier runs.
  // The two expressions in one line get different names.
  EXPECT_EQ(convert(line, first), convert(line, second));
  ASSERT_EQ(first.Count(), 2);
  EXPECT_NE(first.keys()[0], first.keys()[1]);
  // A name never stands for text that the line already holds.
  TPlaceholders taken;
  // The comma operator runs the conversion first, then reads the single name it stored.
  const std::string name = (convert("x = a ? 1 : 2;", taken), taken.keys()[0]);
  TPlaceholders other;
  // This line already contains that name as text, so the new placeholder must be named
  // differently.
  convert("x = a ? 1 : " + name + ";", other);
  EXPECT_NE(other.keys()[0], name);

  TPlaceholders none;
  std::string quoted = "s = \"a ? b : c\";";
  // A "?" and ":" inside a string literal are no conditional expression. The call returns false
  // and stores nothing.
  EXPECT_FALSE(convertTernaries(nullptr, quoted, none, nullptr));
  EXPECT_EQ(none.Count(), 0);
}

// Through the line converter: the branches are converted as statements of
// their own, nested expressions inside the outer ones.
TEST(ConvertTernaries, WholeStatements) {
  // The nested expression in the false branch becomes a nested ifThen. The "&&" inside the
  // condition gets isTrue on each side, and "->" turns into ".".
  static const Case kCases[] = {
      {"s = a ? x : b ? y : z;", "s := ifThen(isTrue(a),  x , ifThen(isTrue(b),  y , z));"},
      {"w = c ? true : false;", "w := isTrue(c);"},
      {"v = (p && p->next) ? p->next->n : 0;",
       "v := ifThen(( isTrue(p)  and   isTrue(p.next)),  p.next.n , 0);"},
      {"r = ok ? max(a, b) : min(a, b);",
       "r := \n(function: Variant\nbegin\nif isTrue(ok) then \n   Exit( max(a, b) );\nExit(min(a, "
       "b) )\nend)() ;"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    std::string line = c.input;
    convertLine(nullptr, line, "", nullptr, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(line, c.expected);
  }
}

// A chain of conditional expressions nests one in the branch of the other;
// beyond the bound it is refused, never a crash.
TEST(ConvertTernaries, ChainsDeeperThanTheBoundAreRefused) {
  auto chain = [](int links) {
    std::string line = "x =";
    for (int i = 0; i < links; ++i)
      line += " c" + std::to_string(i) + " ? " + std::to_string(i) + " :";
    return line + " 0;";
  };
  // Half the bound converts fully, leaving no "?" in the line.
  std::string line = chain(kMaxNesting / 2);
  EXPECT_NO_THROW(convertLine(nullptr, line, "", nullptr, nullptr, 0, nullptr, nullptr));
  EXPECT_EQ(line.find('?'), std::string::npos);
  // One link past the bound must raise ENestingTooDeep instead of recursing further.
  line = chain(kMaxNesting + 1);
  EXPECT_THROW(convertLine(nullptr, line, "", nullptr, nullptr, 0, nullptr, nullptr),
               ENestingTooDeep);
}

// This simpler form writes a lower-case ifthen, leaves the condition unwrapped and keeps the
// surrounding text. A line without "?" is unchanged.
TEST(TernaryToIfThen, SimpleConditionalsAndTheTextAround) {
  static const Case kCases[] = {
      {"a > b ? 1 : 2", "ifthen(a > b , 1  , 2)"},
      {"x + (a > b ? 1 : 20) * 2", "x + (ifthen(a > b , 1  , 20)) * 2"},
      {"n + 1", "n + 1"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(ternaryToIfThen(c.input), c.expected);
  }
}

struct CastCase {
  const char* line;
  const char* expected;
  bool marked;
};

TEST(RepeatTypeConvertReplace, CastsBecomeTypeCalls) {
  // The first pattern finds a parenthesised type name, optionally followed by "*", that is not
  // preceded by a word character and is followed by an optional &, * or @ and then a word. The
  // second requires "(" after the cast instead.
  static const char* kCast = R"((?<!\w)\(\s*(?<type>\w+)\s*(\*)?\s*\)\s*(?=[&\*@]?\w+))";
  static const char* kCastOfGroup = R"(\(\s*(?<type>\w+)\s*(\*)?\s*\)\s*(?=\())";
  static const CastCase kCases[] = {
      {"x = (char *)p;", "x = _____checkTypeConvert_____char(p);", true},
      {"q = (pointer)p;", "q = p;", false},
      {"s = (PChar)buf;", "s = PChar(buf);", false},
      {"u = (IUnknown)this;", "u = IUnknown(this);", false},
      // the blanks after the operand go with it
      {"n = (int)a * b + c;", "n = _____checkTypeConvert_____int(a * b)+ c;", true},
      {"a = (int)x + (long)y;",
       "a = _____checkTypeConvert_____int(x)+ _____checkTypeConvert_____long(y);", true},
      {"s = \"(int)x\";", "s = \"(int)x\";", false},
  };
  for (const CastCase& c : kCases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    // The return is true only when a marked call is written. A "pointer" cast is dropped, PChar
    // and IUnknown become plain type calls, and a cast inside a string is untouched.
    EXPECT_EQ(repeatTypeConvertReplace(line, kCast), c.marked);
    EXPECT_EQ(line, c.expected);
  }
  std::string group = "x = (int)(y + 1) / 2;";
  EXPECT_TRUE(repeatTypeConvertReplace(group, kCastOfGroup));
  // The cast operand is the whole group, so its own parentheses stay inside the marked call.
  EXPECT_EQ(group, "x = _____checkTypeConvert_____int((y + 1))/ 2;");
}

TEST(SmallHelpers, ArrayCountsAndWordEnds) {
  // Returns the trimmed text of the first brackets only, and an empty string for "[]" or a text
  // without brackets.
  EXPECT_EQ(arrayCount("[ n + 1 ][2]"), "n + 1");
  EXPECT_EQ(arrayCount("[]"), "");
  EXPECT_EQ(arrayCount("x"), "");
  EXPECT_EQ(arrayTypeName("Int32", true), "TArray<Int32>");
  EXPECT_EQ(arrayTypeName("Int32", false), "Int32");

  // "return" ends at offset 10 here, since "x = " takes four characters. With the last argument
  // true, a letter before the word (as in "noreturn") fails the check; with false it is accepted.
  EXPECT_TRUE(endsWithWordAt("x = return y", "return", 10, true));
  EXPECT_FALSE(endsWithWordAt("x = noreturn y", "return", 12, true));
  EXPECT_TRUE(endsWithWordAt("noreturn", "return", 8, false));
  EXPECT_TRUE(endsWithWordAt("return", "return", 6, true));
  // A match inside a string literal or comment does not count.
  EXPECT_TRUE(endsWithWordInCode("a; b", ";", 2));
  EXPECT_FALSE(endsWithWordInCode("s = \";\"", ";", 6));
  EXPECT_FALSE(endsWithWordInCode("x // ;", ";", 6));

  // Returns the text after the last "." or, when there is none, the whole text.
  EXPECT_EQ(textAfterLastWord("a.b.c", "."), "c");
  EXPECT_EQ(textAfterLastWord("abc", "."), "abc");
}

}  // namespace
}  // namespace quillon
