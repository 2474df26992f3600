// Speed of the statement translation: routine bodies of every kind of
// statement through the body conversion and the line converter. Reported as
// statements per second (items_per_second).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_config.h"
#include "model/Orv.Pascal.Model.h"
#include "reader/body_conversion.h"
#include "translate/code_split.h"

namespace quillon {
namespace {

// A C body with statements of every kind the converter rewrites.
const char* const kBody = R"(
  int n = 5, i;
  Foo f;
  unsigned char *buf = NULL;
  char name[16] = {'\0'};
  double ratio = (double)count / 2.0;
  /* walk the list */
  for (i = 0; i < n; i++) {
    total += values[i] * scale;
    if (values[i] == 0) continue;
  }
  while (*s) s++;
  if (p == NULL) return -1;
  else if (p->next != NULL && !done) p = p->next;
  x = a > b ? a : b;
  flags |= 0x10UL;
  c = buf[i] - '0';
  printf("%d items, it's %s\n", n, name);
  s = "tab\tand \"quotes\"";
  memcpy(&dst, src, sizeof(dst));
  switch (kind) {
    case 1: n = 2; break;
    default: n = 0;
  }
  delete obj;
  ++depth;
  return total;
)";

// Turns kBody into the statement list each routine gets: every LF is given a CR before it, so the
// body has CR LF line ends like the other benchmark texts. The body is then split and tagged, and
// each segment's text becomes one statement line.
std::vector<std::string> bodyStatements() {
  std::string body;
  for (const char* c = kBody; *c; ++c) {
    if (*c == '\n') body += '\r';
    body += *c;
  }
  std::vector<std::string> statements;
  for (const TSegment& item : tagBodyLines(spliteCCode(false, body)))
    statements.push_back(item.text);
  return statements;
}

// The statements are split once, outside the timed loop. Each iteration builds state.range(0)
// fresh routines (100 here), each with one Int32* parameter "values", and converts them, so
// building a routine is timed along with its conversion.
void BM_ConvertStatements(benchmark::State& state) {
  const std::vector<std::string> statements = bodyStatements();
  const int routines = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int r = 0; r < routines; ++r) {
      auto params = std::make_unique<TParamList>("params");
      TVariable::Create(params.get(), "values", false, "Int32*", TDir::none, false, "");
      auto routine = TRoutine::Create(nullptr, "run", TRoutineType::function, "Int32", "",
                                      std::move(params), nullptr, nullptr, 0);
      // The assignment gives each routine its own copy of the statements, so every conversion
      // starts from the same lines.
      routine->FcodeLines = statements;
      convertRoutine(*routine);
      benchmark::DoNotOptimize(routine->FcodeLines.data());
    }
  }
  // Reported items are statements. With 100 routines and N statements, each iteration counts
  // 100·N.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * routines *
                          static_cast<int64_t>(statements.size()));
}

BENCHMARK(BM_ConvertStatements)->Arg(100)->Apply(configure);

}  // namespace
}  // namespace quillon
