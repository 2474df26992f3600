// Speed of the whole conversion on a generated C header: the cost must grow
// linearly with the number of declarations (no finder may rescan the text
// from its start for each construct it reads). The header holds every kind
// of declaration the reader knows, and function definitions whose bodies
// hold every kind of statement.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_config.h"
#include "reader/Orv.Pascal.CReader.h"

namespace quillon {
namespace {

// A function definition whose body holds a statement of every kind.
std::string definition(const std::string& n) {
  return "/* updates item " + n + " */\r\nint update_" + n + "(struct item_" + n +
         " *it, const char *name, int count) {\r\n"
         "  int total = 0;\r\n"
         "  char *copy = new char[count + 1];\r\n"
         "  if (it->size > count) {\r\n"
         "    total = it->size - count;\r\n"
         "  } else {\r\n"
         "    total += count * 2;\r\n"
         "  }\r\n"
         "  for (int i = 0; i < count; i++) {\r\n"
         "    total += i;\r\n"
         "  }\r\n"
         "  while (total > 100) total /= 2;\r\n"
         "  switch (it->kind) {\r\n"
         "    case 1: total++; break;\r\n"
         "    case 2: total--; break;\r\n"
         "    default: break;\r\n"
         "  }\r\n"
         "  printf(\"%s: %d\\n\", name, total);\r\n"
         "  process(it, copy);\r\n"
         "  delete[] copy;\r\n"
         "  return total;\r\n"
         "}\r\n";
}

// One declaration of each kind the reader knows, numbered by `i`.
std::string declaration(int i) {
  const std::string n = std::to_string(i);
  switch (i % 15) {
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
    case 7:
      return "#ifdef FEATURE_" + n + "\r\nunsigned long mask_" + n + " = 0x" + n +
             ";\r\n#endif\r\n";
    case 8:
      return "typedef unsigned int word_" + n + ";\r\ntypedef int (*handler_" + n +
             ")(int code, void *data);\r\n";
    case 9:
      return "enum mode_" + n + " { MODE_A_" + n + ", MODE_B_" + n + " = 4, MODE_C_" + n +
             " };\r\n";
    case 10:
      return "typedef struct item_" + n +
             " {\r\n  int size;\r\n  int kind;\r\n  char *name;\r\n} "
             "item_" +
             n + "_t;\r\n";
    case 11:
      return "int update_" + n + "(struct item_" + n + " *it, const char *name, int count);\r\n";
    case 12:
      return definition(std::to_string(i - 1));
    case 13:
      return "void (*on_change_" + n + ")(int old_value, int new_value);\r\n";
    default:
      return "class Widget_" + n + " : public Base {\r\npublic:\r\n  Widget_" + n +
             "(int w);\r\n  virtual ~Widget_" + n +
             "();\r\n  int width() const { return w_; }\r\n"
             "  void resize(int w, int h);\r\nprivate:\r\n  int w_, h_;\r\n};\r\nvoid Widget_" +
             n + "::resize(int w, int h) {\r\n  w_ = w;\r\n  h_ = h;\r\n}\r\n";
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
