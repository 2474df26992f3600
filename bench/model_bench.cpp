// Speed of the unit printer on a large header: many classes whose C
// declarations refer to one another (the forward-declaration search looks
// at every earlier declaration), each with fields and methods.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_config.h"
#include "model/Orv.Pascal.Model.h"

namespace quillon {
namespace {

// Builds `classes` classes named TItem0 upward: every fourth one (i % 4 == 0) is a record and the
// rest are classes. Each has a public zone with three Integer fields and one procedure
// Update(value) with a one-line body.
void fillUnit(TPascalUnit& unit, int classes) {
  for (int i = 0; i < classes; ++i) {
    const std::string name = "TItem" + std::to_string(i);
    TClassDef* cls = unit.getClassByName(name, i % 4 == 0 ? ckRecord : ckClass);
    // Each declaration refers to the class seven further on, e.g. TItem3 to TItem10. For the last
    // seven classes that name is never created.
    cls->FDeclC = "class " + name + " { TItem" + std::to_string(i + 7) + "* next; int count; };";
    TVisibilityZone* zone = cls->createVisibilityZone(Public);
    for (const char* field : {"count", "next", "owner"}) {
      TVariable* v =
          TVariable::DoCreate(cls->FFieldList, "", field, false, "Integer", TDir::none, false, "");
      v->Zone = zone;
    }
    auto params = std::make_unique<TParamList>("params");
    TVariable::Create(params.get(), "value", false, "Integer", TDir::none, false, "");
    auto method = TRoutine::Create(cls, "Update", TRoutineType::procedure, "", "",
                                   std::move(params), nullptr, nullptr, i);
    method->FimplCode = method->createChild<TMethodImplCode>(
        "implCode:Update", std::vector<std::string>{"  count := value;"});
    cls->AddRoutine(std::move(method), zone);
  }
}

void BM_PrintUnitClasses(benchmark::State& state) {
  // The global map is cleared before filling and again after timing, so each argument starts empty
  // and leaves nothing behind.
  gClassDefMap.Clear();
  TPascalUnit unit;
  fillUnit(unit, static_cast<int>(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) {
    // The unit is built once before the loop, so only printing is timed; bytes keeps the size of
    // the last printed text.
    const std::string text = unit.ToPascal(nullptr);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  gClassDefMap.Clear();
}

BENCHMARK(BM_PrintUnitClasses)->Arg(500)->Arg(4000)->Apply(configure);

}  // namespace
}  // namespace quillon
