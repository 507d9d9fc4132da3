// The lines the program logs (or tells the debugger) while a test part runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/debug_output.h"

namespace effect_test {

class LogLines {
 public:
  LogLines() {
    SetDebugOutputSink([this](std::string_view text) { lines.emplace_back(text); });
  }
  ~LogLines() { SetDebugOutputSink(nullptr); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  int Count(const std::string& part) const {
    int n = 0;
    for (const std::string& line : lines) n += line.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;
};

}  // namespace effect_test
