/*
 * Implements moving elements between owners, echoing the C text, marking visibility, and the
 * Pascal naming helpers. SetOwner detaches an element and appends it to the new owner, so each
 * element keeps exactly one owner.
 */
#include "model/element.h"

#include <algorithm>
#include <random>
#include <unordered_set>

#include "translate/text_case.h"

namespace quillon {

bool gPrintCCode = true;
bool gAutoFree = false;

namespace {

// This prefix goes in front of every echoed C line; its leading slashes keep the echo a Pascal
// comment.
const char kCCodeMarker[] = "///CCode/   ";
// Put in front of C identifiers that are Pascal reserved words by the built-in
// rewrite rules; the final rule turns it into "&".
const char kAndPlaceholder[] = "____AND____";

// Nothing is written when echoing is off or the text is empty; otherwise each line of the text
// becomes one marked line.
void writeCCodeLines(TIndentStringBuilder& sl, const std::string& text) {
  if (!gPrintCCode || text.empty()) return;
  for (const std::string& line : splitLines(text))
    sl.AppendLine(kCCodeMarker + line);
}

}  // namespace

TPascalElement::TPascalElement(std::string aName) : FName(std::move(aName)) {}

// Children go in the order they were attached.
TPascalElement::~TPascalElement() {
  for (auto& child : FChildren)
    child.reset();
}

std::string TPascalElement::ToPascal() {
  return "";
}

// The walk starts at this element itself, so an element counts as within itself.
bool TPascalElement::isWithin(const TPascalElement* ancestor) const {
  for (const TPascalElement* el = this; el; el = el->FOwner)
    if (el == ancestor) return true;
  return false;
}

// All checks run before anything moves: a null owner or an unowned element throws. Only then is
// the element detached and appended as the new owner's last child.
void TPascalElement::SetOwner(TPascalElement* aOwner) {
  if (aOwner == FOwner) return;
  // Under itself or under one of its own children, the element would own
  // itself and never be freed.
  if (aOwner && aOwner->isWithin(this)) throw EElementOwnerError();
  if (!aOwner) throw std::invalid_argument("An element of the tree cannot be left without owner");
  if (!FOwner) throw std::logic_error("An element without owner is handed over with adopt");
  aOwner->addChild(detach());
}

std::unique_ptr<TPascalElement> TPascalElement::detach() {
  if (!FOwner) return nullptr;
  auto& siblings = FOwner->FChildren;
  auto found = std::find_if(siblings.begin(), siblings.end(),
                            [this](const auto& child) { return child.get() == this; });
  // Ownership moves out of the slot before the slot is erased, so erasing does not free the
  // element.
  std::unique_ptr<TPascalElement> self = std::move(*found);
  siblings.erase(found);
  FOwner = nullptr;
  return self;
}

void TPascalElement::printDeclCCode(TIndentStringBuilder& sl) const {
  writeCCodeLines(sl, FDeclC);
}

void TPascalElement::printImplCCode(TIndentStringBuilder& sl) {
  // The placeholder is stripped from the stored text itself, not from a copy.
  replaceAll(FImplC, kAndPlaceholder, "");
  writeCCodeLines(sl, FImplC);
}

void TPascalElement::SetDefaultVisible() {
  // An element settles its own mark before its children run, so one made invisible here makes
  // every descendant invisible too.
  if (hiddenWhenEmpty() && FChildren.empty()) FVisible = false;
  if (FOwner && !FOwner->FVisible) FVisible = false;
  for (auto& child : FChildren)
    child->SetDefaultVisible();
}

const std::vector<std::string>& PascalReservedWords() {
  static const std::vector<std::string> words = {
      "at",
      "and",
      "array",
      "as",
      "asm",
      "begin",
      "case",
      "class",
      "const",
      "constructor",
      "destructor",
      "dispinterface",
      "div",
      "do",
      "downto",
      "else",
      "end",
      "except",
      "exports",
      "file",
      "finalization",
      "finally",
      "for",
      "function",
      "goto",
      "if",
      "implementation",
      "in",
      "inherited",
      "initialization",
      "inline",
      "interface",
      "is",
      "label",
      "library",
      "mod",
      "nil",
      "not",
      "object",
      "of",
      "or",
      "out",
      "packed",
      "procedure",
      "program",
      "property",
      "raise",
      "record",
      "repeat",
      "resourcestring",
      "set",
      "shl",
      "shr",
      "then",
      "threadvar",
      "to",
      "try",
      "type",
      "unit",
      "until",
      "uses",
      "var",
      "while",
      "with",
      "xor",
  };
  return words;
}

std::string escapeIdentifier(const std::string& name) {
  static const std::unordered_set<std::string> reserved(PascalReservedWords().begin(),
                                                        PascalReservedWords().end());
  std::string result = name;
  // For example, "*type" loses its star, lowercases to a reserved word and comes back as "&type";
  // "*Buf" becomes "Buf".
  std::erase(result, '*');
  return reserved.count(lowerCase(result)) ? "&" + result : result;
}

std::string randomLowerLetters(int count) {
  // One generator with a fixed seed serves the whole run: successive calls continue one sequence,
  // which repeats identically each run.
  static std::mt19937 generator(20260101);
  std::uniform_int_distribution<int> letter('a', 'z');
  std::string result;
  for (int i = 0; i < count; ++i)
    result.push_back(static_cast<char>(letter(generator)));
  return result;
}

}  // namespace quillon
