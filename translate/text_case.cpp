/*
 * Helpers for UTF-8 text: validation, case mapping, trimming, and splitting and joining lines.
 * Case changes go through mapCodePoints, which decodes one code point at a time, copies bytes that
 * do not decode as they are, and re-encodes each changed code point. ASCII-only text skips that
 * walk and just flips the 0x20 bit. Trimming treats every byte up to the space as blank, so
 * control bytes are removed but multi-byte blanks stay.
 */
#include "translate/text_case.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <utf8proc.h>

namespace quillon {

namespace {

bool isAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isTrimmed(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

// Runs of ASCII are passed eight bytes at a time, so
// this is much cheaper than the engine's own check, which it replaces.
bool isValidUtf8(const std::string& text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    uint64_t word;
    // memcpy reads eight bytes without an alignment requirement. When none of them has its high
    // bit set, all eight are ASCII and are skipped at once.
    while (i + 8 <= size && (std::memcpy(&word, bytes + i, 8), (word & 0x8080808080808080ULL) == 0))
      i += 8;
    if (i >= size) break;
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t length;
    uint32_t cp;
    // 0xC0 and 0xC1 could only start overlong two-byte forms, and leads above 0xF4 would go past
    // U+10FFFF; both are rejected here.
    if (lead >= 0xC2 && lead <= 0xDF)
      length = 2, cp = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
      length = 3, cp = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
      length = 4, cp = lead & 0x07;
    else
      return false;
    // A sequence cut off at the end of the text is invalid.
    if (i + length > size) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (bytes[i + k] & 0x3F);
    }
    // E0 80 80 decodes to 0, an overlong form, and ED A0 80 decodes to U+D800, a surrogate; both
    // are rejected.
    if (length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
    // F4 90 80 80 decodes to 0x110000, which is past the last code point.
    if (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return false;
    i += length;
  }
  return true;
}

std::string mapCodePoints(const std::string& text, const std::function<int32_t(int32_t)>& change) {
  std::string out;
  out.reserve(text.size());
  auto bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  utf8proc_ssize_t pos = 0, size = static_cast<utf8proc_ssize_t>(text.size());
  while (pos < size) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t n = utf8proc_iterate(bytes + pos, size - pos, &cp);
    // A byte that does not decode is copied alone, and decoding starts again at the next byte.
    if (n <= 0) {
      out.push_back(text[static_cast<size_t>(pos++)]);
      continue;
    }
    utf8proc_uint8_t encoded[4];
    utf8proc_ssize_t m = utf8proc_encode_char(change(cp), encoded);
    out.append(reinterpret_cast<const char*>(encoded), static_cast<size_t>(m));
    pos += n;
  }
  return out;
}

namespace {

// Identifiers are nearly always ASCII; those skip the code point walk.
std::string changeCase(const std::string& text, bool toUpper) {
  if (!isAscii(text))
    return mapCodePoints(text, [toUpper](int32_t cp) {
      return toUpper ? utf8proc_toupper(cp) : utf8proc_tolower(cp);
    });
  const char from = toUpper ? 'a' : 'A';
  std::string out = text;
  for (char& c : out)
    if (c >= from && c <= from + 25) c = static_cast<char>(c ^ 0x20);
  return out;
}

}  // namespace

std::string upperCase(const std::string& text) {
  return changeCase(text, true);
}

std::string lowerCase(const std::string& text) {
  return changeCase(text, false);
}

std::string trimText(const std::string& text) {
  size_t from = 0, to = text.size();
  while (from < to && isTrimmed(text[from]))
    ++from;
  while (to > from && isTrimmed(text[to - 1]))
    --to;
  return text.substr(from, to - from);
}

std::string trimRight(const std::string& text) {
  size_t to = text.size();
  while (to > 0 && isTrimmed(text[to - 1]))
    --to;
  return text.substr(0, to);
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
  // The search goes on after the inserted text, so a replacement that contains `what` is not
  // matched again: "aa" with "a" → "aa" gives "aaaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

std::string joinTexts(const std::vector<std::string>& items, const std::string& separator) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i)
    text += (i ? separator : "") + items[i];
  return text;
}

size_t codePointCount(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // Counts the bytes that are not continuation bytes (10xxxxxx): "é" (C3 A9) counts as 1.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

bool isLetterOrDigit(int32_t cp) {
  switch (utf8proc_category(cp)) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_ND:
      return true;
    default:
      return false;
  }
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // An empty text gives no lines, and "a\n\nb" gives "a", "" and "b".
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // CR LF is taken as one break, and a lone CR or LF as one each.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

void commentOutLines(const std::string& text, const std::string& tag, std::string& result) {
  // A text that is blank is returned as it is, without being split or given line breaks.
  if (trimText(text).empty()) {
    result = text;
    return;
  }
  // With the tag "X", the prefix is "//X /".
  const std::string prefix = tag.empty() ? "//" : "//" + tag + " /";
  result.clear();
  for (const std::string& line : splitLines(text)) {
    if (!trimText(line).empty()) result += prefix;
    result += line;
    // Every line ends with CR LF, including the last one, even when the text had no final break.
    result += "\r\n";
  }
}

}  // namespace quillon
