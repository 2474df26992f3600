/*
 * Builds two views of the operator table once, on the first call, and afterwards hands out
 * references to the cached lists.
 */
#include "model/copertator.h"

#include <algorithm>

namespace quillon {

const std::vector<TOperatorRank>& COperatorsByLength() {
  static const std::vector<TOperatorRank> byLength = [] {
    std::vector<TOperatorRank> list;
    for (size_t rank = 0; rank < COperators.size(); ++rank)
      list.push_back({COperators[rank], static_cast<int>(rank)});
    // Longest first means ">>=" is tried before ">>" and ">"; the two "&" entries tie on text, and
    // stable_sort keeps rank 12 ahead of rank 26.
    std::stable_sort(list.begin(), list.end(), [](const TOperatorRank& a, const TOperatorRank& b) {
      if (a.text.size() != b.text.size()) return a.text.size() > b.text.size();
      return a.text < b.text;
    });
    return list;
  }();
  return byLength;
}

const std::vector<std::string>& COperatorsEndingInEquals() {
  static const std::vector<std::string> endingInEquals = [] {
    std::vector<std::string> list;
    for (const char* op : COperators) {
      std::string text = op;
      // The size check leaves out plain "="; "<=", "==" and "!=" are kept.
      if (text.size() > 1 && text.back() == '=') list.push_back(text);
    }
    return list;
  }();
  return endingInEquals;
}

}  // namespace quillon
