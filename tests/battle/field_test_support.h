// What the field tests share: the data roots, the log lines written while a test runs, and walk
// meshes written as game files.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/log.h"
#include "core/path_table.h"
#include "platform/win32/debug_output.h"
#include "tests/battle/way_files.h"

namespace battle_test {

class LoggedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    SetDebugOutputSink([this](std::string_view text) { log_ += text; });
    LogEnabled = 1;
  }
  void TearDown() override { SetDebugOutputSink({}); }

  std::string log_;
};

}  // namespace battle_test
