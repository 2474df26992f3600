/*
 * Trace lines go into a deque that is created on first use. Once it holds more than 1000 lines,
 * the oldest is dropped. When echo is on, each line is also written to standard error before it is
 * stored.
 */
#include "translate/trace.h"

#include <deque>
#include <iostream>

namespace quillon {

namespace {

constexpr size_t kKeptLines = 1000;

std::deque<std::string>& lines() {
  static std::deque<std::string> kept;
  return kept;
}

bool gEcho = false;

}  // namespace

void writeTrace(const std::string& line) {
  if (gEcho) std::cerr << line << '\n';
  lines().push_back(line);
  if (lines().size() > kKeptLines) lines().pop_front();
}

std::vector<std::string> traceLines() {
  return {lines().begin(), lines().end()};
}

void clearTrace() {
  lines().clear();
}

void setTraceEcho(bool toStandardError) {
  gEcho = toStandardError;
}

}  // namespace quillon
