#include "translate/conditions.h"

#include "model/variable.h"
#include "translate/text_case.h"
#include "translate/utils.h"

namespace quillon {

bool isFuncValue(const std::string& text) {
  if (trimText(text).starts_with("ifThen")) return false;
  for (const TMatch& call : regExMatches(text, R"(\b(?<funcname>\w+)(\s*>?)\s*\()")) {
    if (isInQuoteOrComment(text, call)) continue;
    const std::string name = call.groupValue("funcname");
    if (!BaseTypeNames.contains(name) && !CastFunctionNames.contains(name)) return true;
  }
  return false;
}

// The operand scanners, truth tests and conditional expressions below are
// pass-throughs until they are built: they change nothing.

int findOperandEnd(const std::string&, size_t& pos, size_t limit, const std::string&) {
  pos = limit;
  return -1;
}

void findOperandStart(const std::string&, size_t& endPos, size_t& startPos, const std::string&,
                      size_t limit) {
  startPos = 0;
  endPos = limit;
}

bool convertCondition(std::string&, const TVarTypes*) {
  return false;
}

std::string convertAndOrCondition(const std::string& text, const TVarTypes*) {
  return text;
}

bool convertTernaries(TRoutine*, std::string&, TPlaceholders&, TVarTypes*) {
  return false;
}

std::string ternaryToIfThen(const std::string& text) {
  return text;
}

bool repeatTypeConvertReplace(std::string&, const std::string&) {
  return false;
}

std::string arrayCount(const std::string&) {
  return "";
}

std::string arrayTypeName(const std::string& typeName, bool isArray) {
  return isArray ? "TArray<" + typeName + ">" : typeName;
}

bool endsWithWordAt(const std::string&, const std::string&, size_t, bool) {
  return false;
}

bool endsWithWordInCode(const std::string&, const std::string&, size_t) {
  return false;
}

std::string textAfterLastWord(const std::string& text, const std::string&) {
  return text;
}

}  // namespace quillon
