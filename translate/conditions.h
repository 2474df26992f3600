// Conditions and conditional expressions of C statements: the operand
// scanners over the C operator precedence table, truth tests, conditional
// expressions and casts.
//
// Positions are 0-based byte offsets; an end position is exclusive.
#pragma once

#include <string>

#include "model/linked_dictionary.h"
#include "model/variable.h"

namespace quillon {

class TRoutine;

/// The types known while a routine body is converted: parameters, fields and
/// the locals declared so far, by name, in declaration order.
using TVarTypes = TLinkedDictionary<std::string, TCType>;

/// Placeholder names of conditional expressions and the Pascal text each
/// stands for, in the order they were made.
using TPlaceholders = TLinkedDictionary<std::string, std::string>;

/// Finds the end of the operand that starts at `pos`, scanning text[pos,
/// limit) in code. On return `pos` is the operand's exclusive end: the place
/// of the separator (`,` `;` `{` `}`), of the unbalanced closing bracket, or
/// of the first operator that binds no tighter than `op` (empty: no
/// operator); `limit` when the range ran out. The result is the length of
/// the operator stopped at, 1 for a separator, -1 for an unbalanced close or
/// the end of the range (also when `pos` was not below `limit`).
int findOperandEnd(const std::string& text, size_t& pos, size_t limit, const std::string& op);

/// Finds the last operand at `op`'s precedence that ends before `limit`
/// (exclusive): `startPos` is its first byte, `endPos` its exclusive end.
/// The search starts after the nearest "{", ";", "return ", "var " or plain
/// "=" before `limit` (inside an open bracket: after it). For "++" and "--"
/// the operand is that of a postfix increment: a name or parenthesised group
/// with its member accesses, indexes and calls (`p->n`, `a[i]`, `f(x).n`).
void findOperandStart(const std::string& text, size_t& endPos, size_t& startPos,
                      const std::string& op, size_t limit);

/// Makes `cond` a Boolean expression: isTrue(...) / isFalse(...) around
/// integers and pointers, parentheses around comparisons. Returns whether
/// `cond` is (now) Boolean.
bool convertCondition(std::string& cond, const TVarTypes* vars);

/// convertCondition on every operand of the && and || chains of `text`.
std::string convertAndOrCondition(const std::string& text, const TVarTypes* vars);

/// Replaces every `c ? a : b` of `line` by a placeholder added to
/// `placeholders` (ifThen, a plain condition or an anonymous function).
/// Returns whether one was replaced.
bool convertTernaries(TRoutine* aRouter, std::string& line, TPlaceholders& placeholders,
                      TVarTypes* vars);

/// Whether a Pascal value text calls a function (outside literals and
/// comments): such a value cannot stand in a declaration. Type names and
/// casts (Char, ord) do not count as calls, nor does an ifThen expression.
bool isFuncValue(const std::string& text);

/// The simple one-pass `c ? a : b` to ifthen(...) rewrite of output calls.
std::string ternaryToIfThen(const std::string& text);

/// Turns the C casts that `pattern` finds into Pascal type casts, marking
/// doubtful ones with "_____checkTypeConvert_____". Returns whether a cast
/// was marked.
bool repeatTypeConvertReplace(std::string& line, const std::string& pattern);

/// The trimmed text inside the first [...] of `countEpr`; empty when none.
std::string arrayCount(const std::string& countEpr);
/// "TArray<typeName>" for an array, else typeName.
std::string arrayTypeName(const std::string& typeName, bool isArray);

/// Whether text[0, len) ends with `word`; with needBlank, a character before
/// the word must be white space.
bool endsWithWordAt(const std::string& text, const std::string& word, size_t len, bool needBlank);
/// Whether text[0, len) ends with `word` outside literals and comments.
bool endsWithWordInCode(const std::string& text, const std::string& word, size_t len);
/// The text after the last occurrence of `word`, or `text` without one.
std::string textAfterLastWord(const std::string& text, const std::string& word);

}  // namespace quillon
