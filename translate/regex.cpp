/*
 * Compiles PCRE2 patterns through a locked cache keyed by pattern and options, and wraps each in a
 * TCompiledRegEx that also holds its capture count and group names. A TMatchCursor walks the
 * matches of one pattern over a shared copy of the subject and fills a TMatch with each match's
 * groups. engineMatch, engineMatches, engineIsMatch and engineReplace each build a cursor per
 * call. Every thread matches with its own context, which carries the match, heap and JIT stack
 * limits. A failed compile or match raises ERegularExpressionError.
 */
#include "translate/regex.h"

#include "translate/text_case.h"

// Must precede the include of pcre2.h so that the 8-bit code unit functions are selected.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

namespace quillon {

namespace {

std::string pcre2Message(int errorCode) {
  PCRE2_UCHAR buffer[256];
  // n counts the message's bytes without the terminator; a negative result, such as for an unknown
  // code, falls back to the bare number.
  int n = pcre2_get_error_message(errorCode, buffer, sizeof buffer);
  if (n < 0) return fmt::format("PCRE2 error {}", errorCode);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
}

// Limits that stop a pathological pattern instead of letting it run for ever.
constexpr uint32_t kMatchLimit = 10'000'000;
// The heap limit is in KiB, so this is 256 MiB; the JIT stack below may grow to 8 MiB.
constexpr uint32_t kHeapLimitKiB = 256 * 1024;
constexpr size_t kJitStackMax = 8 * 1024 * 1024;
// Past this many cached patterns the cache starts afresh; patterns still in
// use stay alive through their shared pointers.
constexpr size_t kCacheCapacity = 4096;

// The match context of the current thread, with a JIT stack large enough for
// the long lazy patterns the converter runs over whole files.
class MatchContext {
 public:
  MatchContext() {
    FContext = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(FContext, kMatchLimit);
    pcre2_set_heap_limit(FContext, kHeapLimitKiB);
    // The JIT stack starts at 32 KiB; if it cannot be created, the context keeps the engine's
    // default stack.
    FJitStack = pcre2_jit_stack_create(32 * 1024, kJitStackMax, nullptr);
    if (FJitStack) pcre2_jit_stack_assign(FContext, nullptr, FJitStack);
  }
  ~MatchContext() {
    pcre2_match_context_free(FContext);
    if (FJitStack) pcre2_jit_stack_free(FJitStack);
  }
  MatchContext(const MatchContext&) = delete;
  MatchContext& operator=(const MatchContext&) = delete;

  pcre2_match_context* get() const { return FContext; }

 private:
  pcre2_match_context* FContext;
  pcre2_jit_stack* FJitStack;
};

pcre2_match_context* matchContext() {
  // Built on a thread's first call and freed at its exit, so threads share no context and need no
  // lock.
  thread_local MatchContext context;
  return context.get();
}

size_t backToCodePointStart(const std::string& text, size_t pos) {
  // Steps back over UTF-8 continuation bytes (10xxxxxx): for a two-byte character at 4, pos 5
  // becomes 4. Pos 0 and pos at or past the end are returned unchanged.
  while (pos > 0 && pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
    --pos;
  return pos;
}

}  // namespace

// Owns the compiled code and frees it on destruction; copying is deleted, so it is shared only
// through PCompiledRegEx.
class TCompiledRegEx {
 public:
  TCompiledRegEx(pcre2_code* code, TRegExOptions options) : FCode(code), FOptions(options) {
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &FCaptureCount);
    uint32_t nameCount = 0, entrySize = 0;
    PCRE2_SPTR table = nullptr;
    pcre2_pattern_info(code, PCRE2_INFO_NAMECOUNT, &nameCount);
    pcre2_pattern_info(code, PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
    pcre2_pattern_info(code, PCRE2_INFO_NAMETABLE, &table);
    for (uint32_t i = 0; i < nameCount; ++i) {
      PCRE2_SPTR entry = table + i * entrySize;
      // Each name table entry holds the group number in two big-endian bytes, then the
      // NUL-terminated name; entrySize is fixed by the longest name.
      int number = (entry[0] << 8) | entry[1];
      FNames.emplace_back(reinterpret_cast<const char*>(entry + 2), number);
    }
  }
  ~TCompiledRegEx() { pcre2_code_free(FCode); }
  TCompiledRegEx(const TCompiledRegEx&) = delete;
  TCompiledRegEx& operator=(const TCompiledRegEx&) = delete;

  pcre2_code* code() const { return FCode; }
  TRegExOptions options() const { return FOptions; }
  size_t captureCount() const { return FCaptureCount; }
  int groupNumber(std::string_view name) const {
    // Linear search; with a duplicate name the first entry wins, and an unknown name gives -1.
    for (const auto& [groupName, number] : FNames)
      if (groupName == name) return number;
    return -1;
  }

 private:
  pcre2_code* FCode;
  TRegExOptions FOptions;
  uint32_t FCaptureCount = 0;
  std::vector<std::pair<std::string, int>> FNames;
};

namespace {

PCompiledRegEx compileFresh(const std::string& pattern, TRegExOptions options) {
  // The empty pattern is rejected before compiling.
  if (pattern.empty())
    throw ERegularExpressionError("A regular expression specified in RegEx is required");
  // \w, \d, \s and \b are ASCII classes, as C identifiers are; caseless
  // matching still folds every Unicode letter.
  uint32_t flags = PCRE2_UTF;
  if (options & roIgnoreCase) flags |= PCRE2_CASELESS;
  if (options & roMultiLine) flags |= PCRE2_MULTILINE;
  if (options & roSingleLine) flags |= PCRE2_DOTALL;

  pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
  // NEWLINE_ANY lets ^, $ and \R treat CR, LF and CR LF alike, so line ends of any platform match.
  pcre2_set_newline(context, PCRE2_NEWLINE_ANY);
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                   flags, &errorCode, &errorOffset, context);
  pcre2_compile_context_free(context);
  if (!code)
    throw ERegularExpressionError(fmt::format("Error in regular expression at offset {}: {}",
                                              errorOffset, pcre2Message(errorCode)));
  // Where JIT is not available the interpreter runs the same pattern.
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
  return std::make_shared<const TCompiledRegEx>(code, options);
}

struct RegExCache {
  std::mutex lock;
  std::unordered_map<std::string, PCompiledRegEx> entries;
  bool enabled = true;
};

RegExCache& regExCache() {
  static RegExCache cache;
  return cache;
}

}  // namespace

PCompiledRegEx compileRegEx(const std::string& pattern, TRegExOptions options) {
  RegExCache& cache = regExCache();
  std::string key = pattern;
  // The NUL separates pattern from options, so the same pattern under different options gets its
  // own entry.
  key.push_back('\0');
  key.push_back(static_cast<char>('0' + options));
  {
    std::lock_guard guard(cache.lock);
    // The lock is dropped while compiling, so two threads may compile the same pattern; emplace
    // keeps the first entry, and the later caller returns its own copy.
    if (!cache.enabled) return compileFresh(pattern, options);
    auto found = cache.entries.find(key);
    if (found != cache.entries.end()) return found->second;
  }
  PCompiledRegEx compiled = compileFresh(pattern, options);
  std::lock_guard guard(cache.lock);
  // The 4097th distinct pattern empties the whole cache before it is stored.
  if (cache.entries.size() >= kCacheCapacity) cache.entries.clear();
  cache.entries.emplace(std::move(key), compiled);
  return compiled;
}

// Returns the previous setting so a caller can restore it; turning caching off also drops every
// cached pattern.
bool setRegExCaching(bool on) {
  RegExCache& cache = regExCache();
  std::lock_guard guard(cache.lock);
  bool previous = cache.enabled;
  cache.enabled = on;
  if (!on) cache.entries.clear();
  return previous;
}

std::string literalPattern(const std::string& text) {
  static const std::string special = R"(\^$.|?*+()[]{})";
  std::string pattern;
  for (char c : text) {
    // Each special character gets a backslash: "a.b(c)" becomes "a\.b\(c\)".
    if (special.find(c) != std::string::npos) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

bool stripCaselessSuffix(std::string& pattern) {
  // "abc/i" becomes "abc" and gives true; "/i" alone becomes empty.
  if (pattern.size() < 2 || pattern.compare(pattern.size() - 2, 2, "/i") != 0) return false;
  pattern.resize(pattern.size() - 2);
  return true;
}

// ---------------------------------------------------------------------------
// TMatch

size_t TMatch::groupCount() const {
  return FRegEx ? FRegEx->captureCount() : 0;
}

const TGroup& TMatch::group(size_t number) const {
  static const TGroup failed;
  // A number past the groups of the last match gets one shared default group.
  return number < FGroups.size() ? FGroups[number] : failed;
}

std::string TMatch::groupText(size_t number) const {
  const TGroup& g = group(number);
  // Empty for a failed group or when the match has no subject.
  if (!g.success || !FSubject) return {};
  return FSubject->substr(g.index, g.length);
}

int TMatch::groupNumber(std::string_view name) const {
  return FRegEx ? FRegEx->groupNumber(name) : -1;
}

std::string TMatch::groupValue(std::string_view name) const {
  int number = groupNumber(name);
  return number < 0 ? std::string() : groupText(static_cast<size_t>(number));
}

bool TMatch::groupSuccess(std::string_view name) const {
  int number = groupNumber(name);
  return number >= 0 && group(static_cast<size_t>(number)).success;
}

const std::string& TMatch::subject() const {
  static const std::string empty;
  return FSubject ? *FSubject : empty;
}

// ---------------------------------------------------------------------------
// TMatchCursor

TMatchCursor::TMatchCursor(PCompiledRegEx regex, std::shared_ptr<const std::string> subject,
                           size_t start, size_t stop, bool subjectChecked)
    : FRegEx(std::move(regex)), FSubject(std::move(subject)) {
  // The stop is clamped to the subject, the start to the stop, and then moved back to the start of
  // its code point.
  FStop = std::min(stop, FSubject->size());
  FOffset = backToCodePointStart(*FSubject, std::min(start, FStop));
  FMatchData = pcre2_match_data_create_from_pattern(FRegEx->code(), nullptr);
  // Malformed text is left to the engine's check, which reports it.
  FChecked = subjectChecked || isValidUtf8(*FSubject);
}

TMatchCursor::~TMatchCursor() {
  pcre2_match_data_free(static_cast<pcre2_match_data*>(FMatchData));
}

bool TMatchCursor::next(TMatch& match) {
  if (FDone) return false;
  auto* data = static_cast<pcre2_match_data*>(FMatchData);
  uint32_t options = 0;
  if (FRegEx->options() & roNotEmpty) options |= PCRE2_NOTEMPTY;
  // After an empty match the next try at the same offset must not be empty: "x*" over "ab" gives
  // an empty match at 0, then the engine, refused at 0, moves on and matches empty at 1, and so on
  // until FStop.
  if (FLastWasEmpty) {
    if (FOffset >= FStop) {
      FDone = true;
      return false;
    }
    options |= PCRE2_NOTEMPTY_ATSTART;
  }
  // Only the first call may validate the subject; afterwards it is known valid, so later calls
  // skip the check.
  if (FChecked) options |= PCRE2_NO_UTF_CHECK;
  auto subject = reinterpret_cast<PCRE2_SPTR>(FSubject->data());
  int rc = pcre2_match(FRegEx->code(), subject, FStop, FOffset, options, data, matchContext());
  // An overflowing JIT stack retries in the interpreter, which is still bound by the match and
  // heap limits.
  if (rc == PCRE2_ERROR_JIT_STACKLIMIT)
    rc = pcre2_match(FRegEx->code(), subject, FStop, FOffset, options | PCRE2_NO_JIT, data,
                     matchContext());
  FChecked = true;
  if (rc == PCRE2_ERROR_NOMATCH) {
    FDone = true;
    return false;
  }
  // Any other failure, such as the match limit, ends the cursor before raising.
  if (rc < 0) {
    FDone = true;
    throw ERegularExpressionError("Error matching the regex: " + pcre2Message(rc));
  }
  PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
  // The pointers are assigned only when they differ from the ones the match already holds.
  if (match.FRegEx != FRegEx) match.FRegEx = FRegEx;
  if (match.FSubject != FSubject) match.FSubject = FSubject;
  std::vector<TGroup>& groups = match.FGroups;
  // One slot per capture plus group 0, the whole match; unset groups, and one whose end lies
  // before its start, keep the default.
  groups.assign(FRegEx->captureCount() + 1, TGroup{});
  for (size_t i = 0; i < groups.size(); ++i) {
    PCRE2_SIZE from = ovector[2 * i], to = ovector[2 * i + 1];
    if (from == PCRE2_UNSET || to < from) continue;
    groups[i] = TGroup{true, from, to - from};
  }
  // \K can put the start of a match after its end; the scan goes on from
  // the end of what the engine consumed.
  size_t end = std::max(ovector[0], ovector[1]);
  // An empty match makes the next call add NOTEMPTY_ATSTART.
  FLastWasEmpty = end == ovector[0];
  FOffset = end;
  return true;
}

// ---------------------------------------------------------------------------
// Direct engine calls

namespace {

std::shared_ptr<const std::string> share(const std::string& text) {
  // The copy keeps every TMatch's subject alive after the caller's string changes or goes away.
  return std::make_shared<const std::string>(text);
}

}  // namespace

TMatch engineMatch(const std::string& input, const std::string& pattern, TRegExOptions options) {
  TMatchCursor cursor(compileRegEx(pattern, options), share(input));
  TMatch match;
  // With no match, the default TMatch is returned.
  cursor.next(match);
  return match;
}

TMatchCollection engineMatches(const std::string& input, const std::string& pattern,
                               TRegExOptions options) {
  TMatchCursor cursor(compileRegEx(pattern, options), share(input));
  TMatchCollection matches;
  for (TMatch match; cursor.next(match);)
    matches.push_back(match);
  return matches;
}

bool engineIsMatch(const std::string& input, const std::string& pattern, TRegExOptions options) {
  return engineMatch(input, pattern, options).success();
}

std::string engineReplace(const std::string& input, const std::string& pattern,
                          const std::string& replacement, TRegExOptions options) {
  TMatchCursor cursor(compileRegEx(pattern, options), share(input));
  std::string output;
  size_t copied = 0;
  for (TMatch match; cursor.next(match);) {
    // A match that starts inside text already replaced (possible with \K) is skipped; pattern "\."
    // with replacement "::" turns "a.b" into "a::b".
    if (match.index() < copied) continue;
    output.append(input, copied, match.index() - copied);
    output += match.expand(replacement);
    copied = match.index() + match.length();
  }
  output.append(input, copied, std::string::npos);
  return output;
}

}  // namespace quillon
