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

// The translator's regression table: typical statements of C bodies and
// the Pascal a user expects, grouped by the rewrites a user notices first.
// The statement's line break and indentation are kept.
TEST(ConvertLine, RegressionTable) {
  expectConversions({
      // assignments and operators
      {"x = 1;", "x := 1;"},
      {"x = y + z * 2;", "x := y + z * 2;"},
      {"x += 1;", "x  :=  x + 1;"},
      {"x -= y;", "x  :=  x - y;"},
      {"x *= a + b;", "x  :=  x * (a + b);"},
      {"x /= 2;", "x  :=  x  div  2;"},
      {"x %= 3;", "x  :=  x  mod  3;"},
      {"x &= mask;", "x  :=  x  and  mask;"},
      {"x |= FLAG;", "x  :=  x  or  FLAG;"},
      {"x ^= bits;", "x  :=  x  xor  bits;"},
      {"x <<= 2;", "x  :=  x  shl  2;"},
      {"x >>= n;", "x  :=  x  shr  n;"},
      {"a = b = 0;", "b := 0;\r\n    a := b;"},
      {"ok = !done;", "ok :=  not done;"},
      {"ok=!done;", "ok:= not done;"},
      {"a = b == c;", "a := b = c;"},
      {"a = b != c;", "a := b <> c;"},
      {"m = a && b || !c;", "m :=  isTrue(a)  and   isTrue(b)  or   isFalse(c);"},
      {"m = (a < b) && (c >= d);", "m := (a < b)  and  (c >= d);"},
      {"x = ~y ^ z % 3;", "x :=  not y  xor  z  mod  3;"},
      {"x = v & (1 << n);", "x := v  and  (1  shl  n);"},
      {"x = v&(1<<n);", "x := v and (1 shl n);"},
      {"n = a*(b+c);", "n := a*(b+c);"},
      {"area = w*h;", "area := w*h;"},
      {"n = sizeof(x) * 2;", "n := sizeof(x) * 2;"},
      {"n = sizeof(Int32);", "n := sizeof(Int32);"},
      // member access and scope
      {"p->x = q.y;", "p.x := q.y;"},
      {"p->next->prev = p;", "p.next.prev := p;"},
      {"obj.field.sub = 3;", "obj.field.sub := 3;"},
      {"::count = std::max(a, b);", "count := std.max(a, b);"},
      // declarations: inline variables, objects created, arrays
      {"Int32 n = 5;", "var n : Int32 :=5;"},
      {"Int32 n;", "var n : Int32;"},
      {"Foo f;", "var f : Foo := TObjFactory.createObj<Foo >([]);"},
      {"Foo f(1, 2);", "var f : Foo := Foo.Create(1, 2);"},
      {"Foo *p = new Foo(1);", "var p : Foo :=Foo.Create(1);"},
      {"TNode *p;", "var p : TNode;"},
      {"Int32 a = 1, *b, c;", "var a : Int32 :=1;\r\n    var b : Int32;\r\n    var c : Int32;"},
      {"struct S s;", "var s : S := TObjFactory.createObj<S >([]);"},
      {"static Int32 calls = 0;", "// static\r\n    var calls : Int32 :=0;"},
      {"off_t pos = 0;", "var pos : off_t :=0;"},
      {"ifstream in(path);", "var in : ifstream := ifstream.Create(path);"},
      {"result_t r = f();", "var r : result_t :=f();"},
      {R"(char *s = "a;b";)", "var s : char :='a;b';"},
      {"Int32 a[10];", "var a : TArray<Int32>;\r\n\r\n    SetLength(a, 10);"},
      {"Int32 a[2][2] = {{1,2},{3,4}};", "var a : TArray<TArray<Int32> > :=[[1,2],[3,4]];"},
      {"Int32 v[] = {'a', 'b'};", "var v : TArray<Int32> :=[ord('a'), ord('b')];"},
      {"TPoint p[] = {{1,2},{3,4}};",
       "var p : TArray<TPoint> :=TObjFactory.fromArray<TPoint>([_([1,2]),_([3,4])]);"},
      {R"(char s[8] = {'\0'};)", "var s : TArray<char>;\r\n\r\n    SetLength(s, 8);"},
      // new and delete
      {"p = new Foo(1);", "p := Foo.Create(1);"},
      {"p = new Foo;", "p := Foo.Create;"},
      {"delete p;", "FreeObj(p);"},
      {"delete[] items;", "FreeObj(items);"},
      // return, break, continue, goto and labels
      {"return;", "Exit;"},
      {"return x;", "Exit(x);"},
      {"return (x);", "Exit(x);"},
      {"return x + 1;", "Exit(x + 1);"},
      {"return ';';", "Exit(';');"},
      {R"(return "a;b";)", "Exit('a;b');"},
      {"if (c) return x;", "if  isTrue(c) then  Exit(x);"},
      {"break;", "break;"},
      {"continue;", "continue;"},
      {"goto fail;", "goto fail;"},
      {"throw err;", "throw err;"},
      {"fail:", "fail:"},
      // conditions and loops
      {"if (p) go();", "if  isTrue(p) then  go();"},
      {"if (!p) go();", "if not  isTrue(p) then  go();"},
      {"if (a == b) x = 1;", "if (a = b) then  x := 1;"},
      {"if (x >= 0) y = x;", "if (x >= 0) then  y := x;"},
      {"if ((p = f(x)) != 0) use(p);", "p := f(x);\r\n    if ((p) <> 0) then  use(p);"},
      {"if (p == NULL) return -1;", "if (p = nil) then  Exit(-1);"},
      {"if (p != NULL && p->next) p = p->next;",
       "if (p <> nil)  and   isTrue(p.next) then  p := p.next;"},
      {"} else if (x < 0) {", "end  else if (x < 0) then  begin "},
      {"while (i < n) i++;", "while (i < n) do   PostInc(i);"},
      {"while (c) {", "while  isTrue(c) do   begin "},
      {"while (*s) s++;", "while  isTrue(s^) do   PostInc(s);"},
      // increments, dereferences and addresses: only unary * and &
      {"x = i++;", "x := PostInc(i);"},
      {"x = ++i;", "x := PreInc(i);"},
      {"i++;", "Inc(i);"},
      {"--i;", "PreDec(i);"},
      {"a[i]++;", "Inc(a[i]);"},
      {"p->count--;", "Dec(p.count);"},
      {"*p = 1;", "p^:= 1;"},
      {"x = *p + 1;", "x := p^+ 1;"},
      {"*(p + i*2) = 0;", "(p + i*2)^ := 0;"},
      {"p = &x;", "p := @x;"},
      {"f(&x);", "f(x);"},
      {"f(&x, a & b);", "f(x, a  and  b);"},
      {"x = a&b;", "x := a and b;"},
      // conditional expressions and casts
      {"x = a > b ? 1 : 2;", "x := ifThen((a > b),  1 , 2);"},
      {"x = (Int32)y;", "x := (*checkTypeConvert*)Int32(y);"},
      {"s = (char *)p;", "s := (*checkTypeConvert*)char(p);"},
      {"p = (PInt)&x;", "p := (*checkTypeConvert*)PInt(@x);"},
      // NULL and numbers
      {"p = NULL;", "p := nil;"},
      {"x = 0.5f + 2.f + 100L + 10UL + 7ull;", "x := 0.5 + 2.0 + 100 + 10 + 7;"},
      {"m = 0x1FUL | 0xff;", "m := $1F  or  $ff;"},
      {"x = y / 2;", "x := y  div  2;"},
      // switch, blocks and directives
      {"switch (k) {", "case k of \r\n"},
      {"switch (a + b) {", "case (a + b) of \r\n"},
      {"case 1:", " 1:"},
      {"default:", "else "},
      {"{", "begin "},
      {"}", "end; "},
      {"#ifdef DEBUG", "{$IFDEF DEBUG}"},
      {"#endif", "{$ENDIF}"},
      // reference counting stays as a comment
      {"p->AddRef();", "//p->AddRef();"},
      {"obj->Release();", "//obj->Release();"},
      // library calls (whole names only)
      {"strcpy(dst, src);", "dst := src;"},
      {"strcat(dst, src);", "dst := dst + src;"},
      {"y = my_strlen(s) + strlen(s);", "y := my_strlen(s) + Length(s);"},
      {"n = argcount + argc;", "n := argcount + ParamCount;"},
      {"n = my_atoi(s) + atoi(s);", "n := my_atoi(s) + StrToInt(s);"},
      {"putchar(c);", "Write(c);"},
      {"fputs(s, f); puts(s);", "fputs(s, f); WriteLn(s);"},
      {"MD5Update(ctx, 10U);", "MD5Update(ctx, 10);"},
      {"f = parse_float(s) + float(2);", "f := parse_float(s) + 2;"},
      // console output and input
      {R"(printf("done\n");)", "Writeln('done');"},
      {R"(printf("%d\n", x);)", "writeln(format('%d',[x]));"},
      {R"(printf("it's %d%%\n", n);)", "writeln(format('it''s %d%%',[n]));"},
      {R"(printf("%s: %s\n", "a", b);)", "writeln(format('%s: %s',['a', b]));"},
      {R"(if (ok) printf("yes\n");)", "if  isTrue(ok) then  Writeln('yes');"},
      {R"(fprintf(stderr, "x=%d", x);)", "Write(Format('x=%d',[x]));"},
      {R"(fprintf(stderr, "100%%\n");)", "WriteLn('100%');"},
      {R"(fprintf(stderr, "%s\\n\n", x);)", R"(WriteLn(Format('%s\n',[x]));)"},
      {R"(scanf("%d", &n);)", "Readln(n);"},
      {R"(cout << "a" << x << endl;)", "Writeln('a',x);"},
      // literals
      {R"(s = "it's";)", "s := 'it''s';"},
      {R"(s = "say \"hi\"\n";)", R"(s := 'say "hi"'#10'';)"},
      {R"(s = "ab" "cd";)", "s := 'abcd';"},
      {R"(s = dir + "/" + name;)", "s := dir + '/' + name;"},
      {"c = 'a' + 1;", "c := ord('a') + 1;"},
      {R"(c = '\n';)", "c := #10;"},
      {"c = buf[i] - '0';", "c := buf[i] - ord('0');"},
      {R"(s = "\033[0m";)", "s := ''#27'[0m';"},
      {R"(s = L"wide";)", "s := 'wide';"},
      // comments and literals are never rewritten
      {"x = y; // note", "x := y; // note"},
      {"/* note */ x = 1;", "/* note */ x := 1;"},
      {R"(s = "a == b && !c";)", "s := 'a == b && !c';"},
      {R"(s += "+=";)", "s  :=  s + '+=';"},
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
          {"q = n / 2 + d;", "q := n  div  2 + d;"},
          {"r = p->w / d;", "r := p.w / d;"},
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

}  // namespace
}  // namespace quillon
