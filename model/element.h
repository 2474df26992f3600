// The element tree of the Pascal code model. Every element owns its children
// (in the order they were attached, which is the order they print in); every
// other reference between elements is a raw pointer into the same tree.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/identstringbuiler.h"
#include "model/linked_dictionary.h"

namespace quillon {

/// Echo the C text under conversion as ///CCode/ comment lines ("print c").
extern bool gPrintCCode;
/// Hold objects through interface references that free them ("auto free").
extern bool gAutoFree;

/// A character span in a text.
struct TSourceInfo {
  int32_t Position = 0;
  int32_t Length = 0;

  static TSourceInfo Create(int32_t aPosition, int32_t aLength) { return {aPosition, aLength}; }
};

/// Raised when an element would become its own owner (or its own ancestor).
class EElementOwnerError : public std::runtime_error {
 public:
  EElementOwnerError() : std::runtime_error("Error Message") {}
};

class TPascalElement {
 public:
  explicit TPascalElement(std::string aName = "");
  virtual ~TPascalElement();
  TPascalElement(const TPascalElement&) = delete;
  TPascalElement& operator=(const TPascalElement&) = delete;

  TPascalElement* Owner() const { return FOwner; }
  const std::string& GetName() const { return FName; }
  bool Visible() const { return FVisible; }
  const std::vector<std::unique_ptr<TPascalElement>>& Children() const { return FChildren; }
  int ChildrenCount() const { return static_cast<int>(FChildren.size()); }

  /// The element's Pascal text; empty for elements that print elsewhere.
  virtual std::string ToPascal();

  /// Moves this element, which an element of the tree owns, under aOwner
  /// (appended to its children). Moving it to its current owner does nothing.
  virtual void SetOwner(TPascalElement* aOwner);

  /// Appends `child`, which nobody owned, to the children without any check.
  template <class T>
  T* addChild(std::unique_ptr<T> child) {
    T* raw = child.get();
    static_cast<TPascalElement*>(raw)->FOwner = this;
    FChildren.push_back(std::move(child));
    return raw;
  }
  /// Takes `child`, which nobody owned, as the last child and then runs its
  /// move to this owner (a list's elements follow it).
  template <class T>
  T* adopt(std::unique_ptr<T> child) {
    T* raw = addChild(std::move(child));
    raw->SetOwner(this);
    return raw;
  }
  /// Creates a child of type T as the last child.
  template <class T, class... Args>
  T* createChild(Args&&... args) {
    return addChild(std::make_unique<T>(std::forward<Args>(args)...));
  }
  /// Takes this element out of its owner's children and hands it back.
  std::unique_ptr<TPascalElement> detach();

  /// Echo of the declaration / implementation C text as ///CCode/ lines.
  void printDeclCCode(TIndentStringBuilder& sl) const;
  void printImplCCode(TIndentStringBuilder& sl);

  /// Clears the visible mark of empty lists and code blocks and of everything
  /// under an invisible element, depth first.
  void SetDefaultVisible();

  std::string FName;
  std::string FDeclC;  // C text of the declaration
  std::string FImplC;  // C text of the implementation (a routine body)
  TSourceInfo Sourceinfo;
  TSourceInfo Renderinfo;

 protected:
  /// Lists and code blocks without children are invisible.
  virtual bool hiddenWhenEmpty() const { return false; }

  bool FVisible = true;

 private:
  bool isWithin(const TPascalElement* ancestor) const;

  TPascalElement* FOwner = nullptr;
  std::vector<std::unique_ptr<TPascalElement>> FChildren;
};

/// A named list of elements in insertion order. The list refers to its
/// elements; the tree owns them. A second element of a name takes the first's
/// place in the list.
template <class T>
class TPascalElementList : public TPascalElement {
 public:
  using TPascalElement::TPascalElement;

  void add(T* el) { FElementMap.AddOrSetValue(el->GetName(), el); }
  bool get(const std::string& aName, T*& el) const {
    el = FElementMap.GetItem(aName);
    return el != nullptr;
  }
  void remove(T* el) { FElementMap.Remove(el->GetName()); }
  bool contains(const T* el) const { return FElementMap.ContainsKey(el->GetName()); }
  bool contains(const std::string& aName) const { return FElementMap.ContainsKey(aName); }
  int getEleCount() const { return FElementMap.Count(); }
  virtual std::vector<T*> getElements() const { return FElementMap.Values(); }
  int indexOf(const std::string& aName) const { return FElementMap.indexOf(aName); }
  void ChangeIndex(const std::string& aName, int newIndex) {
    FElementMap.ChangeIndex(aName, newIndex);
  }
  /// Lists the elements under their current names, in the same order (after
  /// elements were renamed).
  void rebuildKeys() {
    const std::vector<T*> elements = FElementMap.Values();
    FElementMap.Clear();
    for (T* el : elements)
      add(el);
  }

  /// The list moves, and its elements follow it to the new owner.
  void SetOwner(TPascalElement* aOwner) override {
    TPascalElement::SetOwner(aOwner);
    for (T* el : FElementMap.Values())
      el->SetOwner(aOwner);
  }

 protected:
  TLinkedDictionary<std::string, T*> FElementMap;
};

/// Removes every "*" from `name` and puts "&" in front of a Pascal reserved
/// word (compared case-insensitively).
std::string escapeIdentifier(const std::string& name);

/// The reserved words `escapeIdentifier` escapes.
const std::vector<std::string>& PascalReservedWords();

/// `count` random letters from "a" to "z" (tags of model elements). The
/// sequence is the same in every run.
std::string randomLowerLetters(int count);

}  // namespace quillon
