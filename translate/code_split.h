// Cutting C text into statements, and the text helpers that go with it: all
// of them leave string literals, character literals and comments alone.
// Positions are 0-based byte offsets; an end position is exclusive.
#pragma once

#include <string>
#include <vector>

#include "model/linked_dictionary.h"
#include "translate/text_case.h"
#include "translate/utils.h"

namespace quillon {

// --- comments --------------------------------------------------------------

/// Cuts the comments out of the scanned segments of a list as segments of
/// their own: line comments tagged etSingleComment, block comments
/// etMultiComment ("{* ... *}" in Pascal text, when `cBlockComments` is
/// false). Comment marks inside literals start nothing.
TSegmentList splitComments(const TSegmentList& segments, bool cBlockComments);

/// Moves every comment that stands inside a statement, on a line of its own,
/// in front of that statement; comments that open a statement stay.
void FixComments(const std::string& text, std::string& output);

/// Takes the comments off the front of `text` into `comments`
/// (etMultiComment); `found` tells whether there were any.
void peelLeadingComments(std::string& text, bool& found, TSegmentList& comments);

/// Removes line comments (not the line break that ends them) and block
/// comments; an unclosed block comment takes the rest of the text.
std::string stripComments(const std::string& text);

// --- statements ------------------------------------------------------------

/// Cuts a routine body into statements: switch and for reshaped first, then
/// cut after "{", ";" and "}", and label lines set apart.
TSegmentList spliteCCode(bool flag, const std::string& text);

/// Cuts every scanned segment after each `delimiter` in code.
TSegmentList splitSegmentsAt(const TSegmentList& segments, const std::string& delimiter,
                             bool keepDelimiter);

/// Tags blank statements, joins brace initialisers spread over several
/// statements, and peels leading comments off the rest.
TSegmentList tagBodyLines(const TSegmentList& statements);

// --- scanner-driven helpers --------------------------------------------------

/// The first match of `pattern` (a helper pattern, "/i" allowed) that passes
/// the quote test: matches in literals and comments are passed over. A
/// failed match when there is none.
TMatch matchInCode(const std::string& text, const std::string& pattern);

/// Replaces `find` wherever it starts in code (every occurrence when `all`);
/// the marks that open a comment are not code.
bool replaceInCode(std::string& text, const std::string& find, const std::string& replacement,
                   bool all = true);

/// Copies `text`; from `fromPos` on drops every `skipText` in code and puts
/// `insertText` after the close bracket that ends the first bracket group.
void appendAfterGroup(char open, char close, const std::string& text, std::string& result,
                      size_t fromPos, const std::string& insertText, const std::string& skipText);

/// The bracket group from `startPos`: through the close that ends the first
/// group (or, with `untilEnd`, everything up to an unmatched close or the end).
bool extractGroup(char open, char close, const std::string& text, bool untilEnd,
                  std::string& result, size_t startPos = 0);

/// Whether `text` is one bracket group: "(a)+(b)" is not, "((a)+(b))" is.
bool isWholeGroup(char open, char close, const std::string& text);

/// Whether every bracket pair balances in text[fromPos, toPos) (counted in
/// code, never going below zero). False for an empty range.
bool isBalanced(const std::string& opens, const std::string& closes, const std::string& text,
                size_t toPos, size_t fromPos = 0);
bool isBalanced(char open, char close, const std::string& text, size_t toPos, size_t fromPos = 0);

/// How many times the nesting depth returns to zero after an open bracket.
int countGroups(char open, char close, const std::string& text);

/// White space as a pattern's "\s" sees it: blank, tab and the line breaks.
bool isBlankByte(char c);
/// A byte of a C name: a letter, digit, "_", or part of a non-ASCII character.
bool isNameByte(char c);
/// Whether `word` stands at `pos` of `text`, not inside a longer name.
bool wordAt(const std::string& text, const std::string& word, size_t pos);

/// Whether `sub` occurs in `text` at `index` (no quote test).
bool textAt(const std::string& text, const std::string& sub, size_t index);

/// Every line split at "," and ";", trimmed, empty pieces dropped.
std::vector<std::string> splitWordLists(const std::vector<std::string>& lines, bool upperCase);

/// "a, b" with prefix P gives "Pa;P b;" (items are not trimmed).
void prefixEachItem(const std::string& text, const std::string& prefix, std::string& result);

// --- routine-header words --------------------------------------------------

/// One row of a word table: the key and the pattern whose group "exp" is the word.
struct TFunWordRow {
  const char* key;
  const char* pattern;
};

using TFunWords = TIgnoreCaseLinedMap<std::string>;

/// Takes the words of `table` out of `text`, first match of each row.
TFunWords innerGetFunWords(const std::string& text, const std::vector<TFunWordRow>& table);
TFunWords getFunPrefixWords(const std::string& text);
TFunWords getFunSuffixWords(const std::string& text);

// --- names ------------------------------------------------------------------

std::string autoFreeName(const std::string& name);
std::string autoFreeName(const std::string& name, int number);

}  // namespace quillon
