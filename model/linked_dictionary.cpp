/*
 * Upper-cases keys so that case variants of one key meet in one entry.
 */
#include "model/linked_dictionary.h"

#include "translate/text_case.h"

namespace quillon {

std::string upperCaseKey(const std::string& key) {
  return upperCase(key);
}

}  // namespace quillon
