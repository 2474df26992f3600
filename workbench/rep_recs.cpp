/*
 * Turns rule lines into rewrite records and applies them. parseRepRec classifies one line and
 * parseRepRecs collects the usable ones. genSortedRepRecs stable-sorts the caller's list in place
 * and returns prepared copies, optionally word-bounded. applyRepRecs applies every prepared rule
 * to each segment whose option is not set, and turns an engine exception into a reported
 * ERuleFailed.
 */
#include "workbench/rep_recs.h"

#include <algorithm>
#include <new>

#include <utf8proc.h>

#include "translate/regex.h"
#include "translate/text_case.h"
#include "translate/trace.h"
#include "translate/utils.h"

namespace quillon {

namespace {

const std::string kSeparator = "%%%%";

int32_t firstCodePoint(const std::string& text) {
  // cp stays -1 for empty text or an invalid first sequence.
  utf8proc_int32_t cp = -1;
  utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                   static_cast<utf8proc_ssize_t>(text.size()), &cp);
  return cp;
}

int32_t lastCodePoint(const std::string& text) {
  size_t start = text.size();
  // Steps back over continuation bytes (10xxxxxx) to the lead byte; e.g. "aé" is 61 C3 A9, start
  // goes 3→2, and the code point is read from offset 1. Text made only of continuation bytes gives
  // -1.
  while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80)
    --start;
  return start > 0 ? firstCodePoint(text.substr(start - 1)) : -1;
}

bool isAscii(int32_t cp) {
  return cp >= 0 && cp < 0x80;
}

// "\b" knows only ASCII word characters: an end of the pattern that is a
// non-ASCII letter or digit is bounded by look-arounds that know them all.
std::string addWordBounds(std::string p) {
  const int32_t first = firstCodePoint(p);
  // For example "abc" becomes "\babc", while a pattern starting with "é" gets the look-behind.
  if (isLetterOrDigit(first)) p = (isAscii(first) ? "\\b" : "(?<![\\p{L}\\p{N}_])") + p;
  // The "/i" suffix comes off first, so the end bound goes before it and the suffix is appended
  // again afterwards.
  const bool caseless = stripCaselessSuffix(p);
  const int32_t last = lastCodePoint(p);
  // A pattern that already ends in "\b" ends in the letter b, so without this check it would get a
  // second bound.
  if (isLetterOrDigit(last) && !p.ends_with("\\b"))
    p += isAscii(last) ? "\\b" : "(?![\\p{L}\\p{N}_])";
  if (caseless) p += "/i";
  return p;
}

}  // namespace

ERuleFailed::ERuleFailed(const std::string& message, TRegExReplaceRec aRule)
    : std::runtime_error(message), rule(std::move(aRule)) {}

std::string ERuleFailed::report() const {
  return "regEx: " + rule.regEx + " , pass:" + rule.replace + " , failed! message:" + what();
}

bool isValidRegEx(const std::string& pattern) {
  try {
    compileRegEx(pattern, roNone);
    return true;
  } catch (const ERegularExpressionError&) {
    return false;
  }
}

TRegExReplaceRec parseRepRec(const std::string& line) {
  TRegExReplaceRec rec;
  if (line.empty()) return rec;
  // With no separator, npos makes the whole line the pattern.
  const size_t first = line.find(kSeparator);
  const std::string pattern = line.substr(0, first);
  if (pattern.empty()) return rec;
  // The test runs on the pattern part only, so "//x%%%%y" is a comment as well.
  if (pattern.starts_with("//")) {
    rec.rrType = rrComment;
    return rec;
  }
  if (!isValidRegEx(pattern)) {
    rec.rrType = rrError;
    return rec;
  }
  rec.rrType = rrRegEx;
  rec.regEx = pattern;
  if (first != std::string::npos) {
    const size_t from = first + kSeparator.size();
    // The replacement runs up to a second separator or the line end; e.g. "a%%%%b%%%%c" gives "b".
    std::string replacement = line.substr(from, line.find(kSeparator, from) - from);
    // Anything from "//" on is a trailing comment; a literal "//" is written "\/\/", which holds
    // no "//" and survives the cut.
    replacement = replacement.substr(0, replacement.find("//"));
    replaceAll(replacement, "\\/\\/", "//");
    rec.replace = replacement;
  }
  return rec;
}

TRegExReplaceRecs parseRepRecs(const std::vector<std::string>& lines, bool keepAll) {
  TRegExReplaceRecs list;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    TRegExReplaceRec rec = parseRepRec(line);
    // keepAll also keeps comment, error and empty-pattern records (e.g. "%%%%x"); blank lines
    // never produce one.
    if (keepAll || rec.rrType == rrRegEx) list.push_back(std::move(rec));
  }
  return list;
}

TRegExReplaceRecs genSortedRepRecs(TRegExReplaceRecs& list, bool addBounds) {
  // Longer patterns come first, so "abc" is applied before "ab"; equal lengths are ordered by byte
  // comparison. The caller's list is reordered too.
  std::stable_sort(
      list.begin(), list.end(), [](const TRegExReplaceRec& a, const TRegExReplaceRec& b) {
        // Length counts code points, not bytes, so "é" has length 1.
        const size_t lengthA = codePointCount(a.regEx), lengthB = codePointCount(b.regEx);
        if (lengthA != lengthB) return lengthA > lengthB;
        return a.regEx < b.regEx;
      });
  TRegExReplaceRecs prepared;
  for (const TRegExReplaceRec& rule : list) {
    std::string p = rule.regEx;
    // A pattern of "/i" alone is empty without its suffix: nothing to apply.
    if (p.empty() || p == "/i") continue;
    if (addBounds) p = addWordBounds(p);
    // Each prepared copy is typed rrRegEx, whatever the source record's type was.
    prepared.push_back({p, rule.replace, rrRegEx});
  }
  return prepared;
}

bool applyRepRecs(const TRegExReplaceRecs& rules, TSegmentList& segments,
                  const TOnProgress& onProgress) {
  for (TSegment& segment : segments) {
    if (segment.option) continue;
    for (const TRegExReplaceRec& rule : rules) {
      try {
        TRegExReplace(segment.text, rule.regEx, rule.replace, true);
      } catch (const std::bad_alloc&) {
        // This is rethrown unchanged, so it never becomes an ERuleFailed.
        throw;  // no fault of the rule
      } catch (const std::exception& error) {
        ERuleFailed failure(error.what(), rule);
        if (onProgress)
          onProgress(failure.report(), true, -1);
        else
          writeTrace(failure.report());
        // The first failure ends the whole pass; changes already made by earlier rules and to
        // earlier segments stay in the segments.
        throw failure;
      }
    }
  }
  // The result is always true; failure is signalled only by exceptions.
  return true;
}

}  // namespace quillon
