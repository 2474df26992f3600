// Expansion of replacement templates for one match.
#include <utf8proc.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "translate/regex.h"
#include "translate/text_case.h"

namespace quillon {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The kinds of \U, \L, \F and \I.
enum class CaseChange { upper, lower, first, initials };

bool isWordCodePoint(utf8proc_int32_t cp) {
  return isLetterOrDigit(cp) || cp == '_';
}

std::string changeCase(const std::string& text, CaseChange kind) {
  switch (kind) {
    case CaseChange::upper:
      return upperCase(text);
    case CaseChange::lower:
      return lowerCase(text);
    // Upper-cases only the first code point and leaves the rest as they are.
    case CaseChange::first: {
      bool first = true;
      return mapCodePoints(text, [&first](int32_t cp) {
        bool isFirst = std::exchange(first, false);
        return isFirst ? utf8proc_toupper(cp) : cp;
      });
    }
    case CaseChange::initials: {
      bool wordStart = true;
      return mapCodePoints(text, [&wordStart](int32_t cp) {
        bool isWord = isWordCodePoint(cp);
        // A word starts after any code point that is not a letter, digit or underscore: "foo
        // bar_baz" gives "Foo Bar_baz".
        bool atStart = std::exchange(wordStart, !isWord);
        return isWord && atStart ? utf8proc_toupper(cp) : cp;
      });
    }
  }
  return text;
}

bool caseChangeOf(char c, CaseChange& kind) {
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'U':
      kind = CaseChange::upper;
      return true;
    case 'L':
      kind = CaseChange::lower;
      return true;
    case 'F':
      kind = CaseChange::first;
      return true;
    case 'I':
      kind = CaseChange::initials;
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string TMatch::expand(std::string_view tmpl) const {
  const size_t n = tmpl.size();
  std::string out;
  out.reserve(n + 16);

  // A group number is one digit, or two when that number names a group.
  auto readNumber = [&](size_t at, size_t& number) -> size_t {
    // For "\12", group 12 is taken when the pattern has at least 12 groups; with 5 groups it is
    // group 1 followed by a literal "2".
    number = static_cast<size_t>(tmpl[at] - '0');
    if (at + 1 < n && isDigit(tmpl[at + 1])) {
      size_t two = number * 10 + static_cast<size_t>(tmpl[at + 1] - '0');
      if (two <= groupCount()) {
        number = two;
        return 2;
      }
    }
    return 1;
  };
  // The text of a group given by number or name; false for an unknown name.
  auto namedText = [&](std::string_view name, std::string& text) -> bool {
    if (name.empty()) return false;
    bool allDigits = true;
    for (char c : name)
      allDigits = allDigits && isDigit(c);
    if (allDigits) {
      size_t number = 0;  // saturates: a huge number names no group
      for (char c : name)
        number = std::min<size_t>(number * 10 + (c - '0'), 1'000'000);
      text = groupText(number);
      return true;
    }
    int number = groupNumber(name);
    if (number < 0) return false;
    text = groupText(static_cast<size_t>(number));
    return true;
  };
  // Expands a reference "<open>name<close>" starting at `at`; returns the
  // characters taken, or 0 when the text there is no known reference.
  auto bracedReference = [&](size_t at, char close) -> size_t {
    // The reference ends at the first closing character after the opening one.
    size_t end = tmpl.find(close, at + 1);
    if (end == std::string_view::npos) return 0;
    std::string text;
    // An unknown name returns 0, so the caller copies the '$' or '\' as a literal and goes on from
    // the next character.
    if (!namedText(tmpl.substr(at + 1, end - at - 1), text)) return 0;
    out += text;
    return end - at + 1;
  };

  size_t i = 0;
  while (i < n) {
    char c = tmpl[i];
    char next = i + 1 < n ? tmpl[i + 1] : '\0';
    size_t number = 0;
    CaseChange kind;
    if (c == '\\') {
      if (isDigit(next)) {
        size_t taken = readNumber(i + 1, number);
        // A group that took part in nothing, or a number beyond the pattern, adds nothing.
        out += groupText(number);
        i += 1 + taken;
        continue;
      }
      if (next == '\\' || next == '$') {
        out += next;
        i += 2;
        continue;
      }
      // When "\g<" is not followed by a known reference, the code falls through, 'g' is not a case
      // letter, and the backslash is copied literally.
      if (next == 'g' && i + 2 < n && tmpl[i + 2] == '<') {
        if (size_t taken = bracedReference(i + 2, '>')) {
          i += 2 + taken;
          continue;
        }
      }
      // A case escape needs a group number; "\Ux" copies the backslash and then the 'U'.
      if (caseChangeOf(next, kind) && i + 2 < n && isDigit(tmpl[i + 2])) {
        size_t taken = readNumber(i + 2, number);
        out += changeCase(groupText(number), kind);
        i += 2 + taken;
        continue;
      }
    } else if (c == '$') {
      const std::string& whole = subject();
      size_t taken = 0;
      switch (next) {
        case '&':
          out += value();
          taken = 2;
          break;
        case '_':
          out += whole;
          taken = 2;
          break;
        case '`':
          // A failed match has index 0, so nothing is added.
          out.append(whole, 0, index());
          taken = 2;
          break;
        case '\'':
          if (success()) out.append(whole, index() + length(), std::string::npos);
          taken = 2;
          break;
        case '+':
          // $+ is the highest-numbered group, not the last one that took part. With no groups it
          // is group 0, the whole match.
          out += groupText(groupCount());
          taken = 2;
          break;
        case '$':
          out += '$';
          taken = 2;
          break;
        case '{':
          // bracedReference starts at the '{', and the 1 counts the '$' before it.
          if (size_t braced = bracedReference(i + 1, '}')) taken = 1 + braced;
          break;
        default:
          if (isDigit(next)) {
            taken = 1 + readNumber(i + 1, number);
            out += groupText(number);
          }
      }
      if (taken) {
        i += taken;
        continue;
      }
    }
    // Any other character, including an unmatched escape, is copied unchanged.
    out += c;
    ++i;
  }
  return out;
}

}  // namespace quillon
