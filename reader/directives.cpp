#include "reader/directives.h"

#include <algorithm>
#include <ctime>

#include "translate/code_split.h"
#include "translate/text_case.h"

namespace quillon {

namespace {

// The body of a brace block `block` whose head (through its opening brace)
// is `headLength` bytes long: the head and the closing brace left out.
std::string blockBody(const std::string& block, size_t headLength) {
  return block.substr(headLength, block.size() - headLength - 1);
}

}  // namespace

// --- wrappers -----------------------------------------------------------------

void parserNamespaces(TPascalUnit& unit, std::string& text, bool isHead) {
  int counter = 0;
  bool repeat = true;
  // Each pass unwraps the first namespace; nested ones come out outer first.
  auto unwrap = [&](const std::string& whole, size_t, size_t& endPos, const TMatch* match,
                    TSegmentList& output, TMatchPart part, bool& keepOriginal) {
    if (!keepUnlessMatch(part, keepOriginal)) return;
    std::string block;
    if (!extractGroup('{', '}', whole, false, block, match->index())) {
      keepOriginal = true;  // an unclosed namespace stays as written
      return;
    }
    endPos = match->index() + block.size();
    output.add(blockBody(block, match->length()));
    repeat = ++counter <= 10;
    if (isHead) unit.Fnamespaces.push_back(match->groupValue("namespace"));
  };
  while (repeat) {
    repeat = false;
    std::string unwrapped;
    regExWalkText(R"(\bnamespace\s+(?<namespace>\w+)\s*{)", text, unwrap, true, 1, unwrapped);
    text = std::move(unwrapped);
  }
}

void unwrapExternC(std::string& text) {
  // Nearly every C header wraps its declarations in `extern "C" {` between
  // `#ifdef __cplusplus` lines; the block's content is read like any other
  // text, the directive lines stay where they are.
  auto unwrap = [](const std::string& whole, size_t, size_t& endPos, const TMatch* match,
                   TSegmentList& output, TMatchPart part, bool& keepOriginal) {
    if (!keepUnlessMatch(part, keepOriginal)) return;
    if (!match->groupSuccess("open")) return;  // one declaration: the linkage words go
    std::string block;
    if (!extractGroup('{', '}', whole, false, block, match->index())) {
      keepOriginal = true;
      return;
    }
    endPos = match->index() + block.size();
    std::string body = blockBody(block, match->length());
    unwrapExternC(body);
    output.add(std::move(body));
  };
  if (text.find("extern") == std::string::npos) return;
  std::string unwrapped;
  regExWalkText(R"(\bextern\s+"C(?:\+\+)?"(?<open>\s*\{)?)", text, unwrap, true, -1, unwrapped);
  text = std::move(unwrapped);
}

// --- macros -----------------------------------------------------------------

void collectDefines(std::vector<std::string>& list, const std::string& text) {
  list.clear();
  for (const std::string& line : splitLines(stripComments(text))) {
    if (line.find("define") == std::string::npos) continue;
    TMatch m = engineMatch(trimText(line), R"(^(\s*)\#[^\S\n\r]*define\s+(?<def>\b\w+\b(\*)?)\s*$)",
                           roMultiLine);
    if (m.success()) list.push_back(m.groupValue("def"));
  }
}

namespace {

std::string formatNow(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  const size_t n = std::strftime(buffer, sizeof buffer, format, &local);
  return std::string(buffer, n);
}

// C operators that Pascal declares as named class operators, in the order
// they are rewritten: "==" and "!=" before the single "=".
struct TOperatorRow {
  const char* pattern;
  const char* name;
};

static const TOperatorRow kOperatorRows[] = {
    {R"(\=\=)", "Equal"},
    {R"(\!\=)", "NotEqual"},
    {R"(\=)", "Assign"},
};

}  // namespace

void replaceBuiltinMacros(std::string& text) {
  replaceAll(text, "__DATE__", formatNow("%Y-%m-%d"));
  replaceAll(text, "__TIME__", formatNow("%H:%M:%S"));
  replaceAll(text, "__FILE__", "");
  replaceAll(text, "__LINE__", "0");
  // `bool operator==(...)` becomes `static bool  operator Equal(...)`: the
  // text before the keyword moves behind "static ".
  for (const TOperatorRow& row : kOperatorRows)
    TRegExReplace(text, std::string(R"((?<e>[^\r\n]+)(\boperator\s*)") + row.pattern + ")",
                  std::string("static ${e} operator ") + row.name);
}

namespace {

struct TStdTypeRow {
  const char* pattern;
  const char* replacement;
};

static const TStdTypeRow kStdTypeRows[] = {
    {R"(\bstd::string\b)", "string"},
    // vector iterators and pointers before the plain vector
    {R"((std::)?vector\<\s*(?<elType>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?)\s*\>::iterator\s*(?<val>\b\w+\b(\*)?))",
     "TPVector<${elType}>.Iterator ${val}"},
    {R"((std::)?vector\<\s*(?<elType>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?)\s*\>::point\s*(?<val>\b\w+\b(\*)?))",
     "TPVector<${elType}>.PT ${val}"},
    {R"((std::)?vector\<\s*(?<elType>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?)\s*\>\s*(?<val>\b\w+\b(\*)?))",
     "TPVector<${elType}> ${val}"},
    {R"(::iterator\b)", ".Iterator"},
    {R"(\(\*)", "( *"},
    {R"(#pragma[^\S\n\r]+once)", ""},
};

}  // namespace

void replaceStdTypes(std::string& text) {
  for (const TStdTypeRow& row : kStdTypeRows)
    TRegExReplace(text, row.pattern, row.replacement);
}

// --- includes and directives ------------------------------------------------------

namespace {

// One `#include` line; the brackets take a quote or an angle bracket each.
const char* const kIncludeLine = R"(^\s*#include\s+["<](?<inc>.*)?[">]\s*$)";

bool endsWithIgnoreCase(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         upperCase(text.substr(text.size() - suffix.size())) == upperCase(suffix);
}

// "../inc/Foo.hpp" -> "Foo": no leading points, no folders, no extension
// (the last of the known extensions that fits).
std::string includedUnitName(std::string name, const std::vector<std::string>& fileExts) {
  name.erase(0, std::min(name.find_first_not_of('.'), name.size()));
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  for (auto ext = fileExts.rbegin(); ext != fileExts.rend(); ++ext)
    if (endsWithIgnoreCase(name, *ext)) {
      name.erase(name.size() - ext->size());
      break;
    }
  return name;
}

bool containsText(const std::vector<std::string>& list, const std::string& text) {
  for (const std::string& item : list)
    if (item == text) return true;
  return false;
}

}  // namespace

void addIncludeUnits(bool isHeadFile, const TFileContext& context, const std::string& upperUnitName,
                     TUsesList& target, const TUsesList* other, std::string& text,
                     const std::vector<std::string>& includeNames,
                     const std::vector<std::string>& excludeNames,
                     const std::vector<std::string>& fileExts) {
  if (isHeadFile)
    for (const std::string& name : includeNames)
      target.AddUnit(trimText(name));
  const std::string upperBaseName = upperCase(context.orgUnitname);
  for (const TMatch& m : engineMatches(text, kIncludeLine, roMultiLine)) {
    const std::string name = includedUnitName(m.groupValue("inc"), fileExts);
    const std::string upperName = upperCase(name);
    if (upperName == upperUnitName) continue;  // a file including its own header
    if (upperName == upperBaseName || containsText(excludeNames, upperName)) continue;
    if (other && !other->canAddUnit(name)) continue;
    target.AddUnit(name);
  }
  text = engineReplace(text, kIncludeLine, "   ", roMultiLine);
}

void addcompilerDirectives(TPascalUnit& unit, std::string& text, bool) {
  auto record = [&unit](const std::string&, size_t, size_t&, const TMatch* match, TSegmentList&,
                        TMatchPart part, bool& keepOriginal) {
    keepOriginal = true;
    if (part != mpMatch) return;
    auto* directive = unit.createChild<TCompilerDirective>(match->groupValue("name"));
    const std::string owner =
        trimText(match->groupValue("hasOwner")).empty() ? "" : match->groupValue("owner");
    unit.addCompilerDirective(directive, owner);
  };
  if (text.find("{$") == std::string::npos) return;
  std::string unchanged;
  regExWalkText(R"((?<name>\{\$.*\})(?<hasOwner>(\s*[=\:]\s*(?<owner>\w+))?))", text, record, false,
                -1, unchanged);
}

}  // namespace quillon
