#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Orv.Pascal.Model.h"
#include "reader/body_conversion.h"
#include "tests/model/model_test_util.h"
#include "tests/switch_scope.h"

namespace quillon {
namespace {

struct BodyCase {
  std::vector<std::string> c;       // the C statements of the body
  std::vector<std::string> pascal;  // what they become
};

// A method `run` of class TOwner, which holds a TNode in `child`; its
// parameters are `res` (an out parameter), `r` (a record, so passed by
// reference) and `s` (a string); it returns a Char.
class Evaluators : public ::testing::Test {
 protected:
  void SetUp() override {
    gClassDefMap.Clear();
    unit.getClassByName("TNode", ckClass);
    unit.getClassByName("TRec", ckRecord);
    owner = unit.getClassByName("TOwner", ckClass);
    zone = owner->createVisibilityZone(Public);
    addField(owner, zone, "child", "TNode");
  }
  void TearDown() override { gClassDefMap.Clear(); }

  // Converts a fresh `run` with the given body; returns its Pascal lines.
  std::vector<std::string> convertBody(std::vector<std::string> body) {
    auto routine =
        TRoutine::Create(owner, "run" + std::to_string(++count), TRoutineType::function, "Char", "",
                         makeParams({{"res", "TNode*", TDir::out}, {"r", "TRec"}, {"s", "string"}}),
                         nullptr, nullptr, 0);
    routine->FcodeLines = std::move(body);
    last = owner->AddRoutine(std::move(routine), zone);
    convertRoutine(*last);
    return last->FimplCode->lines();
  }

  void expectBodies(const std::vector<BodyCase>& cases) {
    for (const BodyCase& row : cases) {
      SCOPED_TRACE(row.c.front());
      EXPECT_EQ(convertBody(row.c), row.pascal);
    }
  }

  TPascalUnit unit;
  TClassDef* owner = nullptr;
  TVisibilityZone* zone = nullptr;
  TRoutine* last = nullptr;
  int count = 0;
};

// Declarations become inline variables; an object held by value is created
// unless the body assigns the variable later.
TEST_F(Evaluators, Declarations) {
  expectBodies({
      {{"\r\n  TNode n;"}, {"\r\n  var n : TNode := TObjFactory.createObj<TNode >([]);"}},
      {{"\r\n  TNode n;", "\r\n  n = other;"}, {"\r\n  var n : TNode;", "\r\n  n := other;"}},
      {{"\r\n  IUnknown u;"}, {"\r\n  var u : IUnknown;"}},
      {{"\r\n  Char c;", "\r\n  c = 66;"}, {"\r\n  var c : Char;", "\r\n  c := #66;"}},
  });
}

TEST_F(Evaluators, AutoFreeLocalsAndFields) {
  TSwitchScope autoFree(gAutoFree, true);
  EXPECT_EQ(
      convertBody({"\r\n  TNode n;"}),
      (std::vector<std::string>{
          "\r\n  n_autofree1 := TNode.Create();\r\n  var n : TNode := TNode(n_autofree1);\r\n"}));
  EXPECT_EQ(last->FAutoFreeNames, (std::vector<std::string>{"n_autofree1"}));

  EXPECT_EQ(convertBody({"\r\n  child = makeNode();", "\r\n  delete child;"}),
            (std::vector<std::string>{
                "\r\n  child_autofree := makeNode();\r\n  child := TNode(child_autofree);",
                "\r\n  child_autofree :=nil;"}));
  TVariable* holder = nullptr;
  ASSERT_TRUE(owner->FFieldList->get("child_autofree", holder));
  EXPECT_EQ(holder->FType, "IInterface");
  EXPECT_EQ(owner->FFieldList->indexOf("child_autofree") + 1, owner->FFieldList->indexOf("child"));
}

TEST_F(Evaluators, DeleteFollowsHowTheObjectIsHeld) {
  expectBodies({
      {{"\r\n  delete child;"}, {"\r\n  TObjFactory.FreeObj<TNode >(child);"}},
      {{"\r\n  delete unknown;"}, {"\r\n  FreeObj(unknown);"}},
  });
}

// Returns: the last statement sets Result, an earlier one exits; a value
// for a character result is a character.
TEST_F(Evaluators, ReturnsAndResult) {
  expectBodies({
      {{"\r\n  return 65;"}, {"\r\n  Result := #65;"}},
      {{"\r\n  return 65;", "\r\n  x = 1;", "\r\n}"},
       {"\r\n  Exit(#65);", "\r\n  x := 1;", "\r\nend; "}},
      {{"\r\n  return c;", "\r\n  }"}, {"\r\n  Result := c;", "\r\n  end; "}},
  });
}

// Parameters passed by reference: tests of them are left for a person to
// check.
TEST_F(Evaluators, ByReferenceParameters) {
  expectBodies({
      {{"\r\n  ok = isFalse(res);"}, {"\r\n  ok := false(*todo checkTrue res*);"}},
      {{"\r\n  ok = res == NULL;"}, {"\r\n  ok := false(*todo checkTrue res = nil*);"}},
      {{"\r\n  ok = r != NULL;"}, {"\r\n  ok := true(*todo checkTrue r <> nil*);"}},
      {{"\r\n  ok = isTrue(other);"}, {"\r\n  ok := isTrue(other);"}},
      {{"\r\n  if (*res) x = 1;"}, {"\r\n  if isTrue(res) then x := 1;"}},
  });
}

TEST_F(Evaluators, Addresses) {
  expectBodies({
      {{"\r\n  p = &x;"}, {"\r\n  p := @x;"}},
      {{"\r\n  f(&x);"}, {"\r\n  f(x);"}},
      {{"\r\n  x = a&b;"}, {"\r\n  x := a and b;"}},
      {{"\r\n  ok = a &&b;"}, {"\r\n  ok :=  isTrue(a)  and  isTrue(b);"}},
  });
}

}  // namespace
}  // namespace quillon
