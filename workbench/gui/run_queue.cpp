/*
 * Runs one conversion at a time on a worker thread while the interface thread stays free. request
 * queues start functions, and startNext calls one on the interface thread and runs its work on a
 * new QThread. A 40 ms timer drains the messages that the worker collects in FPending under FLock.
 * When the thread finishes, runEnded flushes the last messages, hands FError to finish and only
 * then starts the next waiting request. shutdown cancels through the atomic FCancelled flag, which
 * the worker sees at its next report, and waits for the thread.
 */
#include "workbench/gui/run_queue.h"

#include <QThread>

namespace quillon {

TRunQueue::TRunQueue(QObject* parent) : QObject(parent) {
  FFlushTimer.setInterval(40);
  connect(&FFlushTimer, &QTimer::timeout, this, &TRunQueue::flushMessages);
}

TRunQueue::~TRunQueue() {
  shutdown();
}

void TRunQueue::request(TStart start, bool replaceable) {
  // Every waiting replaceable request is dropped, whatever the new request's own flag is; e.g. two
  // queued refreshes followed by any new request leave only the new one.
  std::erase_if(FWaiting, [](const TWaiting& waiting) { return waiting.replaceable; });
  FWaiting.push_back({std::move(start), replaceable});
  if (!busy()) startNext();
}

void TRunQueue::startNext() {
  // A start that returns no work uses up its turn at once, and the loop takes the next waiting
  // request.
  while (!FWaiting.empty() && !busy()) {
    TStart start = std::move(FWaiting.front().start);
    FWaiting.pop_front();
    FRunning = start();
    if (!FRunning.work) continue;
    FError.clear();
    FThread = QThread::create([this] {
      auto report = [this](const TRunMessage& message) {
        // Cancellation is noticed only when the work reports; the exception unwinds the work, and
        // its message ends up in FError.
        if (FCancelled) throw ERunCancelled();
        const std::lock_guard guard(FLock);
        FPending.push_back(message);
      };
      try {
        FRunning.work(report);
      } catch (const ERunCancelled& e) {
        FError = e.what();
      } catch (const std::exception& e) {
        FError = e.what();
      } catch (...) {
        FError = "the conversion failed";
      }
    });
    // runEnded runs in this object's thread, so finish and startNext stay on the interface thread.
    connect(FThread, &QThread::finished, this, &TRunQueue::runEnded);
    FFlushTimer.start();
    FThread->start();
  }
  if (!busy()) emit idle();
}

void TRunQueue::runEnded() {
  FFlushTimer.stop();
  // Flushing before finish puts every message of the run ahead of finish's effects.
  flushMessages();
  FThread->deleteLater();
  FThread = nullptr;
  // The results are applied before the next run may touch the core.
  TStartedRun ended = std::move(FRunning);
  FRunning = {};
  if (ended.finish) ended.finish(FError);
  startNext();
}

void TRunQueue::flushMessages() {
  std::vector<TRunMessage> batch;
  {
    const std::lock_guard guard(FLock);
    batch.swap(FPending);
  }
  if (!batch.empty()) emit messages(batch);
}

void TRunQueue::shutdown() {
  FWaiting.clear();
  if (!FThread) return;
  FCancelled = true;
  FThread->wait();
  disconnect(FThread, nullptr, this, nullptr);
  delete FThread;
  FThread = nullptr;
  FFlushTimer.stop();
  FRunning = {};  // its contexts go with it; no conversion runs any more
  FCancelled = false;
}

}  // namespace quillon
