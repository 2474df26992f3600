// The diagnostic trace: notes about a conversion that are no error (a side
// that kept unread brace blocks, a failing rule reported without a progress
// callback). Kept in memory for whoever wants to read them; echoed to
// standard error only when asked.
#pragma once

#include <string>
#include <vector>

namespace quillon {

void writeTrace(const std::string& line);
/// The lines written since the last clearTrace (the latest 1000 at most).
std::vector<std::string> traceLines();
void clearTrace();
/// Echo every trace line to standard error from now on (off at start).
void setTraceEcho(bool toStandardError);

}  // namespace quillon
