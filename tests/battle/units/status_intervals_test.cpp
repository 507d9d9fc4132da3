// The poison and auto-heal intervals from a configuration that ends before their entries: both
// are 0, so each fires once on every step.
#include "battle/units/status_intervals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/path_table.h"
#include "tests/battle/way_files.h"

namespace {

constexpr size_t kEntriesBeforePoison = 79;

class StatusIntervals : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    const std::vector<float> entries(kEntriesBeforePoison, 0.5f);
    std::string bytes(entries.size() * sizeof(float), '\0');
    std::memcpy(bytes.data(), entries.data(), bytes.size());
    battle_test::WriteGameFile("data\\btlConfig.dat", bytes);
  }
};

TEST_F(StatusIntervals, MissingEntriesFireOnEveryStep) {
  orvane::battle::reset_status_intervals();
  EXPECT_EQ(orvane::battle::poison_interval(), 0.0);
  EXPECT_EQ(orvane::battle::auto_heal_interval(), 0.0);
  double clock = 0.0;
  for (int step = 0; step < 3; ++step)
    EXPECT_TRUE(orvane::battle::interval_reached(clock, 1.0 / 60, 0.0)) << step;
}

}  // namespace
