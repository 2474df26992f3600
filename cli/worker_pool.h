// Independent pieces of work in child processes: the conversion keeps
// process-wide state (its switches and class registry), so parallel runs
// need processes of their own, never threads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quillon {

/// What one piece of work gave back.
struct TWorkResult {
  int status = 0;     // 0 done; otherwise the piece failed
  std::string data;   // the result, or the failure's message
  bool died = false;  // its worker died: data tells how
};

/// Does piece i of `work` for every i in [0, costs.size()) in up to
/// `workers` child processes, the costliest pieces first, each worker taking
/// the next piece when it is free. `work` fills `data` and returns a status;
/// a piece whose worker died is marked so, with status 2 and a message
/// naming the signal.
/// `onTick` runs in this process for every tickWorker() call of a worker.
/// Results come back in piece order, whatever order the workers finished in.
std::vector<TWorkResult> runInWorkers(const std::vector<uint64_t>& costs, int workers,
                                      const std::function<int(size_t, std::string&)>& work,
                                      const std::function<void()>& onTick);

/// Inside a worker: tells the parent that one more step is done (for its
/// progress line). Outside a worker: does nothing and returns false.
bool tickWorker();

}  // namespace quillon
