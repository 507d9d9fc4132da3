// "btlConfig": count and marker warnings, the typed accessors with their defaults, the store read
// once from the file.
#include "gamedata/btl_config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/gamedata/table_files.h"

namespace gamedata_test {
namespace {

using orvane::btl_config_t;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A full file: NaN at the markers, index / 2 elsewhere.
std::vector<float> FullConfig() {
  std::vector<float> entries(btl_config_t::kExpectedCount);
  for (size_t i = 0; i < entries.size(); ++i) entries[i] = static_cast<float>(i) / 2;
  for (const uint32_t marker : btl_config_t::kMarkers) entries[marker] = kNaN;
  return entries;
}

btl_config_t Config(const std::vector<float>& entries) {
  return btl_config_t(reinterpret_cast<const unsigned char*>(entries.data()),
                      static_cast<uint32_t>(entries.size() * 4));
}

class BtlConfigTest : public TableFileHarness {};

TEST_F(BtlConfigTest, FullFileLogsNothing) {
  const btl_config_t config = Config(FullConfig());
  EXPECT_EQ(log_, "");
  EXPECT_EQ(config.get(138).found, true);
  EXPECT_TRUE(std::isnan(config.get(138).value));
  EXPECT_EQ(config.get(3).value, 1.5f);
}

TEST_F(BtlConfigTest, ShortFileWarnsOfItsCountAndChecksOnlyTheMarkersItHolds) {
  std::vector<float> entries = FullConfig();
  entries.resize(138);
  const btl_config_t config = Config(entries);
  EXPECT_EQ(log_, "warning: btlConfig: count error. (138 / 139)\r\n");
  EXPECT_FALSE(config.get(138).found);
  EXPECT_TRUE(std::isnan(config.get(138).value));
}

TEST_F(BtlConfigTest, NumberAtAMarkerWarnsWithItsPosition) {
  std::vector<float> entries = FullConfig();
  entries[21] = 1.0f;
  entries.push_back(0.0f);
  Config(entries);
  EXPECT_EQ(log_,
            "warning: btlConfig: count error. (140 / 139)\r\n"
            "warning: btlConfig: there is a surplus somewhere far. (22)\r\n");
}

TEST_F(BtlConfigTest, TypedAccessorsAndDefaults) {
  const btl_config_t config = Config({2.9f, -2.9f, kNaN, 3e9f, -3e9f, 0.75f, 2.0f, 3.0f});
  struct Case {
    uint32_t index;
    int expected;
  } ints[] = {{0, 2}, {1, -2}, {2, 7}, {3, 7}, {4, 7}, {8, 7}, {5, 0}};
  for (const Case& c : ints) EXPECT_EQ(config.int_or(c.index, 7), c.expected) << c.index;
  EXPECT_EQ(config.float_or(5, 9.0f), 0.75f);
  EXPECT_EQ(config.float_or(99, 9.0f), 9.0f);
  const btl_config_t wild = Config({kNaN, INFINITY, -INFINITY});
  for (const uint32_t index : {0u, 1u, 2u})
    EXPECT_EQ(wild.float_or(index, 9.0f), 9.0f) << "not finite: the default, " << index;
  EXPECT_EQ(wild.linear(1, 1.25f, 2), 1.25f);
  EXPECT_EQ(config.linear(98, 1.25f, 99), 1.25f) << "both missing: x as it is";
  EXPECT_EQ(config.linear(6, 1.25f, 7), 5.5f);
  const btl_config_t none;
  EXPECT_EQ(none.factor_for_kind(24), 1.0f);
  EXPECT_EQ(none.alt_factor_for_kind(25), 1.0f);
}

TEST_F(BtlConfigTest, FactorsForKinds) {
  const btl_config_t config = Config(FullConfig());
  EXPECT_EQ(config.factor_for_kind(24), 16.0f);
  EXPECT_EQ(config.factor_for_kind(25), 16.5f);
  EXPECT_EQ(config.factor_for_kind(23), 1.0f);
  EXPECT_EQ(config.alt_factor_for_kind(24), 20.5f);
  EXPECT_EQ(config.alt_factor_for_kind(25), 21.0f);
  EXPECT_EQ(config.alt_factor_for_kind(0), 1.0f);
}

TEST_F(BtlConfigTest, ProgramNumbersComeFromTheFileOnTheFirstQuery) {
  std::vector<float> entries = FullConfig();
  entries[48] = 98.7f;
  WriteTable("btlConfig", Bytes(entries));
  EXPECT_EQ(orvane::btl_config_int(48, 99), 98) << "truncated";
  EXPECT_EQ(orvane::get_btl_config(1).value, 0.5f);
  EXPECT_FALSE(orvane::get_btl_config(139).found);
  EXPECT_EQ(orvane::btl_config_float(139, 4.0f), 4.0f);
  EXPECT_EQ(orvane::btl_config_linear(102, 2.0f, 103), 51.0f * 2.0f + 51.5f);
  EXPECT_EQ(orvane::btl_config_factor_for_kind(24), 16.0f);
  EXPECT_EQ(orvane::btl_config_alt_factor_for_kind(25), 21.0f);
}

}  // namespace
}  // namespace gamedata_test
