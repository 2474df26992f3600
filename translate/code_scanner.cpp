#include "translate/code_scanner.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace quillon {

bool noBackslashEscapes = false;

namespace {

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

void collect(std::string* collector, char c) {
  if (collector) collector->push_back(c);
}

}  // namespace

bool scanCodeChar(char c, char next, TScanState& state, std::string* collector, size_t& pos) {
  switch (state) {
    case ssCode:
      if (c == '\'') state = ssSingleQuoted;
      else if (c == '"') state = ssDoubleQuoted;
      else if (c == '/' && next == '/') state = ssLineComment;
      else if (c == '/' && next == '*') state = ssBlockComment;
      return false;
    case ssSingleQuoted:
    case ssDoubleQuoted:
      if (!noBackslashEscapes && c == '\\' && (next == '"' || next == '\'' || next == '\\')) {
        collect(collector, c);
        collect(collector, next);
        pos += 2;
        return true;
      }
      if (c == (state == ssSingleQuoted ? '\'' : '"')) state = ssCode;
      return false;
    case ssLineComment:
      if (!isLineBreak(c)) return false;
      state = ssCode;
      collect(collector, c);
      ++pos;
      if (isLineBreak(next)) {
        collect(collector, next);
        ++pos;
      }
      return true;
    case ssBlockComment:
      if (c != '*' || next != '/') return false;
      collect(collector, c);
      collect(collector, next);
      state = ssCode;
      pos += 2;
      return true;
  }
  return false;
}

namespace {

char charAt(const std::string& text, size_t pos) { return pos < text.size() ? text[pos] : '\0'; }

// The scan of a quote test stops before this byte: the end of the range or
// of the text, whichever comes first.
size_t scanLimit(size_t size, size_t index, size_t length) {
  return index >= size ? size : std::min(size, index + std::min(length, size));
}

}  // namespace

bool isInQuoteOrComment(const std::string& text, size_t index, size_t length) {
  if (text.empty()) return false;
  const size_t last = scanLimit(text.size(), index, length);
  TScanState state = ssCode;
  size_t pos = 0;
  while (pos < last) {
    bool consumed = scanCodeChar(text[pos], charAt(text, pos + 1), state, nullptr, pos);
    if (pos == index && state != ssCode) return true;
    if (!consumed) ++pos;
  }
  return state != ssCode;
}

namespace {

// A set of bytes at which a run of scanning stops.
class StopSet {
 public:
  constexpr explicit StopSet(std::string_view stops) {
    for (char c : stops) FStop[static_cast<unsigned char>(c)] = true;
  }
  // The first position at or after `pos` whose byte is in the set.
  size_t skip(const std::string& text, size_t pos) const {
    while (pos < text.size() && !FStop[static_cast<unsigned char>(text[pos])]) ++pos;
    return pos;
  }

 private:
  bool FStop[256] = {};
};

constexpr StopSet kCodeStops("'\"/");
constexpr StopSet kSingleQuotedStops("'\\");
constexpr StopSet kDoubleQuotedStops("\"\\");
constexpr StopSet kSingleQuotedPlainStops("'");
constexpr StopSet kDoubleQuotedPlainStops("\"");
constexpr StopSet kLineCommentStops("\r\n");
constexpr StopSet kBlockCommentStops("*");

}  // namespace

// The same steps as scanCodeChar, written out so that a run of characters
// that cannot change the state is passed in one go: code leaves its flags at
// zero, a literal or comment body is filled with its state.
TQuoteMap::TQuoteMap(const std::string& text) : FFlags(text.size() + 1, 0) {
  const size_t size = text.size();
  const bool escapes = !noBackslashEscapes;
  TScanState state = ssCode;
  size_t pos = 0;
  // One-character steps from `pos` to `end` that leave the state as it is.
  auto stayUntil = [&](size_t end) {
    if (end <= pos) return;
    const uint8_t landed = FFlags[pos] & kLandedQuoted;
    const uint8_t flags = static_cast<uint8_t>(state | (state != ssCode ? kStayedQuoted : 0));
    std::memset(&FFlags[pos], flags, end - pos);
    FFlags[pos] |= landed;
    pos = end;
  };
  auto stay = [&] { stayUntil(pos + 1); };
  while (pos < size) {
    switch (state) {
      case ssCode:
        pos = kCodeStops.skip(text, pos);
        break;
      case ssSingleQuoted:
        stayUntil((escapes ? kSingleQuotedStops : kSingleQuotedPlainStops).skip(text, pos));
        break;
      case ssDoubleQuoted:
        stayUntil((escapes ? kDoubleQuotedStops : kDoubleQuotedPlainStops).skip(text, pos));
        break;
      case ssLineComment:
        stayUntil(kLineCommentStops.skip(text, pos));
        break;
      case ssBlockComment:
        stayUntil(kBlockCommentStops.skip(text, pos));
        break;
    }
    if (pos >= size) break;
    const char c = text[pos];
    const char next = charAt(text, pos + 1);
    switch (state) {
      case ssCode:
        if (c == '\'') state = ssSingleQuoted;
        else if (c == '"') state = ssDoubleQuoted;
        else if (next == '/') state = ssLineComment;
        else if (next == '*') state = ssBlockComment;
        stay();
        break;
      case ssSingleQuoted:
      case ssDoubleQuoted:
        if (c == '\\') {  // only met when escapes count
          if (next == '"' || next == '\'' || next == '\\') {
            FFlags[pos] |= static_cast<uint8_t>(state);
            FFlags[pos + 1] |= static_cast<uint8_t>(state);
            pos += 2;
            FFlags[pos] |= kLandedQuoted;
          } else {
            stay();
          }
          break;
        }
        state = ssCode;  // the closing quote
        stay();
        break;
      case ssLineComment:
        state = ssCode;  // the line break (a pair counts as one) is code
        pos += (next == '\r' || next == '\n') ? 2 : 1;
        break;
      case ssBlockComment:
        if (next == '/') {
          state = ssCode;
          pos += 2;
        } else {
          stay();
        }
        break;
    }
  }
}

bool TQuoteMap::isQuoted(size_t index, size_t length) const {
  const size_t size = FFlags.size() - 1;
  if (size == 0) return false;
  const size_t last = scanLimit(size, index, length);
  if (last == 0) return false;
  // Steps that end exactly at `index` all start before `last` when index <= size.
  if (index <= size && (FFlags[index] & kLandedQuoted)) return true;
  if (index < last && (FFlags[index] & kStayedQuoted)) return true;
  return (FFlags[last - 1] & kStateMask) != ssCode;
}

}  // namespace quillon
