#include <gtest/gtest.h>

#include <string>

#include "tests/reader/reader_test_util.h"

namespace quillon {
namespace {

// Routine bodies with loops, switches and conditions through the whole
// conversion: read, cut into statements, reshaped and converted line by line.

// Counting loops become Pascal for loops, range loops for..in, a general
// loop a while loop with its step at the end of the body, an endless loop
// while true.
TEST_F(ReaderTest, BodyWithLoops) {
  const std::string c = crlf({
      "int loops(int n, int m) {",
      "  int sum = 0;",
      "  for (int i = 0; i < n; i++) {",
      "    sum += i;",
      "  }",
      "  for (k = 1; k <= m; ++k)",
      "    sum += k;",
      "  for (j = n; j > 0; j -= 2) {",
      "    sum++;",
      "  }",
      "  for (auto v : items) {",
      "    sum += v;",
      "  }",
      "  for (;;) {",
      "    if (sum > 100) break;",
      "    sum--;",
      "  }",
      "  return sum;",
      "}",
  });
  const std::string pascal = crlf({
      "implementation",
      "",
      "function loops(  n, m : Int32):Int32;",
      "begin",
      "",
      "  var sum : Int32 :=0;",
      "",
      "  ",
      "for var i: Int32 := 0 to Int32(n) -1 do ",
      " begin ",
      "",
      "    sum  :=  sum + i;",
      "",
      "  end; ",
      "",
      "  ",
      "for k := 1 to m do ",
      "",
      "    sum  :=  sum + k;",
      "",
      "  j := n;",
      "",
      "  while  (j > 0) do  ",
      "  begin ",
      "",
      "    Inc(sum);",
      "",
      "  ",
      "  ",
      "   j  :=  j - 2;",
      ";",
      "",
      "  end; ",
      "",
      "  ",
      "for var v : auto in  items do ",
      " begin ",
      "",
      "    sum  :=  sum + v;",
      "",
      "  end; ",
      "",
      "  ",
      "while true do ",
      " begin ",
      "",
      "    if (sum > 100) then  break;",
      "",
      "    Dec(sum);",
      "",
      "  end; ",
      "",
      "  Result := sum;",
      "",
      "",
      "",
      "end;",
      "",
      "",
      "end.",
  });
  EXPECT_EQ(implementationPart(convert("", c)), pascal);
}

// Runs of labels share a branch, breaks go, a branch of several statements
// or a return gets a block, and a switch nested in a branch keeps its own
// branches.
TEST_F(ReaderTest, BodyWithSwitches) {
  const std::string c = crlf({
      "int pick(int k, int m) {",
      "  int r = 0;",
      "  switch (k) {",
      "    case 1:",
      "    case 2:",
      "      r = m;",
      "      r++;",
      "      break;",
      "    case 3:",
      "      switch (m) {",
      "        case 0: r = 5; break;",
      "        default: r = 6; break;",
      "      }",
      "      break;",
      "    default:",
      "      return -1;",
      "  }",
      "  return r > 0 ? r : k == 0 ? 0 : -r;",
      "}",
  });
  const std::string pascal = crlf({
      "implementation",
      "",
      "function pick(  k, m : Int32):Int32;",
      "begin",
      "",
      "  var r : Int32 :=0;",
      "",
      "  ",
      "case k of ",
      "",
      "",
      "     1,",
      "     2:",
      "",
      "      begin ",
      "",
      "        r := m;",
      "",
      "      Inc(r);",
      "",
      "      end; ",
      "",
      "     3:",
      "      begin ",
      "",
      "        case m of ",
      "",
      "",
      "         0: r := 5",
      "",
      "",
      "        else  r := 6;",
      "",
      "      end; ",
      "",
      "      end",
      "",
      "",
      "    else ",
      "",
      "",
      "      begin ",
      "",
      "        Exit(-1);",
      "",
      "      end; ",
      "",
      "  end; ",
      "",
      "  Result := ifThen((r > 0),  r , ifThen((k = 0),  0 , -r));",
      "",
      "",
      "",
      "end;",
      "",
      "",
      "end.",
  });
  EXPECT_EQ(implementationPart(convert("", c)), pascal);
}

// Integers in conditions are tested with isTrue/isFalse, comparisons are
// parenthesised, a postfix increment takes its own operand, conditional
// expressions give ifThen or the condition itself, and one whose branch
// calls a function runs only that branch.
TEST_F(ReaderTest, BodyWithConditions) {
  const std::string c = crlf({
      "int check(int a, int b, bool done) {",
      "  if (a && b > 0 || !done) a = 1;",
      "  while (a < b && !done) a++;",
      "  b = a > b ? 1 : 2;",
      "  bool ok = done ? true : false;",
      "  int c = !done ? false : true;",
      "  return a ? max(a, b) : 0;",
      "}",
  });
  const std::string pascal = crlf({
      "implementation",
      "",
      "function check(  a, b : Int32;  done : bool):Int32;",
      "begin",
      "",
      "  if  isTrue(a)  and  (b > 0)  or   isFalse(done) then  a := 1;",
      "",
      "  while (a < b)  and   isFalse(done) do   PostInc(a);",
      "",
      "  b := ifThen((a > b),  1 , 2);",
      "",
      "  var ok : bool :=done;",
      "",
      "  var c : Int32 :=not isFalse(done);",
      "",
      "  Result := \n(function: Variant\nbegin\nif isTrue(a) then \n   Exit( max(a, b) );\nExit(0 "
      ")\nend)() ;",
      "",
      "",
      "",
      "end;",
      "",
      "",
      "end.",
  });
  EXPECT_EQ(implementationPart(convert("", c)), pascal);
}

}  // namespace
}  // namespace quillon
