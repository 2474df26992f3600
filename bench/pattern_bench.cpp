// Speed of the pattern layer (the compiled-pattern cache and the quote test),
// and the report of every benchmark with the figures at its end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_config.h"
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

void BM_PatternCached(benchmark::State& state) {
  replaceOnce(state, true);
}
void BM_PatternCompiledEachCall(benchmark::State& state) {
  replaceOnce(state, false);
}

void BM_QuoteTestLines(benchmark::State& state) {
  const std::string text = cText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string work = text;
    benchmark::DoNotOptimize(TRegExReplace(work, ";", ";"));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}

BENCHMARK(BM_PatternCached)->Apply(configure);
BENCHMARK(BM_PatternCompiledEachCall)->Apply(configure);
BENCHMARK(BM_QuoteTestLines)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Apply(configure);

// The console report, followed by the figures the code is held to.
class FiguresReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name != "min") continue;
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      FTimes[name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    figure("cache speed-up (compiled each call / cached)", "BM_PatternCompiledEachCall",
           "BM_PatternCached", "at least 5x");
    figure("quote test growth (8000 lines / 1000 lines)", "BM_QuoteTestLines/8000",
           "BM_QuoteTestLines/1000", "at most 10x");
    figure("unit printing growth (4000 classes / 500 classes)", "BM_PrintUnitClasses/4000",
           "BM_PrintUnitClasses/500", "near 8x, linear; memory caches add some");
  }

 private:
  void figure(const char* what, const std::string& slow, const std::string& fast,
              const char* target) {
    if (!FTimes.count(slow) || !FTimes.count(fast)) return;
    std::printf("%s: %.1fx (target %s)\n", what, FTimes[slow] / FTimes[fast], target);
  }

  std::map<std::string, double> FTimes;
};

}  // namespace
}  // namespace quillon

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  quillon::FiguresReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
