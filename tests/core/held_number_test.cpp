// Numbers from data files held to their range, with one log line a file, field and cause.
#include "core/held_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/win32/debug_output.h"

namespace {

using orvane::usual::held_number;
using orvane::usual::number_range_t;

TEST(HeldNumberTest, HoldsAndLogsOnceACause) {
  std::string log;
  SetDebugOutputSink([&log](std::string_view text) { log += text; });
  const number_range_t range{0.0, 8.0, 1.0};
  struct Case {
    double value, held;
  };
  const Case cases[] = {{0.5, 0.5}, {8.0, 8.0}, {1e6, 8.0}, {-3.0, 0.0},
                        {NAN, 1.0}, {1e6, 8.0}, {2e6, 8.0}, {-4.0, 0.0}};
  for (const Case& c : cases)
    EXPECT_EQ(held_number(c.value, range, "btlTest", "factor"), c.held) << c.value;
  SetDebugOutputSink(nullptr);
  EXPECT_NE(log.find("warning: btlTest: factor 1e+06 is held to 8."), std::string::npos) << log;
  EXPECT_NE(log.find("factor nan is held to 1."), std::string::npos) << log;
  EXPECT_EQ(log.find("factor 1e+06", log.find("factor 1e+06") + 1), std::string::npos)
      << "logged once: " << log;
  EXPECT_EQ(log.find("factor 2e+06"), std::string::npos) << "one line a cause, not a value";
  EXPECT_EQ(log.find("factor -4"), std::string::npos) << log;
  EXPECT_NE(log.find("factor -3 is held to 0."), std::string::npos) << log;
  EXPECT_EQ(log.find("0.5"), std::string::npos) << "a number in range is not logged";
}

// A source that sends ever new out-of-range values, or names ever new files, leaves a bounded
// record: after the first lines, nothing more is logged or kept.
TEST(HeldNumberTest, EverNewValuesAndFilesLogABoundedNumberOfLines) {
  size_t lines = 0;
  SetDebugOutputSink([&lines](std::string_view) { ++lines; });
  const number_range_t range{0.0, 1.0, 0.0};
  for (int i = 0; i < 20000; ++i) {
    const std::string file = "reply" + std::to_string(i);
    EXPECT_EQ(held_number(2.0 + i, range, file.c_str(), "count"), 1.0);
    EXPECT_EQ(held_number(3.0 + i, range, "reply", "count"), 1.0);
  }
  SetDebugOutputSink(nullptr);
  EXPECT_LT(lines, 5000u);
}

}  // namespace
