// Speed of the pattern layer: the compiled-pattern cache and the quote test.
#include <benchmark/benchmark.h>

#include <string>

#include "translate/utils.h"

namespace quillon {
namespace {

// A C text of `lines` lines with string literals, character literals and
// comments, CR LF line ends.
std::string cText(int lines) {
  static const char* kLines[] = {
      "int count = 0; /* counter; reset below */",
      "char* name = \"a;b;c\"; // name; with semicolons",
      "if (x == 'a') { y = x; z = \"\\\";\"; }",
      "for (i = 0; i < n; i++) total += values[i];",
      "printf(\"%d; %s\\n\", count, name);",
  };
  std::string text;
  for (int i = 0; i < lines; ++i) {
    text += kLines[i % 5];
    text += "\r\n";
  }
  return text;
}

// The routine-header pattern the C reader runs over whole files: long, with
// many named groups, so compiling it costs far more than a cached lookup.
const char* const kPattern =
    R"(^\s*(?<comment3>\/\/(.*)([\n\r]+))?\s*(?<preFun>((\w+\s+)*?)))"
    R"((?<returntype>\b\w+\b(<[\s\S]+?>)?((\*|\*\*|&))?(\s+))?)"
    R"(((?<calltype>(\w+(call|CALL)\w*))(\s+))?((?<containerclass>\b\w+\b(\*)?)::)?)"
    R"(((?<classname>\b\w+\b(\*)?)::)?(?<destructor>\~)?(?<operator>(\s*operator\s+))?)"
    R"((?<funcname>\b\w+\b(\*)?)(\s*)((?<parameters>\([^\)]*\)))(\s*))"
    R"((?<subfixFun>((\b\w+\b\s*)*)?)(\s*)(?<supperConstructor>(:[^{]+))?(\s*))"
    R"((?<abstract>((\s*)\=(\s*)0(\s*);))?(?<code>(\{[\s\S]*\}))?)";

void replaceOnce(benchmark::State& state, bool cached) {
  const std::string text = cText(200);
  bool previous = setRegExCaching(cached);
  for (auto _ : state) {
    std::string work = text;
    benchmark::DoNotOptimize(TRegExReplace(work, kPattern, "${funcname}${parameters};"));
  }
  setRegExCaching(previous);
}

void BM_PatternCached(benchmark::State& state) { replaceOnce(state, true); }
void BM_PatternCompiledEachCall(benchmark::State& state) { replaceOnce(state, false); }
BENCHMARK(BM_PatternCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PatternCompiledEachCall)->Unit(benchmark::kMicrosecond);

void BM_QuoteTestLines(benchmark::State& state) {
  const std::string text = cText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string work = text;
    benchmark::DoNotOptimize(TRegExReplace(work, ";", ";"));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_QuoteTestLines)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillon

BENCHMARK_MAIN();
