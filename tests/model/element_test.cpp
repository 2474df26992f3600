/*
 * Tests the building blocks under the Pascal model one at a time. TPascalElement trees are checked
 * for how SetOwner and adopt move children and reject cycles. TPascalElementList is checked for
 * replacing same-named entries without taking ownership, and the two ordered maps for key order,
 * moves and case-insensitive keys. TIndentStringBuilder is checked for when it writes indentation.
 * Further tests cover the C-code echo switch, reserved-word escaping, the operator tables and
 * default visibility.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Orv.Pascal.Model.h"

namespace quillon {
namespace {

// Names of the direct children, in order.
std::vector<std::string> childNames(const TPascalElement& el) {
  std::vector<std::string> names;
  for (const auto& child : el.Children())
    names.push_back(child->GetName());
  return names;
}

using Names = std::vector<std::string>;

TEST(ElementTree, MovingAnElementChangesItsOwnersChildren) {
  TPascalElement root("root");
  TPascalElement* a = root.createChild<TPascalElement>("a");
  TPascalElement* b = root.createChild<TPascalElement>("b");
  TPascalElement* x = a->createChild<TPascalElement>("x");
  a->createChild<TPascalElement>("y");

  x->SetOwner(a);  // its owner already: nothing moves
  EXPECT_EQ(childNames(*a), (Names{"x", "y"}));

  // Moving takes x out of a's children and adds it to b's.
  x->SetOwner(b);
  EXPECT_EQ(x->Owner(), b);
  EXPECT_EQ(childNames(*a), (Names{"y"}));
  EXPECT_EQ(childNames(*b), (Names{"x"}));
}

// Making a its own owner, or a child of its own child x, throws EElementOwnerError, whose text the
// test expects to be Error Message. Either way the tree is left as it was.
TEST(ElementTree, AnElementCannotOwnItselfOrItsAncestors) {
  TPascalElement root("root");
  TPascalElement* a = root.createChild<TPascalElement>("a");
  TPascalElement* x = a->createChild<TPascalElement>("x");
  try {
    a->SetOwner(a);
    FAIL() << "no error";
  } catch (const EElementOwnerError& e) {
    EXPECT_STREQ(e.what(), "Error Message");
  }
  EXPECT_THROW(a->SetOwner(x), EElementOwnerError);
  EXPECT_EQ(a->Owner(), &root);
  EXPECT_EQ(childNames(root), (Names{"a"}));
  EXPECT_EQ(childNames(*a), (Names{"x"}));
}

// adopt takes ownership of the list, makes it a child of target and re-parents its elements to
// target after it. The list still counts its two elements but has no children of its own.
TEST(ElementTree, AListsElementsFollowItToItsNewOwner) {
  TPascalElement root("root");
  TPascalElement* target = root.createChild<TPascalElement>("target");
  auto list = std::make_unique<TParamList>("params");
  TVariable::Create(list.get(), "a", false, "Integer", TDir::none, false, "");
  TVariable::Create(list.get(), "b", false, "Integer", TDir::none, false, "");

  TParamList* moved = target->adopt(std::move(list));
  EXPECT_EQ(childNames(*target), (Names{"params", "a", "b"}));
  EXPECT_EQ(moved->getEleCount(), 2);
  EXPECT_EQ(moved->ChildrenCount(), 0);
}

// The list is keyed by name and does not own its elements. A second a replaces the first in its
// slot, root keeps all three children, and removing from the list leaves the owner unchanged.
TEST(ElementList, ASecondElementOfANameTakesTheFirstsPlace) {
  TPascalElement root("root");
  TPascalElementList<TPascalElement> list("list");
  TPascalElement* first = root.createChild<TPascalElement>("a");
  TPascalElement* other = root.createChild<TPascalElement>("b");
  TPascalElement* second = root.createChild<TPascalElement>("a");
  list.add(first);
  list.add(other);
  list.add(second);

  EXPECT_EQ(list.getElements(), (std::vector<TPascalElement*>{second, other}));
  EXPECT_EQ(root.ChildrenCount(), 3);
  TPascalElement* found = nullptr;
  // A failed get leaves the out argument at nullptr.
  EXPECT_FALSE(list.get("c", found));
  EXPECT_EQ(found, nullptr);
  list.remove(second);
  EXPECT_FALSE(list.contains("a"));
  EXPECT_EQ(second->Owner(), &root);
}

// Keys keep insertion order, and Add of a key already present throws EListError.
TEST(LinkedDictionary, KeepsInsertionOrderAndMovesKeys) {
  TLinkedDictionary<std::string, int> map;
  for (const char* key : {"a", "b", "c", "d"})
    map.Add(key, 1);
  map.AddOrSetValue("b", 2);  // overwriting keeps the place
  EXPECT_EQ(map.keys(), (Names{"a", "b", "c", "d"}));
  EXPECT_THROW(map.Add("a", 3), EListError);

  // ChangeIndex moves a key to the given index and shifts the others. Moving d to 1 gives a, d, b,
  // c, and the values follow their keys.
  map.ChangeIndex("d", 1);
  EXPECT_EQ(map.keys(), (Names{"a", "d", "b", "c"}));
  EXPECT_EQ(map.Values(), (std::vector<int>{1, 1, 2, 1}));
  // Moving a to the last index, 3, gives d, b, c, a.
  map.ChangeIndex("a", 3);
  EXPECT_EQ(map.keys(), (Names{"d", "b", "c", "a"}));
  EXPECT_EQ(map.indexOf("c"), 2);
  EXPECT_EQ(map.indexOf("x"), -1);

  // With four keys the valid indexes are 0 to 3, so 4, -1 and an unknown key all throw
  // EArgumentOutOfRange.
  EXPECT_THROW(map.ChangeIndex("x", 0), EArgumentOutOfRange);
  EXPECT_THROW(map.ChangeIndex("a", 4), EArgumentOutOfRange);
  EXPECT_THROW(map.ChangeIndex("a", -1), EArgumentOutOfRange);
  map.Remove("b");
  EXPECT_EQ(map.keys(), (Names{"d", "c", "a"}));
}

// Keys compare without case. AddOrSetValue with another spelling keeps MyKey's position but stores
// the new spelling MYKEY. A missing key reads as the value type's default, 0 here and an empty
// string below.
TEST(IgnoreCaseLinedMap, KeepsTheLastWrittenKeyAtTheFirstPlace) {
  TIgnoreCaseLinedMap<int> map;
  map.Add("first", 0);
  map.Add("MyKey", 1);
  map.Add("other", 2);
  map.AddOrSetValue("MYKEY", 3);
  EXPECT_EQ(map.keys(), (Names{"first", "MYKEY", "other"}));
  EXPECT_EQ(map.GetItem("mykey"), 3);
  EXPECT_EQ(map.GetItem("absent"), 0);

  // Case folding covers non-ASCII letters too: straße and STRAßE are one key and ÉTÉ is found as
  // été, so two keys remain.
  TIgnoreCaseLinedMap<std::string> unicode;
  unicode.Add("straße", "a");
  unicode.Add("STRAßE", "b");
  unicode.Add("ÉTÉ", "c");
  EXPECT_EQ(unicode.GetItem("été"), "c");
  EXPECT_EQ(unicode.Count(), 2);
  EXPECT_EQ(unicode.GetItem("nothing"), "");
}

// Each level adds two spaces. Indentation is written when text starts a line, so Append after a
// break is indented and a second Append on the same line is not.
TEST(IndentStringBuilder, WritesIndentationLazily) {
  TIndentStringBuilder sl(0);
  sl.IncIndent();
  sl.IncIndent();
  sl.AppendLine("x");
  sl.AppendLine();
  sl.Append("a");
  sl.Append("b");  // mid-line: no indentation
  sl.AppendLine();
  sl.IncIndent();  // after the break, before the text: the new width counts
  sl.Append("c");
  // An empty appendText writes nothing. appendText writes its text without indentation, so e
  // starts its line bare and no final break follows.
  sl.appendText("");
  sl.AppendLine("d");  // indentation even in the middle of a line
  sl.appendText("e");
  EXPECT_EQ(sl.ToString(), "    x\r\n\r\n    ab\r\n      c      d\r\ne");

  // DecIndent at zero stays at zero.
  TIndentStringBuilder flat(0);
  flat.DecIndent();
  EXPECT_EQ(flat.indent(), 0);
  flat.AppendLine("y");
  EXPECT_EQ(flat.ToString(), "y\r\n");
}

class PrintSwitches : public ::testing::Test {
 protected:
  void TearDown() override {
    gPrintCCode = true;
    gAutoFree = false;
  }
};

// With gPrintCCode off nothing is printed, but printImplCCode still removes the ____AND____ marker
// from FImplC. With it on, each line of the C declaration becomes a comment line prefixed
// ///CCode/ at the current indentation, ending in CR LF.
TEST_F(PrintSwitches, EchoesCTextAsCommentLines) {
  TPascalElement el("f");
  el.FDeclC = "int f(int a,\r\n      int b);";
  el.FImplC = "int ____AND____end = 1;";

  TIndentStringBuilder sl(0);
  sl.IncIndent();
  gPrintCCode = false;
  el.printDeclCCode(sl);
  el.printImplCCode(sl);
  EXPECT_EQ(sl.ToString(), "");
  EXPECT_EQ(el.FImplC, "int end = 1;");

  gPrintCCode = true;
  el.printDeclCCode(sl);
  EXPECT_EQ(sl.ToString(), "  ///CCode/   int f(int a,\r\n  ///CCode/         int b);\r\n");
}

// Reserved words get an & prefix whatever their case, and leading asterisks are stripped first.
// Names such as string, on and Count pass unchanged, and the empty name stays empty.
TEST(EscapeIdentifier, EscapesReservedWordsOnly) {
  const struct {
    const char* name;
    const char* escaped;
  } rows[] = {
      {"type", "&type"}, {"Begin", "&Begin"}, {"*p", "p"}, {"string", "string"}, {"on", "on"},
      {"**end", "&end"}, {"xor", "&xor"},     {"", ""},    {"at", "&at"},        {"Count", "Count"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(escapeIdentifier(row.name), row.escaped) << row.name;
  EXPECT_EQ(PascalReservedWords().size(), 65u);
}

// The table is sorted by text length, longest first. The second entry already has two characters,
// so >>= is the only three-character operator; the shortest have one.
TEST(Operators, ByLengthRunsFromLongestToShortest) {
  const auto& byLength = COperatorsByLength();
  ASSERT_EQ(byLength.size(), 43u);
  EXPECT_EQ(byLength.front().text, ">>=");
  EXPECT_EQ(byLength.front().rank, 39);
  for (size_t i = 1; i < byLength.size(); ++i)
    EXPECT_GE(byLength[i - 1].text.size(), byLength[i].text.size()) << i;
  EXPECT_EQ(byLength[1].text.size(), 2u);
  EXPECT_EQ(byLength.back().text.size(), 1u);
  EXPECT_EQ(COperatorsEndingInEquals(),
            (Names{"<=", ">=", "==", "!=", "+=", "-=", "*=", "/=", "%=", ">>=", "&=", "|=", "^="}));
}

// SetDefaultVisible shows the class, its typedef list with one entry and its field list with a
// child, and hides the empty function list. The child itself is visible too.
TEST(Visibility, EmptyListsAndWhatIsUnderThemAreHidden) {
  TClassDef cls(ckClass, "TFoo");
  TVariable::Create(cls.FTypedefList, "TAlias", false, "Integer", TDir::none, false, "");
  TPascalElement* inner = cls.FFieldList->createChild<TPascalElement>("inner");
  cls.SetDefaultVisible();
  EXPECT_TRUE(cls.Visible());
  EXPECT_TRUE(cls.FTypedefList->Visible());
  EXPECT_TRUE(cls.FFieldList->Visible());
  EXPECT_FALSE(cls.FFunDefList->Visible());
  EXPECT_TRUE(inner->Visible());
}

}  // namespace
}  // namespace quillon
