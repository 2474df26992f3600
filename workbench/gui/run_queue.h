// Runs one conversion at a time on a thread of its own. The core's switches
// and class registry are process-wide, so two conversions never overlap;
// the interface stays responsive meanwhile. A run's messages and its end are
// handed to the interface thread, and the next run starts only after the
// previous one's results were applied there.
#pragma once

#include <atomic>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <QObject>
#include <QTimer>

class QThread;

namespace quillon {

/// Raised inside a run's progress report when the window closes.
class ERunCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "the run was cancelled"; }
};

/// One line a run reports.
struct TRunMessage {
  std::string msg;
  bool isError = false;
  double progress = -1;  // -1: not a progress report
};

/// What a run does once it starts.
struct TStartedRun {
  /// On the run's thread: the conversion; `report` takes its messages and
  /// raises ERunCancelled once the window closes.
  std::function<void(const std::function<void(const TRunMessage&)>& report)> work;
  /// On the interface thread afterwards: the error's message, empty when
  /// the work succeeded.
  std::function<void(const std::string& error)> finish;
};

class TRunQueue : public QObject {
  Q_OBJECT

 public:
  /// Made on the interface thread when the request's turn comes; no work
  /// means nothing to run.
  using TStart = std::function<TStartedRun()>;

  explicit TRunQueue(QObject* parent = nullptr);
  ~TRunQueue() override;

  /// Queues a run. A waiting run that `replaceable` marks as a mere refresh
  /// is dropped when a later request arrives.
  void request(TStart start, bool replaceable);
  bool busy() const { return FThread != nullptr; }
  /// Stops waiting runs, cancels the running one and waits for its end.
  void shutdown();

 signals:
  /// Messages of the running conversion, in order, on the interface thread.
  void messages(const std::vector<quillon::TRunMessage>& batch);
  /// Nothing runs and nothing waits.
  void idle();

 private:
  struct TWaiting {
    TStart start;
    bool replaceable;
  };

  void startNext();
  void runEnded();
  void flushMessages();

  std::deque<TWaiting> FWaiting;
  QThread* FThread = nullptr;
  TStartedRun FRunning;
  std::string FError;  // written by the run's thread before it ends
  std::atomic<bool> FCancelled{false};
  std::mutex FLock;  // guards FPending
  std::vector<TRunMessage> FPending;
  QTimer FFlushTimer;
};

}  // namespace quillon
