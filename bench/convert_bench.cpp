// Speed of the whole conversion on a generated C header: the cost must grow
// linearly with the number of declarations (no finder may rescan the text
// from its start for each construct it reads).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_config.h"
#include "reader/Orv.Pascal.CReader.h"

namespace quillon {
namespace {

// One declaration of each kind the reader knows, numbered by `i`.
std::string declaration(int i) {
  const std::string n = std::to_string(i);
  switch (i % 8) {
    case 0:
      return "#define LIMIT_" + n + " (" + n + " * 2)\r\n";
    case 1:
      return "#include \"part" + n + ".h\"\r\n";
    case 2:
      return "{$IFDEF FEATURE_" + n + "} = counter_" + std::to_string(i + 1) + "\r\n";
    case 3:
      return "/* a counter */\r\nstatic int counter_" + n + ";\r\n";
    case 4:
      return "const double RATE_" + n + " = 1.5;\r\n";
    case 5:
      return "int table_" + n + "[16];\r\nchar name_" + n + "[8] = \"n" + n + "\";\r\n";
    case 6:
      return "int grid_" + n + "[4][4];\r\nint a_" + n + ", b_" + n + ", c_" + n + ";\r\n";
    default:
      return "#ifdef FEATURE_" + n + "\r\nunsigned long mask_" + n + " = 0x" + n +
             ";\r\n#endif\r\n";
  }
}

std::string generatedHeader(int declarations) {
  std::string text = "#pragma once\r\nextern \"C\" {\r\nnamespace gen {\r\n";
  for (int i = 0; i < declarations; ++i)
    text += declaration(i);
  return text + "}\r\n}\r\n";
}

void BM_ConvertText(benchmark::State& state) {
  const std::string header = generatedHeader(static_cast<int>(state.range(0)));
  const TOnProgress quiet = [](const std::string&, bool, double) {};
  for (auto _ : state) {
    TFileContexts files;
    auto context = std::make_unique<TFileContext>();
    context->cppCodes[0] = header;
    context->unitName = context->orgUnitname = "gen";
    files.insert({"gen", std::move(context)});
    genPascalUnits(files, {}, {}, {}, {}, {}, quiet, {".h", ".c"});
    benchmark::DoNotOptimize(files.begin()->second->finalPas.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * header.size()));
}

BENCHMARK(BM_ConvertText)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Apply(configure);

}  // namespace
}  // namespace quillon
