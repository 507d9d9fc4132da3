// The program's log: every line goes to the debugger output and to "corvalis_plus.log" in the
// game's documents folder, truncated by the first line of each run.
#pragma once

#include <atomic>
#include <ostream>

// Logging is on while non-zero. Scoped silencers save it, set 0 and restore it with restore_log_flag.
extern std::atomic<int> LogEnabled;

void LogOutput(const char* text);
void LogWrite(const char* text);
void LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void restore_log_flag(unsigned char saved);

namespace orvane {
// The log as a stream: each std::endl hands the finished line to the log.
std::ostream& GetLogStream();
}  // namespace orvane
