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

}  // namespace quillon
