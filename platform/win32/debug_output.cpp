// The debugger output: one lock keeps lines from different threads whole; text leaves as UTF-8.
#include "platform/win32/debug_output.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/text/cp932.h"

namespace {

struct DebugOutput {
  std::recursive_mutex mutex;  // recursive: a sink may itself write debug output
  std::function<void(std::string_view)> sink;
};

DebugOutput& TheDebugOutput() {
  static DebugOutput output;
  return output;
}

}  // namespace

void OutputDebugStringA(const char* text) {
  if (!text) return;
  const std::string utf8 = Cp932ToUtf8(text);
  DebugOutput& output = TheDebugOutput();
  std::lock_guard lock(output.mutex);
  if (output.sink) {
    output.sink(utf8);
    return;
  }
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  std::fflush(stderr);
}

void SetDebugOutputSink(std::function<void(std::string_view)> sink) {
  DebugOutput& output = TheDebugOutput();
  std::lock_guard lock(output.mutex);
  output.sink = std::move(sink);
}
