#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Orv.Pascal.Model.h"
#include "translate/line_converter.h"

namespace quillon {
namespace {

struct LineCase {
  const char* c;       // the statement, as a body item after a line break and four blanks
  const char* pascal;  // what it becomes, after the same line break and blanks
};

// Converts one statement of a body with the given types known.
std::string convertStatement(const std::string& statement, TVarTypes* vars = nullptr) {
  std::string line = "\r\n    " + statement;
  convertLine(nullptr, line, "", nullptr, vars, 0, nullptr, nullptr);
  return line;
}

void expectConversions(const std::vector<LineCase>& cases, TVarTypes* vars = nullptr) {
  for (const LineCase& row : cases) {
    SCOPED_TRACE(row.c);
    EXPECT_EQ(convertStatement(row.c, vars), "\r\n    " + std::string(row.pascal));
  }
}

TCType typeOf(std::string typeText) {
  const std::string single = typeText;
  return TCType::Create(typeText, single);
}

// The rewrites a user notices first, one family per group of rows; the
// statement's line break and indentation are kept.
TEST(ConvertLine, PlainRewrites) {
  expectConversions({
      // assignments
      {"x += 1;", "x  :=  x + 1;"},
      {"a = b == c;", "a := b = c;"},
      {"ok=!done;", "ok:= not done;"},
      {"a = b = 0;", "b := 0;\r\n    a := b;"},
      {"x = ~y ^ z % 3;", "x :=  not y  xor  z  mod  3;"},
      {"m = a && b || !c;", "m :=  isTrue(a)  and   isTrue(b)  or   isFalse(c);"},
      {"x = v&(1<<n);", "x := v and (1 shl n);"},
      {"n = a*(b+c);", "n := a*(b+c);"},
      // calls
      {"strcpy(dst, src);", "dst := src;"},
      {"strcat(dst, src);", "dst := dst + src;"},
      {"y = my_strlen(s) + strlen(s);", "y := my_strlen(s) + Length(s);"},
      {"n = argcount + argc;", "n := argcount + ParamCount;"},
      {"n = my_atoi(s) + atoi(s);", "n := my_atoi(s) + StrToInt(s);"},
      {"f = parse_float(s) + float(2);", "f := parse_float(s) + 2;"},
      {"fputs(s, f); puts(s);", "fputs(s, f); WriteLn(s);"},
      {"MD5Update(ctx, 10U);", "MD5Update(ctx, 10);"},
      // member access and scope
      {"p->x = q.y;", "p.x := q.y;"},
      {"::count = std::max(a, b);", "count := std.max(a, b);"},
      // declarations, new and delete
      {"Int32 n = 5;", "var n : Int32 :=5;"},
      {"Foo f;", "var f : Foo := TObjFactory.createObj<Foo >([]);"},
      {"Foo f(1, 2);", "var f : Foo := Foo.Create(1, 2);"},
      {"off_t pos = 0;", "var pos : off_t :=0;"},
      {"result_t r = f();", "var r : result_t :=f();"},
      {"Int32 a = 1, *b, c;", "var a : Int32 :=1;\r\n    var b : Int32;\r\n    var c : Int32;"},
      {"struct S s;", "var s : S := TObjFactory.createObj<S >([]);"},
      {"TNode *p = q;", "var p : TNode :=q;"},
      {"TNode *p;", "var p : TNode;"},
      {R"(char *s = "a;b";)", "var s : char :='a;b';"},
      {"p = new Foo(1);", "p := Foo.Create(1);"},
      {"delete p;", "FreeObj(p);"},
      {"delete p ;", "FreeObj(p );"},
      {"delete[] items;", "FreeObj(items);"},
      // return, break, continue, goto and labels
      {"return;", "Exit;"},
      {"return (x);", "Exit(x);"},
      {"return ';';", "Exit(';');"},
      {R"(return "a;b";)", "Exit('a;b');"},
      {"break;", "break;"},
      {"continue;", "continue;"},
      {"goto fail;", "goto fail;"},
      {"fail:", "fail:"},
      // addresses and dereferences: only unary operators
      {"p = &x;", "p := @x;"},
      {"f(&x, a & b);", "f(x, a  and  b);"},
      {"area = w*h;", "area := w*h;"},
      {"n = sizeof(x) * 2;", "n := sizeof(x) * 2;"},
      // NULL and numbers
      {"p = NULL;", "p := nil;"},
      {"x = 0.5f + 2.f + 100L + 10UL + 7ull;", "x := 0.5 + 2.0 + 100 + 10 + 7;"},
      {"m = 0x1FUL | 0xff;", "m := $1F  or  $ff;"},
      {"x = y / 2;", "x := y  div  2;"},
      // switch, blocks, directives
      {"switch (k) {", "case k of \r\n"},
      {"switch (a + b) {", "case (a + b) of \r\n"},
      {"default:", "else "},
      {"{", "begin "},
      {"}", "end; "},
      {"#ifdef DEBUG", "{$IFDEF DEBUG}"},
      // reference counting stays as a comment
      {"p->AddRef();", "//p->AddRef();"},
      {"obj->Release();", "//obj->Release();"},
      // output to a stream
      {R"(fprintf(stderr, "x=%d", x);)", "Write(Format('x=%d',[x]));"},
      {R"(fprintf(stderr, "x=%d\n", x);)", "WriteLn(Format('x=%d',[x]));"},
      {R"(fprintf(stderr, "100%%\n");)", "WriteLn('100%');"},
  });
}

// Compound assignments: one operand is assigned, the right side keeps its
// meaning, and literals are never crossed.
TEST(ConvertLine, CompoundAssignments) {
  expectConversions({
      {"x *= a + b;", "x  :=  x * (a + b);"},
      {"x <<= 2;", "x  :=  x  shl  2;"},
      {"v[i] -= f(a, b);", "v[i]  :=  v[i] - f(a, b);"},
      {"p->count |= MASK;", "p.count  :=  p.count  or  MASK;"},
      {R"(s += "+=";)", R"(s  :=  s + '+=';)"},
  });
}

// Operators inside literals and comments are never rewritten.
TEST(ConvertLine, LiteralsAndCommentsAreLeftAlone) {
  expectConversions({
      {R"(s = "a == b && !c";)", R"(s := 'a == b && !c';)"},
      {"x = y; // a/b == c", "x := y; // a/b == c"},
      {"/* note */ x = 1;", "/* note */ x := 1;"},
  });
}

// A real operand keeps `/`: `div` on a real does not compile.
TEST(ConvertLine, DivisionFollowsTheOperandTypes) {
  TVarTypes vars;
  vars.Add("d", typeOf("Float64"));
  vars.Add("n", typeOf("Int32"));
  expectConversions(
      {
          {"r = d / 2;", "r := d / 2;"},
          {"r = n / 2.0;", "r := n / 2.0;"},
          {"r = n / (Float64)(m);", "r := n / (*checkTypeConvert*)Float64(m);"},
          {"q = n / 2;", "q := n  div  2;"},
      },
      &vars);
}

TEST(ConvertLine, BlankStatementsAndCommentItems) {
  std::string blank = " \r\n  ";
  EXPECT_FALSE(convertLine(nullptr, blank, "", nullptr, nullptr, 0, nullptr, nullptr));
  EXPECT_EQ(blank, " \r\n  ");

  TSegmentList items;
  items.add("\r\n  /* a == b */", makeLineOption(etMultiComment));
  std::string comment = items[0].text;
  EXPECT_TRUE(convertLine(nullptr, comment, "", nullptr, nullptr, 0, &items, nullptr));
  EXPECT_EQ(comment, "\r\n  {*  a == b  *}");
}

// Pascal has no `;` before `else`: the nearest earlier statement that is
// code loses it, the first statement of the body too.
TEST(ConvertLine, SemicolonBeforeElseGoes) {
  TSegmentList items;
  items.add("\r\n    x := 1;");
  items.add("\r\n    // one", makeLineOption(etSingleComment));
  items.add("  ", makeLineOption(etBlank));
  items.add("\r\n    else y = 2;");
  items.add("\r\n    z = 3;");
  items.add("\r\n#else");
  std::string line = items[3].text;
  convertLine(nullptr, line, "", nullptr, nullptr, 3, &items, nullptr);
  EXPECT_EQ(line, "\r\n    else y := 2;");
  EXPECT_EQ(items[0].text, "\r\n    x := 1\r\n");
  EXPECT_EQ(items[1].text, "\r\n    // one");
  // A directive is no else.
  line = items[5].text;
  convertLine(nullptr, line, "", nullptr, nullptr, 5, &items, nullptr);
  EXPECT_EQ(line, "\r\n{$ELSE}");
  EXPECT_EQ(items[4].text, "\r\n    z = 3;");
}

// Initial values of variables and constants are translated as values.
TEST(ConvertLine, VariableInitialValues) {
  TFieldsList globals("fields:");
  struct ValueCase {
    const char* type;
    const char* c;
    const char* pascal;
  };
  const ValueCase cases[] = {
      {"Int32", "0x10", "$10"},
      {"Pointer", "NULL", "nil"},
      {"Int32", "a == b", "a = b"},
      {"Int32", "{1, 2, 3,}", "[1, 2, 3]"},
      {"TPoint", "{1, 2}", "TObjFactory.fromArray<TPoint>([1, 2])"},
  };
  int n = 0;
  for (const ValueCase& row : cases) {
    SCOPED_TRACE(row.c);
    TVariable* v = TVariable::DoCreate(&globals, "", "v" + std::to_string(++n), false, row.type,
                                       TDir::none, false, row.c);
    EXPECT_EQ(v->FValue, row.pascal);
  }
}

TEST(ConvertLine, BraceInitialisers) {
  expectConversions({
      {"Int32 a[2][2] = {{1,2},{3,4}};", "var a : TArray<TArray<Int32> > :=[[1,2],[3,4]];"},
      {"TPoint p[] = {{1,2},{3,4}};",
       "var p : TArray<TPoint> :=TObjFactory.fromArray<TPoint>([_([1,2]),_([3,4])]);"},
      {"Int32 v[] = {'a', 'b'};", "var v : TArray<Int32> :=[ord('a'), ord('b')];"},
  });
}

// Rows that need the operand scanners and the condition, conditional
// expression and cast conversions. Enable once those are in.
TEST(ConvertLine, DISABLED_NeedsOperandScannersAndConditions) {
  expectConversions({
      {"if (p) go();", "if  isTrue(p) then  go();"},
      {"if (c) return x;", "if  isTrue(c) then  Exit(x);"},
      {"if (a == b) x = 1;", "if (a = b) then  x := 1;"},
      {"if ((p = f(x)) != 0) use(p);", "p := f(x);\r\n    if ((p) <> 0) then  use(p);"},
      {"while (i < n) i++;", "while (i < n) do  PostInc(i);"},
      {"*p = 1;", "p^ := 1;"},
      {"x = i++;", "x := PostInc(i);"},
      {"x = ++i;", "x := PreInc(i);"},
      {"x = a > b ? 1 : 2;", "x := ifThen((a > b),  1 , 2);"},
      {"x = (Int32)y;", "x := (*checkTypeConvert*)Int32(y);"},
      {"s = (char *)p;", "s := (*checkTypeConvert*)char(p);"},
      {"p = (PInt)&x;", "p := (*checkTypeConvert*)PInt(@x);"},
      {"Int32 a[10];", "var a : TArray<Int32>;\r\n\r\n    SetLength(a, 10);"},
      {"char s[8] = {'\\0'};", "var s : TArray<char>;\r\n\r\n    SetLength(s, 8);"},
      {R"(if (ok) printf("yes\n");)", "if  isTrue(ok) then  Writeln('yes');"},
  });
}

}  // namespace
}  // namespace quillon
