#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/reader/reader_test_util.h"
#include "translate/text_case.h"

namespace quillon {
namespace {

// The C statements of a routine body as the reader cut them.
std::vector<std::string> cStatements(const TRoutine* routine) {
  return texts(routine->FcodeSegments);
}

const std::string kShapesHeader = crlf({
    "template <typename T>",
    "class Box : public Base {",
    "public:",
    "  T get();",
    "  Box();",
    "  Box(int n);",
    "private:",
    "  T v;",
    "  static int count;",
    "};",
    "class EXPORT_API Shape {",
    "  DECLARE_MODULE(Shape)",
    "public:",
    "  Shape(int x) : Base(x), m(0) {}",
    "  virtual ~Shape();",
    "  virtual double area() const = 0;",
    "  int id() const { return m; }",
    "protected:",
    "  int m;",
    "  Box<int> box;",
    "};",
    "class Circle final : public Shape, private Helper {",
    "public:",
    "  Circle(int r);",
    "  double area() const override;",
    "};",
    "class A { class B { enum E { x }; }; };",
});

const std::string kShapesSource = crlf({
    "#include \"shapes.h\"",
    "Shape::~Shape() { }",
    "Circle::Circle(int r) : Shape(r) { radius = r; }",
    "double Circle::area() const { return 3.14 * radius * radius; }",
    "void run() { class Local { int z; }; Local l; }",
});

TEST_F(ReaderTest, ClassesOfAHeaderAndTheirSource) {
  TFileContext& context = addUnit(kShapesHeader, kShapesSource, "shapes", "shapes");
  run();
  EXPECT_EQ(interfacePart(context.finalPas),
            crlf({
                "unit shapes;",
                "",
                "interface",
                "",
                "",
                "type",
                "",
                "",
                "    Box<T : typename> = class(Base)",
                "",
                "",
                "      public",
                "",
                "",
                "",
                "          function get:T;",
                "",
                "          constructor Create;overload;",
                "",
                "          constructor Create(  n : Int32);overload;",
                "",
                "          destructor Destroy;override;",
                "      private",
                "",
                "",
                "         ",
                "          v : T; ",
                "          class var",
                "          count : Int32;",
                "      end;",
                "",
                "    Shape = class",
                "",
                "",
                "      public",
                "",
                "",
                "",
                "          constructor Create(  x : Int32);virtual;",
                "",
                "          destructor Destroy;override;",
                "",
                "          function area:Float64;virtual;abstract;",
                "",
                "          function id:Int32;",
                "      protected",
                "",
                "",
                "         ",
                "          m : Int32; ",
                "          box : Box<Int32>;",
                "      end;",
                "    PShape = ^Shape;",
                "",
                "    Circle = class(Shape,",
                "         Helper)",
                "",
                "",
                "      public",
                "",
                "",
                "",
                "          constructor Create(  r : Int32);override;",
                "",
                "          function area:Float64;override;",
                "      end;",
                "    PCircle = ^Circle;",
                "",
                "    A = class",
                "",
                "    type",
                "",
                "        E = (",
                "    x = 0);",
                "",
                "",
                "",
                "        B = class",
                "",
                "",
                "          end;",
                "        PB = ^B;",
                "",
                "      end;",
                "    PA = ^A;",
                "",
                "",
                "",
                "      procedure run;",
            }));
  EXPECT_EQ(context.unPaseredTexts[0], "");
  EXPECT_EQ(context.unPaseredTexts[1], "");
}

TEST_F(ReaderTest, ClassMembersAndTheirDefinitions) {
  TFileContext& context = addUnit(kShapesHeader, kShapesSource, "shapes", "shapes");
  run();
  TPascalUnit& unit = *context.unitPas;
  TClassDef* shape = unit.getClassByName("Shape", ckClass);
  // The inline constructor keeps its initialiser list; the destructor of
  // the source merged into the declaration.
  EXPECT_EQ(shape->getMethodByName("Create")->supperConstructor, ": Base(x), m(0) ");
  TRoutine* destroy = shape->getMethodByName("Destroy");
  EXPECT_EQ(cStatements(destroy), (std::vector<std::string>{" "}));
  EXPECT_TRUE(shape->getMethodByName("area")->Abstract);
  EXPECT_EQ(cStatements(shape->getMethodByName("id")),
            (std::vector<std::string>{" return m;", " "}));

  TClassDef* circle = unit.getClassByName("Circle", ckClass);
  EXPECT_EQ(circle->FParentTypes, (std::vector<std::string>{"Shape", "Helper"}));
  EXPECT_EQ(circle->getMethods().size(), 2u);
  EXPECT_EQ(circle->getMethodByName("Create")->supperConstructor, ": Shape(r) ");
  EXPECT_EQ(cStatements(circle->getMethodByName("area")),
            (std::vector<std::string>{" return 3.14 * radius * radius;", " "}));

  TClassDef* box = unit.getClassByName("Box", ckClass);
  EXPECT_EQ(box->FgenericClass, "typename");
  EXPECT_EQ(box->FgenericName, "T");
  EXPECT_TRUE(box->getMethodByName("Create")->Overload);
  // The local class stays in its routine's body.
  TRoutine* run = unit.getMethodByName("run");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(unit.getClasses().size(), 4u);
}

struct ClassHeadCase {
  const char* text;
  const char* name;  // empty: no class is read
  const char* genericClass;
  const char* genericName;
  std::vector<std::string> parents;
};

TEST_F(ReaderTest, ClassHeads) {
  const ClassHeadCase cases[] = {
      {"template <class T>\r\nclass List { };", "List", "", "T", {}},
      {"template <class T, int N>\r\nclass DynArray { };", "DynArray", "", "T", {}},
      {"class D : public Base<T>, protected virtual Other { };", "D", "", "", {"Base<T>", "Other"}},
      {"class TINYXML2_LIB XMLNode : public XMLVisitor { };", "XMLNode", "", "", {"XMLVisitor"}},
      {"template <typename T> class OneLine { };", "", "", "", {}},
      {"typedef class X { } Y;", "", "", "", {}},
      {"class Forward;", "", "", "", {}},
  };
  for (const ClassHeadCase& c : cases) {
    SCOPED_TRACE(c.text);
    files.clear();
    TFileContext& context = addUnit(c.text);
    run();
    const std::vector<TClassDef*> classes = context.unitPas->getClasses();
    if (std::string(c.name).empty()) {
      EXPECT_TRUE(classes.empty());
      continue;
    }
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0]->GetName(), c.name);
    EXPECT_EQ(classes[0]->FgenericClass, c.genericClass);
    EXPECT_EQ(classes[0]->FgenericName, c.genericName);
    EXPECT_EQ(classes[0]->FParentTypes, c.parents);
    // The template head goes with the class.
    EXPECT_EQ(context.unPaseredTexts[0], "");
    EXPECT_EQ(context.noMicros[0].find("template") == std::string::npos,
              std::string(c.text).find("template") == std::string::npos);
    EXPECT_EQ(trimText(context.finalPas).find("template"), std::string::npos);
  }
}

TEST_F(ReaderTest, OneSourceDefinesMembersOfTwoHeaders) {
  TFileContext& a =
      addUnit("class A {\r\npublic:\r\n  void f();\r\n  void f(int x);\r\n};", "", "ua", "a");
  TFileContext& b = addUnit(
      "class B {\r\n  int g();\r\n};",
      "void A::f() { }\r\nvoid A::f(int x) { x++; }\r\nint B::g() { return 1; }", "ub", "b");
  run();
  TClassDef* classA = a.unitPas->getClassByName("A", ckClass);
  ASSERT_EQ(classA->getMethods().size(), 2u);
  EXPECT_TRUE(classA->getMethods()[0]->Overload);
  EXPECT_EQ(cStatements(classA->getMethods()[1]), (std::vector<std::string>{" x++;", " "}));
  EXPECT_EQ(cStatements(b.unitPas->getClassByName("B", ckClass)->getMethodByName("g")),
            (std::vector<std::string>{" return 1;", " "}));
  EXPECT_TRUE(b.unitPas->getMethods().empty());
}

}  // namespace
}  // namespace quillon
