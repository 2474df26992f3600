// Unicode case mapping of UTF-8 text (simple, code point by code point).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quillon {

/// Rewrites every code point of a UTF-8 text with `change`; bytes that are not
/// UTF-8 are copied as they are.
std::string mapCodePoints(const std::string& text, const std::function<int32_t(int32_t)>& change);

std::string upperCase(const std::string& text);
std::string lowerCase(const std::string& text);

}  // namespace quillon
