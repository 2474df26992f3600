// Case mapping, trimming and line splitting of UTF-8 text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quillon {

/// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or code
/// points past U+10FFFF).
bool isValidUtf8(const std::string& text);

/// Rewrites every code point of a UTF-8 text with `change`; bytes that are not
/// UTF-8 are copied as they are.
std::string mapCodePoints(const std::string& text, const std::function<int32_t(int32_t)>& change);

/// Simple (one code point to one code point) Unicode case mapping.
std::string upperCase(const std::string& text);
std::string lowerCase(const std::string& text);

/// Removes the characters up to the blank (tabs, line breaks...) at both ends.
std::string trimText(const std::string& text);
std::string trimRight(const std::string& text);

/// The lines of a text, split at CR LF, LF or CR; a final line break ends the
/// last line rather than starting an empty one.
std::vector<std::string> splitLines(const std::string& text);

/// Replaces every occurrence of `what` (not empty) by `with`.
void replaceAll(std::string& text, const std::string& what, const std::string& with);

/// The items with `separator` between them.
std::string joinTexts(const std::vector<std::string>& items, const std::string& separator);

/// Number of code points of a UTF-8 text.
size_t codePointCount(const std::string& text);

/// A letter (Lu, Ll, Lt, Lm, Lo) or a decimal digit (Nd); the underscore is
/// neither.
bool isLetterOrDigit(int32_t cp);

/// Puts "//" (and "tag /" when `tag` is given) in front of every non-blank line.
void commentOutLines(const std::string& text, const std::string& tag, std::string& result);

}  // namespace quillon
