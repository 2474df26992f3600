/*
 * Decides which C files form a unit and loads them. listMatchingFiles selects directory entries
 * through wildcard masks, pairFiles files each name under its base name as a header on side 0 or a
 * source on side 1, and readPairedFiles then loads the sides whose modification time changed and
 * names every unit from the prefix, key and suffix. Masks are matched by a small recursive matcher
 * over lower-cased code points, so case never matters.
 */
#include "workbench/file_pairing.h"

#include <algorithm>
#include <filesystem>

#include <utf8proc.h>

#include "translate/text_case.h"
#include "workbench/text_files.h"

namespace quillon {

namespace fs = std::filesystem;

namespace {

std::string withoutDirectory(const std::string& fileName) {
  // Both "/" and "\\" count as separators.
  const size_t slash = fileName.find_last_of("/\\");
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

// The extension of a name: from its last "." on, empty when there is none.
std::string extensionOf(const std::string& fileName) {
  // The directory is removed first so that a dot in a directory name is not taken for an
  // extension; ".bashrc" gives the whole name as its extension and an empty base name.
  const std::string name = withoutDirectory(fileName);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : name.substr(dot);
}

std::vector<std::string> splitAt(const std::string& text, const char* separators) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    const size_t end = text.find_first_of(separators, start);
    // When no separator remains, end is npos and substr runs to the end of the text; "a;;b" gives
    // "a", "" and "b", and an empty text gives one empty piece.
    pieces.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return pieces;
}

// The code points of a lower-cased text; a byte that is no UTF-8 stands for
// itself.
std::u32string lowerCodePoints(const std::string& text) {
  const std::string lower = lowerCase(text);
  auto bytes = reinterpret_cast<const utf8proc_uint8_t*>(lower.data());
  const auto size = static_cast<utf8proc_ssize_t>(lower.size());
  std::u32string out;
  for (utf8proc_ssize_t pos = 0; pos < size;) {
    utf8proc_int32_t cp = 0;
    // utf8proc_iterate returns a negative count for invalid input; that byte is then kept as its
    // own code point and the scan advances by one.
    const utf8proc_ssize_t n = utf8proc_iterate(bytes + pos, size - pos, &cp);
    out.push_back(n > 0 ? static_cast<char32_t>(cp) : static_cast<char32_t>(bytes[pos]));
    pos += n > 0 ? n : 1;
  }
  return out;
}

// Matches a bracket set at mask[m] ("[" already seen) against c; `end` gets
// the position after "]". A set without "]" is taken literally.
bool matchSet(const std::u32string& mask, size_t m, char32_t c, size_t& end) {
  size_t i = m + 1;
  const bool negated = i < mask.size() && mask[i] == U'!';
  if (negated) ++i;
  bool found = false;
  // The first member is never tested for "]", so "[]a]" matches "]" or "a".
  for (bool first = true; i < mask.size() && (first || mask[i] != U']'); first = false) {
    char32_t low = mask[i], high = low;
    // A "-" is a range only when some character other than "]" follows it, so "[a-]" holds "a" and
    // "-" as single members.
    if (i + 2 < mask.size() && mask[i + 1] == U'-' && mask[i + 2] != U']') {
      high = mask[i + 2];
      i += 3;
    } else {
      ++i;
    }
    found = found || (low <= c && c <= high);
  }
  // The mask ended before any "]": the "[" matches only a literal "[" and matching resumes right
  // after it.
  if (i >= mask.size()) {
    end = m + 1;
    return c == U'[';
  }
  end = i + 1;
  return found != negated;
}

bool matchFrom(const std::u32string& name, size_t n, const std::u32string& mask, size_t m) {
  while (m < mask.size()) {
    const char32_t token = mask[m];
    if (token == U'*') {
      // A star tries every split from n through the end of the name, the empty one first, so "*"
      // also matches an empty remainder.
      for (size_t rest = n; rest <= name.size(); ++rest)
        if (matchFrom(name, rest, mask, m + 1)) return true;
      return false;
    }
    // Every token other than a star consumes exactly one character, so running out of name fails.
    if (n >= name.size()) return false;
    if (token == U'?') {
      ++n;
      ++m;
    } else if (token == U'[') {
      size_t end = 0;
      if (!matchSet(mask, m, name[n], end)) return false;
      ++n;
      m = end;
    } else {
      if (token != name[n]) return false;
      ++n;
      ++m;
    }
  }
  // The mask is used up; the match holds only when the name is used up as well.
  return n == name.size();
}

}  // namespace

std::string baseName(const std::string& fileName) {
  const std::string name = withoutDirectory(fileName);
  // Only the last extension goes: "foo.tar.gz" gives "foo.tar".
  return name.substr(0, name.size() - extensionOf(name).size());
}

bool isHeaderFile(const std::string& fileName) {
  return lowerCase(extensionOf(fileName)).starts_with(".h");
}

std::string defaultFileMask() {
  std::string mask;
  for (const char* ext : {".h", ".hpp", ".hxx", ".hh", ".c", ".cpp", ".cc", ".cxx", ".cu"})
    mask += (mask.empty() ? "*" : ";*") + std::string(ext);
  return mask;
}

std::vector<std::string> fileExtensions(const std::string& filter) {
  std::vector<std::string> extensions;
  for (const std::string& piece : splitAt(filter, ";,")) {
    // A piece such as "*.cpp" gives ".cpp"; pieces without a dot are dropped.
    const std::string ext = extensionOf(piece);
    if (!ext.empty()) extensions.push_back(ext);
  }
  return extensions;
}

std::string pairUnitName(const std::string& prefix, const std::string& key,
                         const std::string& suffix) {
  // The inner baseName drops any directory and extension in prefix plus key, and the outer one
  // drops the extension the suffix brings, so suffix ".pas" vanishes while "_x" stays.
  return baseName(baseName(prefix + key) + suffix);
}

bool matchesFileMask(const std::string& fileName, const std::string& mask) {
  // Mask and name compare code point by code point, case folded; the
  // recursion on "*" is bounded by the name's length times the stars.
  return matchFrom(lowerCodePoints(fileName), 0, lowerCodePoints(mask), 0);
}

std::vector<std::string> listMatchingFiles(const std::string& directory, const std::string& filter,
                                           std::error_code* error) {
  const std::vector<std::string> masks = splitAt(filter, ";");
  std::vector<std::string> names;
  std::error_code ec;
  // An error from the constructor or from any increment ends the loop.
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // An entry whose type cannot be read counts as not being a regular file and is skipped.
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = it->path().filename().string();
    if (std::any_of(masks.begin(), masks.end(),
                    [&name](const std::string& mask) { return matchesFileMask(name, mask); }))
      names.push_back(name);
  }
  if (error) *error = ec;
  // A partly built list is thrown away on error.
  if (ec) return {};
  // The sort is by bytes, so "B.h" comes before "a.h".
  std::sort(names.begin(), names.end());
  return names;
}

void pairFiles(const std::vector<std::string>& fileNames, TFileContexts& contexts,
               const TOnFileReplaced& onReplaced) {
  for (const std::string& name : fileNames) {
    auto& context = contexts[baseName(name)];
    // operator[] adds an empty pointer for a new key, which is filled here.
    if (!context) context = std::make_unique<TFileContext>();
    std::string& side = context->cppFiles[isHeaderFile(name) ? 0 : 1];
    // The same name listed twice is not reported as a replacement.
    if (onReplaced && !side.empty() && side != name) onReplaced(side, name);
    side = name;
  }
}

bool readPairedFiles(TFileContexts& contexts,
                     const std::function<std::string(const std::string&)>& pathOf,
                     const std::string& prefix, const std::string& suffix, bool strict,
                     const std::function<void(const std::string&)>& note,
                     const TEditorText* editorText) {
  bool changed = false;
  for (auto& [key, context] : contexts) {
    for (int side : {0, 1}) {
      const std::string& file = context->cppFiles[side];
      if (editorText && file == editorText->fileName) {
        // The editor's text counts as a change every time, and the stored date stays as it was.
        context->cppCodes[side] = editorText->text;
        changed = true;
      } else if (!file.empty()) {
        const std::string path = pathOf(file);
        const int64_t time = fileModifiedTime(path);
        // A strict run reads every file it has not read yet, so a missing
        // one (time 0) raises.
        if (time == context->fileDates[side] && !(strict && time == 0)) {
          if (note) note("same file:" + path);
        } else {
          // A strict run raises through loadTextFile when the file cannot be read; otherwise
          // readTextFile gives an empty text.
          context->cppCodes[side] = strict ? loadTextFile(path) : readTextFile(path);
          context->fileDates[side] = time;
          changed = true;
        }
      }
    }
    // Names are set for every context on every call, changed or not.
    context->unitName = pairUnitName(prefix, key, suffix);
    context->orgUnitname = baseName(key);
  }
  return changed;
}

}  // namespace quillon
