// What the field tests share: the data roots, the log lines written while a test runs, and walk
// meshes written as game files.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/log.h"
#include "core/path_table.h"
#include "platform/win32/debug_output.h"
#include "tests/battle/way_files.h"

namespace battle_test {

// The text of the std::domain_error the call throws, or "" when it throws none.
template <typename Call>
std::string DomainErrorText(Call call) {
  try {
    call();
  } catch (const std::domain_error& error) {
    return error.what();
  }
  return "";
}

class LoggedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    SetDebugOutputSink([this](std::string_view text) { log_ += text; });
    LogEnabled = 1;
  }
  void TearDown() override { SetDebugOutputSink({}); }

  // The log's lines, without the debugger's notes of files looked for and not found.
  std::string LogLines() const {
    std::string lines;
    for (size_t start = 0, end; start < log_.size(); start = end + 1) {
      end = log_.find('\n', start);
      if (end == std::string::npos) end = log_.size() - 1;
      const std::string line = log_.substr(start, end - start + 1);
      if (line.find("is not found.") == std::string::npos) lines += line;
    }
    return lines;
  }

  std::string log_;
};

}  // namespace battle_test
