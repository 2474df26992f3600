#include "translate/text_case.h"

#include <utf8proc.h>

namespace quillon {

std::string mapCodePoints(const std::string& text, const std::function<int32_t(int32_t)>& change) {
  std::string out;
  out.reserve(text.size());
  auto bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  utf8proc_ssize_t pos = 0, size = static_cast<utf8proc_ssize_t>(text.size());
  while (pos < size) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t n = utf8proc_iterate(bytes + pos, size - pos, &cp);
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

std::string upperCase(const std::string& text) {
  return mapCodePoints(text, [](int32_t cp) { return utf8proc_toupper(cp); });
}

std::string lowerCase(const std::string& text) {
  return mapCodePoints(text, [](int32_t cp) { return utf8proc_tolower(cp); });
}

}  // namespace quillon
