/*
 * Tests how the reader turns C/C++ routine declarations and definitions into Pascal routines. Each
 * fixture test adds a header and source pair as one unit with addUnit, then calls run(). It then
 * checks the final Pascal text, the unit's routine and record objects, and unPaseredTexts, which
 * holds the text the reader left unread. Both fixture tests share kHeader and kSource as input.
 * The helpers parserParams, startsWithoutKeyword, isNotRefCountMethod and formatComment are called
 * directly on small strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/routine_reader.h"
#include "tests/reader/reader_test_util.h"
#include "translate/text_case.h"

namespace quillon {
namespace {

// The header declares a struct with a constructor, a destructor, a const method taking a char
// pointer and one field, plus a free function; the routine segments checked below show that crlf
// ends the lines with CR LF.
const std::string kHeader = crlf({
    "struct Counter {",
    "  Counter(int start);",
    "  ~Counter();",
    "  int step(int by, char *label) const;",
    "  int value;",
    "};",
    "int add(int a, int b);",
});

// Each source line tests one case: an initializer list, a definition matching a header
// declaration, two line comments, a label with goto, default, out and unnamed parameters, a
// routine named format, a ref-count method of another class, a function-pointer parameter, a macro
// block and a body that never closes.
const std::string kSource = crlf({
    "#include \"counter.h\"",
    "Counter::Counter(int start) : Base(start), value(0) { }",
    "Counter::~Counter() { }",
    "int Counter::step(int by, char *label) const { return value + by; }",
    "// Adds two numbers",
    "// carefully",
    "static inline int add(int a, int b) {",
    "  int sum = a + b;",
    "",
    "retry:",
    "  if (sum < 0) goto retry;",
    "  return sum;",
    "}",
    "void defaults(int a = 5, out int b, const char *name, int) {}",
    "int format(int x) { return x; }",
    "ULONG STDMETHODCALLTYPE CFoo::AddRef() { return 1; }",
    "int apply(int (*cb)(int), int v) { return cb(v); }",
    "BEGIN_MAP(Counter) { ENTRY(1) }",
    "void unclosed(int a) { if (a) {",
});

TEST_F(ReaderTest, HeaderAndSourceMergeIntoOneUnit) {
  TFileContext& context = addUnit(kHeader, kSource, "counter", "counter");
  run();
  // The function-pointer parameter of apply yields a named type TCb, declared ahead of the record.
  // The char pointer of step becomes an out parameter marked (*_out_*). a and b share one Int32
  // entry, the default 5 is kept, and the unnamed fourth parameter becomes param4.
  EXPECT_EQ(interfacePart(context.finalPas),
            crlf({
                "unit counter;",
                "",
                "interface",
                "",
                "",
                "type",
                "",
                "  TCb  = function(",
                "  param1 : Int32  ):Int32;",
                "",
                "      Counter = record",
                "",
                "",
                "",
                "         ",
                "          value : Int32;",
                "",
                "",
                "          constructor Create(  start : Int32);",
                "",
                "          destructor Destroy;override;",
                "",
                "          function step(  by : Int32; (*_out_*)out &label : char):Int32;",
                "      end;",
                "    PCounter = ^Counter;",
                "",
                "",
                "",
                "      function add(  a, b : Int32):Int32;",
                "",
                "      procedure defaults(  a : Int32 = 5; (*_out_*)out b : Int32; const name : "
                "char;  param4 : Int32);",
                "",
                "      function apply(  cb : TCb;  v : Int32):Int32;",
            }));
  // What the reader cannot read stays for the user; AddRef is dropped.
  const std::string& left = context.unPaseredTexts[1];
  // format is left unread, but its int is already Int32, so type mapping ran before the text was
  // set aside.
  EXPECT_NE(left.find("Int32 format(Int32 x) { return x; }"), std::string::npos);
  EXPECT_NE(left.find("void unclosed(Int32 a) { if (a) {"), std::string::npos);
  EXPECT_NE(left.find("BEGIN_MAP(Counter) { ENTRY(1) }"), std::string::npos);
  // AddRef is neither in the interface nor in the unread text; compare isNotRefCountMethod, which
  // is false for Release.
  EXPECT_EQ(left.find("AddRef"), std::string::npos);
}

TEST_F(ReaderTest, RoutinesKeepTheirParts) {
  TFileContext& context = addUnit(kHeader, kSource, "counter", "counter");
  run();
  TPascalUnit& unit = *context.unitPas;
  TClassDef* counter = unit.getClassByName("Counter", ckRecord);
  TRoutine* create = counter->getMethodByName("Create");
  ASSERT_NE(create, nullptr);
  EXPECT_TRUE(create->isConstructor());
  // supperConstructor holds the initializer list as written between ')' and '{', including its
  // trailing space.
  EXPECT_EQ(create->supperConstructor, ": Base(start), value(0) ");
  EXPECT_TRUE(counter->getMethodByName("Destroy")->isDestructor());
  // The definition merged into the declaration of the header.
  TRoutine* step = counter->getMethodByName("step");
  // Create, Destroy and step: the definition of step in the source added no fourth method.
  EXPECT_EQ(counter->getMethods().size(), 3u);
  // One segment holds the single statement; the last, " ", is the text left before the closing
  // brace.
  EXPECT_EQ(texts(step->FcodeSegments), (std::vector<std::string>{" return value + by;", " "}));
  EXPECT_FALSE(step->Override || step->Reintroduce);

  TRoutine* add = unit.getMethodByName("add");
  ASSERT_NE(add, nullptr);
  // The line comment right before the routine.
  EXPECT_EQ(add->Comment, "carefully");
  // FImplC keeps the C text after type mapping, so int appears only as Int32.
  EXPECT_EQ(add->FImplC.find("static inline int add"), std::string::npos);  // C after the rules
  EXPECT_NE(add->FImplC.find("static inline Int32 add"), std::string::npos);
  // There is one segment per body line. The blank line joins the label line as "\r\n\r\nretry:",
  // an empty segment follows the label, and the final "\r\n" is what precedes the closing brace.
  EXPECT_EQ(
      texts(add->FcodeSegments),
      (std::vector<std::string>{"\r\n  Int32 sum = a + b;", "\r\n\r\nretry:", "",
                                "\r\n  if (sum < 0) goto retry;", "\r\n  return sum;", "\r\n"}));
  EXPECT_EQ(add->FcodeSegments[add->FcodeSegments.count() - 1].option->expressType, etBlank);
  // retry appears at the label and in the goto, yet it is collected once.
  ASSERT_EQ(add->FLabelVars->getEleCount(), 1);
  EXPECT_EQ(add->FLabelVars->getElements()[0]->GetName(), "retry");
}

// Each expected entry is name:Type, then the numeric FDir, then =value when the parameter has a
// default.
struct ParamCase {
  const char* list;
  std::vector<std::string> params;  // "name:Type dir=value"
};

TEST(ParserParams, NamesTypesDirectionsAndDefaults) {
  // FDir values as these cases fix them: plain 0, in 1, const pointer 2, out 3, inout 4. A
  // non-const pointer, a pointer-to-pointer and an array also give 3. (void) and () give no
  // parameters, ... is dropped, and unnamed ones become paramN by position.
  const ParamCase cases[] = {
      {"(void)", {}},
      {"()", {}},
      {"int a = 5, out int b", {"a:Int32 0=5", "b:Int32 3"}},
      {"const char *s, char * const t, char **argv", {"s:char 2", "t:char 3", "argv:char 3"}},
      {"int values[], size_t n", {"values:Int32 3", "n:size_t 0"}},
      {"int, const char*, ...", {"param1:Int32 0", "param2:char 3"}},
      {"inout Foo& f, in Bar b", {"f:Foo 4", "b:Bar 1"}},
  };
  for (const ParamCase& c : cases) {
    SCOPED_TRACE(c.list);
    TParamList params("params");
    std::string list = c.list;
    // The type table has run on real input: int is Int32 there.
    replaceAll(list, "int", "Int32");
    parserParams(list, &params);
    std::vector<std::string> made;
    for (const TVariable* p : params.getElements()) {
      // FDir is cast to int so it can be compared as a number in the expected strings.
      made.push_back(p->GetName() + ":" + p->FType + " " +
                     std::to_string(static_cast<int>(p->FDir)) +
                     (p->FValue.empty() ? "" : "=" + p->FValue));
      EXPECT_EQ(p->FPlace, vpParam);
    }
    EXPECT_EQ(made, c.params);
  }
}

TEST(RoutineReader, WordsAndComments) {
  EXPECT_FALSE(startsWithoutKeyword("format"));
  EXPECT_FALSE(startsWithoutKeyword("doWork"));
  EXPECT_TRUE(startsWithoutKeyword("run"));
  EXPECT_FALSE(isNotRefCountMethod("Release"));
  std::string comment = "  // first line\r\n/* second */\r\n//\r\n";
  formatComment(comment);
  EXPECT_EQ(comment, "first line\r\nsecond");
}

TEST_F(ReaderTest, TextThatOnceExhaustedTheEngine) {
  // 8000 prose lines go inside one block comment, and 5000 parameters go into both a definition
  // and a prototype.
  std::string prose;
  for (int i = 0; i < 8000; ++i)
    prose += "  words of prose that never end in a routine, line " + std::to_string(i) + "\r\n";
  std::string params;
  for (int i = 0; i < 5000; ++i)
    params += (i ? ",\r\n  int p" : "int p") + std::to_string(i);
  const std::string blanks(60, ' ');
  // The header holds a block comment with parentheses and an extern "C" wrapper between #ifdef
  // __cplusplus lines around one prototype.
  TFileContext& context = addUnit(
      "/* zlib-like: ... Request for Comments) (RFC 1950, http://www.ietf.org) */\r\n"
      "#ifdef __cplusplus\r\nextern \"C\" {\r\n#endif\r\nint inside(int a);\r\n"
      "#ifdef __cplusplus\r\n}\r\n#endif\r\n",
      "int cmp(int n) {\r\n  return n<=0 ? n : cmp(n - 1);\r\n}\r\n" + blanks + "\r\n" + blanks +
          "\r\nint next(void) { return 1; }\r\n/*\r\n" + prose + "*/\r\nint wide(" + params +
          ") { return p0; }\r\nint proto(" + params + ");\r\n",
      "engine", "engine");
  run();
  // The message after << is built only when the expectation fails, so front() is reached only when
  // the list is not empty.
  EXPECT_TRUE(errors().empty()) << errors().front();
  TPascalUnit& unit = *context.unitPas;
  for (const char* name : {"inside", "cmp", "next", "wide", "proto"})
    EXPECT_NE(unit.getMethodByName(name), nullptr) << name;
  // All 5000 parameters of wide are kept.
  EXPECT_EQ(unit.getMethodByName("wide")->FParameters->getEleCount(), 5000);
  // Nothing of the header is left unread, the wrapper included.
  EXPECT_EQ(context.unPaseredTexts[0], "");
}

}  // namespace
}  // namespace quillon
