/*
 * Runs independent pieces of work in forked child processes and collects their results in the
 * parent. The parent sends each worker a piece index over a task pipe, and the worker answers on a
 * result pipe with framed messages, possibly preceded by one-byte ticks. The parent polls every
 * open result pipe, appends the bytes to that worker's buffer, decodes each whole message into the
 * result slot of its index, and hands a free worker the next piece from a list sorted by
 * descending cost. When a worker's result pipe ends, the parent reaps the worker, records an
 * unanswered piece as died, and starts a replacement while pieces remain. gTickFd is set only
 * inside a worker, so tickWorker does nothing in the parent.
 */
#include "cli/worker_pool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <numeric>
#include <stdexcept>

namespace quillon {

namespace {

// A worker's messages to the parent: 'T' (a tick), or 'R' followed by the
// piece's index (8 bytes), its status (4 bytes), the data's length (8 bytes)
// and the data.
constexpr char kTick = 'T';
constexpr char kResult = 'R';

// Stays -1 in the parent; workerLoop sets it in the child, which is how tickWorker tells the two
// apart.
int gTickFd = -1;  // inside a worker: where ticks and results go

// Loops over short writes and retries on EINTR; a write that returns 0 or fails gives false, for
// example with EPIPE once the reading end is closed.
bool writeAll(int fd, const void* data, size_t size) {
  auto bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Reads exactly `size` bytes; false at the end of the pipe.
bool readAll(int fd, void* data, size_t size) {
  auto bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    // A pipe that ends part-way through a value also gives false, and the partial bytes are
    // dropped.
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Runs in the child until the parent closes the task pipe. The status starts at 2, so an exception
// from work becomes a failed piece whose data is the exception's text. The raw index and lengths
// are sent in host byte order, and both ends are the same forked program. If any write fails, the
// parent is gone and the loop stops. _exit skips stdio flushing and static destructors of the
// forked copy, so stderr is flushed by hand first.
[[noreturn]] void workerLoop(int taskFd, int resultFd,
                             const std::function<int(size_t, std::string&)>& work) {
  gTickFd = resultFd;
  uint64_t index = 0;
  while (readAll(taskFd, &index, sizeof index)) {
    std::string data;
    int32_t status = 2;
    try {
      status = work(static_cast<size_t>(index), data);
    } catch (const std::exception& e) {
      data = e.what();
    }
    const uint64_t length = data.size();
    const bool sent = writeAll(resultFd, &kResult, 1) && writeAll(resultFd, &index, sizeof index) &&
                      writeAll(resultFd, &status, sizeof status) &&
                      writeAll(resultFd, &length, sizeof length) &&
                      writeAll(resultFd, data.data(), data.size());
    if (!sent) break;
  }
  std::fflush(stderr);
  ::_exit(0);
}

// A -1 descriptor means closed. buffer holds bytes read but not yet forming a whole message. busy
// runs from assignment until that piece's result is decoded, and piece is the index last assigned.
struct TWorker {
  pid_t pid = -1;
  int taskFd = -1;    // the parent writes piece indexes here
  int resultFd = -1;  // and reads ticks and results here
  std::string buffer;
  bool busy = false;
  size_t piece = 0;
};

// Raises for a worker that could not be started, after closing the pipes
// made for it.
[[noreturn]] void cannotStart(std::initializer_list<int> fds) {
  // errno is captured first because the close calls below may change it.
  const int error = errno;
  for (int fd : fds)
    ::close(fd);
  throw std::runtime_error(std::string("cannot start a worker: ") + std::strerror(error));
}

// The child closes its siblings' pipe ends. This matters for the task write ends the parent holds:
// a copy inherited by a later child would stop an earlier worker from ever reading end of pipe
// after the parent closes its taskFd.
TWorker startWorker(const std::function<int(size_t, std::string&)>& work,
                    const std::vector<TWorker>& others) {
  int task[2], result[2];
  if (::pipe(task) != 0) cannotStart({});
  if (::pipe(result) != 0) cannotStart({task[0], task[1]});
  // Flushing before fork keeps buffered output from being written twice, once by each process.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid < 0) cannotStart({task[0], task[1], result[0], result[1]});
  if (pid == 0) {
    for (const TWorker& other : others) {
      if (other.taskFd >= 0) ::close(other.taskFd);
      if (other.resultFd >= 0) ::close(other.resultFd);
    }
    ::close(task[1]);
    ::close(result[0]);
    workerLoop(task[0], result[1], work);
  }
  ::close(task[0]);
  ::close(result[1]);
  TWorker worker;
  worker.pid = pid;
  worker.taskFd = task[1];
  worker.resultFd = result[0];
  return worker;
}

// Blocks until the child is reaped, retrying on EINTR. The text names the signal's number and
// name, or else the exit status.
std::string deathOf(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status))
    return std::string("the worker died of signal ") + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  return "the worker ended with status " + std::to_string(WEXITSTATUS(status));
}

// Takes every whole message out of the worker's buffer.
void takeMessages(TWorker& worker, std::vector<TWorkResult>& results, std::vector<bool>& received,
                  const std::function<void()>& onTick) {
  std::string& b = worker.buffer;
  size_t pos = 0;
  // 21 bytes: the tag, then the index at offset 1, the status at 9 and the length at 13. For
  // example, a result with 5 data bytes takes 26 bytes, and if only 20 have arrived the loop stops
  // and keeps them for the next read.
  constexpr size_t kHead = 1 + 8 + 4 + 8;
  while (pos < b.size()) {
    // A tick is tested only at a message boundary, so a 'T' byte inside a result's fields or data
    // is never taken for a tick.
    if (b[pos] == kTick) {
      if (onTick) onTick();
      ++pos;
      continue;
    }
    if (b.size() - pos < kHead) break;
    uint64_t index = 0, length = 0;
    int32_t status = 0;
    std::memcpy(&index, b.data() + pos + 1, 8);
    std::memcpy(&status, b.data() + pos + 9, 4);
    std::memcpy(&length, b.data() + pos + 13, 8);
    if (b.size() - pos - kHead < length) break;
    results[index] = {status, b.substr(pos + kHead, length)};
    received[index] = true;
    // Frees the worker, so the caller can give it the next piece.
    worker.busy = false;
    pos += kHead + length;
  }
  // Only consumed bytes are removed; an incomplete trailing message waits in the buffer.
  b.erase(0, pos);
}

}  // namespace

// A failed write is ignored, and the call still returns true inside a worker.
bool tickWorker() {
  if (gTickFd < 0) return false;
  writeAll(gTickFd, &kTick, 1);
  return true;
}

std::vector<TWorkResult> runInWorkers(const std::vector<uint64_t>& costs, int workers,
                                      const std::function<int(size_t, std::string&)>& work,
                                      const std::function<void()>& onTick) {
  const size_t count = costs.size();
  std::vector<TWorkResult> results(count);
  std::vector<bool> received(count, false);
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  // Ties keep index order because the sort is stable; for example, costs {3, 9, 3} give the order
  // {1, 0, 2}.
  std::stable_sort(order.begin(), order.end(),
                   [&costs](size_t a, size_t b) { return costs[a] > costs[b]; });
  size_t next = 0;  // in `order`

  // A parent whose worker has gone must not die writing to its pipe.
  struct sigaction ignore {
  }, saved{};
  // With SIGPIPE ignored, a write to a dead worker's task pipe fails with EPIPE instead of killing
  // the parent; the saved action is restored before returning.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &saved);

  std::vector<TWorker> pool;
  // When no pieces are left, closing taskFd makes the worker's readAll return false so that it
  // exits. A failed write steps next back, so the piece goes back to the queue.
  auto assign = [&](TWorker& worker) {
    if (next >= order.size()) {
      if (worker.taskFd >= 0) ::close(worker.taskFd);
      worker.taskFd = -1;
      return;
    }
    const uint64_t index = order[next++];
    worker.piece = index;
    worker.busy = true;
    if (!writeAll(worker.taskFd, &index, sizeof index)) --next;
  };
  // The pool size is at least 1 and at most count. For example, 8 workers and 3 pieces start 3
  // workers, and 0 pieces start none and return an empty vector.
  const size_t wanted = std::min<size_t>(std::max(workers, 1), count);
  for (size_t i = 0; i < wanted; ++i) {
    pool.push_back(startWorker(work, pool));
    assign(pool.back());
  }

  // Counts workers whose result pipe is still open; the loop ends when none remain.
  size_t open = pool.size();
  while (open > 0) {
    std::vector<pollfd> fds;
    std::vector<size_t> owners;
    for (size_t i = 0; i < pool.size(); ++i)
      if (pool[i].resultFd >= 0) {
        fds.push_back({pool[i].resultFd, POLLIN, 0});
        owners.push_back(i);
      }
    // Waits with no timeout. EINTR starts a new round, and any other poll error ends the loop.
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t f = 0; f < fds.size(); ++f) {
      if (!fds[f].revents) continue;
      TWorker& worker = pool[owners[f]];
      char chunk[65536];
      // At most 64 KiB is read from each ready pipe per round; the rest is read in later rounds.
      const ssize_t n = ::read(worker.resultFd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        worker.buffer.append(chunk, static_cast<size_t>(n));
        takeMessages(worker, results, received, onTick);
        // The worker may have become free after takeMessages, so it gets its next piece here.
        if (!worker.busy) assign(worker);
        continue;
      }
      // The worker has gone: its last piece failed unless it was answered.
      ::close(worker.resultFd);
      worker.resultFd = -1;
      if (worker.taskFd >= 0) ::close(worker.taskFd);
      worker.taskFd = -1;
      const std::string death = deathOf(worker.pid);
      --open;
      // A result already decoded is kept; only a piece still unanswered becomes status 2 with the
      // death text.
      if (worker.busy && !received[worker.piece]) {
        results[worker.piece] = {2, death, true};
        received[worker.piece] = true;
      }
      // A replacement starts only while unassigned pieces remain, and it may throw if the pipe or
      // fork fails.
      if (next < order.size()) {
        pool.push_back(startWorker(work, pool));
        assign(pool.back());
        ++open;
      }
    }
  }
  ::sigaction(SIGPIPE, &saved, nullptr);
  return results;
}

}  // namespace quillon
