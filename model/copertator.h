// The C operator table in precedence order, tightest first: an operator's
// rank is its index. "&" and "^" stand twice (unary and binary); there is no
// left shift.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace quillon {

inline constexpr std::array<const char*, 43> COperators = {
    "::", ".", "->", "[", "]",  "(",  ")",  "++", "--", "~",   "!",  "@",  "&",  "^", "*",
    "/",  "%", "+",  "-", ">>", "<",  "<=", ">",  ">=", "==",  "!=", "&",  "^",  "|", "&&",
    "||", "?", ":",  "=", "+=", "-=", "*=", "/=", "%=", ">>=", "&=", "|=", "^=",
};

struct TOperatorRank {
  std::string text;
  int rank;
};

/// Every operator with its rank, longest first; equal lengths in string
/// order, so a scan that tries them in turn takes the longest operator.
const std::vector<TOperatorRank>& COperatorsByLength();

/// The operators of more than one character that end in "=", in table order.
const std::vector<std::string>& COperatorsEndingInEquals();

}  // namespace quillon
