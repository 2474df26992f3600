/*
 * Checks how TRoutine prints and merges. Routines are made through TRoutine::Create or the
 * makeRoutine helper and attached with AddRoutine. They are then rendered by ToDeclarationPascal
 * or ToImplementationPascal into a TIndentStringBuilder whose text is compared exactly. AddRoutine
 * either returns the added routine, or merges a matching routine into an existing one and returns
 * nullptr. Further tests cover function-pointer types, how a return type picks procedure or
 * function, overload marking and modifier combinations.
 */
#include <gtest/gtest.h>

#include "tests/model/model_test_util.h"

namespace quillon {
namespace {

TEST(Routine, DeclarationWithEveryModifierKind) {
  TClassDef list(ckClass, "TList2");
  // __stdcall is stored as stdcall, and aStatic prints as class function.
  auto add = TRoutine::Create(&list, "Add", TRoutineType::rtDelay, "Integer", "__stdcall",
                              makeParams({{"item", "Pointer", TDir::const_}}), nullptr, nullptr, 0,
                              false, false, false, false, /*aStatic=*/true, /*aVirtual=*/true);
  add->Overload = true;
  TRoutine* routine = list.AddRoutine(std::move(add), nullptr);
  EXPECT_EQ(routine->FCallType, "stdcall");

  TIndentStringBuilder sl(0);
  // The declaration starts with its own line break and is indented two spaces past the builder's
  // width. Width 8 gives ten spaces here; width 0 gives two in the modifier test.
  sl.changeIndent(8);
  sl.appendText("previous");
  sl.AppendLine();
  routine->ToDeclarationPascal(sl);
  // Modifiers print as overload;static;virtual; and the calling convention follows after a space.
  EXPECT_EQ(sl.ToString(),
            "previous\r\n\r\n          class function Add( const item : "
            "Pointer):Integer;overload;static;virtual; stdcall;");
}

TEST(Routine, ImplementationWithHoldersLabelsAndBody) {
  TClassDef list(ckClass, "TList2");
  auto labels = std::make_unique<TLabelList>("label:");
  for (const char* label : {"L1", "L2"})
    TVariable::Create(labels.get(), label, false, "", TDir::none, false, "");
  TRoutine* run = list.AddRoutine(TRoutine::Create(&list, "Run", TRoutineType::procedure, "", "",
                                                   nullptr, nullptr, std::move(labels), 0),
                                  nullptr);
  run->FimplCode = run->createChild<TMethodImplCode>(
      "implCode:Run", std::vector<std::string>{"  goto L1;", "L1:", "  Exit;"});
  // incFreeField numbers its holders with a running count: obj gets 1, and the later p gets 2.
  EXPECT_EQ(run->incFreeField("obj"), "obj_autofree1");

  TIndentStringBuilder sl(0);
  run->ToImplementationPascal(sl);
  // The holder goes into a var section as IInterface and labels are listed comma-separated under
  // label. The body is followed by an empty line and end;.
  EXPECT_EQ(sl.ToString(),
            crlfLines({"procedure TList2.Run;", "var", "  obj_autofree1 : IInterface;", "label",
                       "  L1,", "  L2;", "begin", "  goto L1;", "L1:", "  Exit;", "", "end;"}));
  // The body's span starts after "begin" (positions count from 1).
  EXPECT_EQ(sl.ToString().substr(run->FimplCode->Renderinfo.Position - 1, 10), "  goto L1;");
  EXPECT_EQ(run->incFreeField("p"), "p_autofree2");
}

TEST(Routine, FunctionPointerTypes) {
  TFundefList types("fundef:", emtpy);
  auto addType = [&types](const char* name, const char* returnType, TRoutineType kind,
                          std::initializer_list<ParamRow> params) {
    // DoCreate is given the TFunctionDef factory, so the new variable can be cast to TFunctionDef.
    // Kind, place and parameters are set afterwards.
    auto* fd = dynamic_cast<TFunctionDef*>(TVariable::DoCreate(&types, "", name, false, returnType,
                                                               TDir::none, false, "",
                                                               &variableClassOf<TFunctionDef>));
    fd->RoutineType = kind;
    fd->FPlace = vpFunDef;
    fd->Parameters = fd->adopt(makeParams(params));
    return fd;
  };
  addType("TCallback", "", TRoutineType::procedure, {});
  TFunctionDef* compare =
      addType("TCompare", "Integer", TRoutineType::function, {{"a", "Pointer"}, {"b", "Pointer"}});

  // At width 2, each type prints as its name, = and its kind, with the parameters on the next
  // line.
  TIndentStringBuilder sl(2);
  types.ToPascal(sl);
  EXPECT_EQ(sl.ToString(), crlfLines({"  TCallback  = procedure(", "  );",
                                      "  TCompare  = function(", "  a, b : Pointer  ):Integer;"}));

  auto same = makeParams({{"x", "pointer"}, {"y", "POINTER"}});
  // Equals compares parameter types without case and ignores parameter names, but compares the
  // return type with case.
  EXPECT_TRUE(compare->Equals("Integer", same.get()));
  EXPECT_FALSE(compare->Equals("integer", same.get()));
}

// An empty return type or void in any case gives a procedure; anything else, including void*,
// gives a function.
TEST(Routine, ReturnTypeDecidesProcedureOrFunction) {
  const struct {
    const char* returnType;
    TRoutineType kind;
  } rows[] = {
      {"", TRoutineType::procedure},     {"void", TRoutineType::procedure},
      {"VOID", TRoutineType::procedure}, {"Pointer", TRoutineType::function},
      {"void*", TRoutineType::function},  // becomes Pointer
  };
  for (const auto& row : rows) {
    auto routine = makeRoutine("f", row.returnType, {});
    EXPECT_EQ(routine->RoutineType, row.kind) << row.returnType;
  }
  EXPECT_EQ(makeRoutine("f", "void*", {})->ReturnType, "Pointer");
  // An explicit constructor kind is kept whatever the return type.
  EXPECT_EQ(TRoutine::guessReturnType(TRoutineType::constructor, "Integer"),
            TRoutineType::constructor);
}

// The declaration has parameters a and b. The later definition sum has x and y of the same types,
// ignoring case, so it is merged into the declaration instead of added.
TEST(Routine, ADefinitionMergesIntoItsDeclaration) {
  TPascalUnit unit;
  TClassDef* cls = unit.getClassByName("TCalc", ckClass);
  TVisibilityZone* zone = cls->createVisibilityZone(Public);
  auto declaration = makeRoutine("Sum", "Integer", {{"a", "Integer"}, {"b", "Integer"}});
  declaration->DeclareComment = "adds";
  declaration->FOrder = -5;
  TRoutine* kept = cls->AddRoutine(std::move(declaration), zone);

  auto definition =
      makeRoutine("sum", "Integer", {{"x", "integer"}, {"y", "INTEGER"}}, {"  Result := x + y;"});
  definition->FOrder = 7;
  definition->FImplC = "return x + y;";
  TVariable::Create(definition->FFieldList, "tmp", false, "Integer", TDir::none, false, "");
  // A merged routine yields nullptr. The kept one takes the definition's order, C text, parameter
  // names and locals, keeps its own comment, and is not marked as an overload.
  EXPECT_EQ(cls->AddRoutine(std::move(definition), nullptr), nullptr);

  ASSERT_EQ(cls->getMethods().size(), 1u);
  EXPECT_FALSE(kept->Overload);
  EXPECT_EQ(kept->FOrder, 7);
  EXPECT_EQ(kept->DeclareComment, "adds");
  EXPECT_EQ(kept->FImplC, "return x + y;");
  TVariable* param = nullptr;
  EXPECT_TRUE(kept->FParameters->get("x", param));
  EXPECT_FALSE(kept->FParameters->get("a", param));
  EXPECT_TRUE(kept->FFieldList->contains("tmp"));

  TIndentStringBuilder sl(0);
  kept->ToImplementationPascal(sl);
  // The C text prints as a comment line above the header. The name keeps the declaration's
  // spelling Sum, and the local block starts with var and a trailing space.
  EXPECT_EQ(sl.ToString(),
            crlfLines({"///CCode/   return x + y;",
                       "function TCalc.Sum(  x, y : "
                       "Integer):Integer;",
                       "", "var ", "  tmp : Integer;", "begin", "  Result := x + y;", "", "end;"}));
}

// add and Add, with Integer and integer, are the same routine, so the second merges. ADD with
// Double is a new overload, and all stay marked as overloads. Method lookup ignores case.
TEST(Routine, EqualityAndOverloads) {
  TClassDef cls(ckClass, "TFoo");
  cls.AddRoutine(makeRoutine("add", "", {{"a", "Integer"}}), nullptr);
  EXPECT_EQ(cls.AddRoutine(makeRoutine("Add", "", {{"b", "integer"}}), nullptr), nullptr);
  TRoutine* other = cls.AddRoutine(makeRoutine("ADD", "", {{"a", "Double"}}), nullptr);
  ASSERT_NE(other, nullptr);
  for (TRoutine* routine : cls.getMethods())
    EXPECT_TRUE(routine->Overload) << routine->GetName();
  EXPECT_EQ(cls.getMethodByName("aDd"), cls.getMethods().front());
  // Comparing with nullptr gives false.
  EXPECT_FALSE(other->Equals(nullptr));
}

TEST(Routine, ModifierCombinations) {
  TPascalUnit unit;
  TClassDef* cls = unit.getClassByName("TFoo", ckClass);
  auto declare = [](TRoutine* routine) {
    TIndentStringBuilder sl(0);
    routine->ToDeclarationPascal(sl);
    return sl.ToString();
  };
  auto both = makeRoutine("Paint", "", {}, {"  inherited;"});
  both->Virtual = true;
  both->Override = true;
  // With both Virtual and Override set, only override is printed.
  EXPECT_EQ(declare(cls->AddRoutine(std::move(both), nullptr)), "\r\n  procedure Paint;override;");

  // An abstract routine declares as virtual;abstract; and prints no implementation, even though it
  // has an implementation child.
  auto abstract = TRoutine::Create(cls, "Area", TRoutineType::function, "Double", "", nullptr,
                                   nullptr, nullptr, 0, false, false, false, false, false, false,
                                   /*aAbstract=*/true);
  abstract->FimplCode = abstract->createChild<TMethodImplCode>("implCode:Area");
  TRoutine* area = cls->AddRoutine(std::move(abstract), nullptr);
  EXPECT_EQ(declare(area), "\r\n  function Area:Double;virtual;abstract;");
  TIndentStringBuilder impl(0);
  area->ToImplementationPascal(impl);
  EXPECT_EQ(impl.ToString(), "");

  auto global = makeRoutine("Helper", "", {}, {});
  global->Static = true;
  global->Export = true;
  // A routine added to the unit instead of a class ignores Static and prints only export.
  EXPECT_EQ(declare(unit.AddRoutine(std::move(global), nullptr)), "\r\n  procedure Helper;export;");
}

}  // namespace
}  // namespace quillon
