// The fallback orders of the enemy, unit and player tables.
#include "gamedata/race_fallbacks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvane::styled_race_id;

// Unwraps the ids into plain numbers, so whole lists can be compared and are printed when they
// differ.
std::vector<uint32_t> Ids(const orvane::race_candidates_t& candidates) {
  std::vector<uint32_t> ids;
  for (const styled_race_id id : candidates) ids.push_back(id.value);
  return ids;
}

// Lists are compared exactly, so order, length and a repeated plain race all count. For 0x24000064
// the enemy order keeps the 2 and tries variants 4, 1 and 0 before it drops the 2; the unit order
// drops the 2 right after the first try.
TEST(RaceFallbacksTest, CandidateOrders) {
  using orvane::enemy_candidates;
  using orvane::player_candidates;
  using orvane::unit_candidates;
  struct Case {
    orvane::race_candidates_t (*candidates)(styled_race_id);
    uint32_t id;
    std::vector<uint32_t> expected;
  } cases[] = {
      {enemy_candidates, 100, {100}},  // top byte 0: never the plain race again
      {enemy_candidates, 0x1000064, {0x1000064, 0x64, 0x64}},
      {enemy_candidates, 0x4000064, {0x4000064, 0x1000064, 0x64, 0x64}},
      {enemy_candidates, 0x5000064, {0x5000064, 0x1000064, 0x64, 0x64}},
      {enemy_candidates, 0x20000064, {0x20000064, 0x64, 0x64}},
      {enemy_candidates,
       0x24000064,
       {0x24000064, 0x21000064, 0x20000064, 0x04000064, 0x64}},  // variants first
      {unit_candidates, 100, {100}},
      {unit_candidates,
       0x24000064,
       {0x24000064, 0x04000064, 0x21000064, 0x20000064, 0x64}},  // high nibble first
      {unit_candidates, 0x1000064, {0x1000064, 0x64, 0x64}},
      {player_candidates, 0x300000A, {0x300000A, 0xA}},
      {player_candidates, 0xA, {0xA}},
      {player_candidates, 0x1000000A, {0x1000000A}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ids(c.candidates(styled_race_id{c.id})), c.expected) << std::hex << c.id;
  }
}

TEST(RaceFallbacksTest, FirstFoundTakesTheFirstRowALookupGives) {
  const int plain_row = 10;
  // Only race 10 has a row; the null for other ids is what sends the search on to the next
  // candidate.
  const auto find = [&](uint32_t id) { return id == 10 ? &plain_row : nullptr; };
  EXPECT_EQ(orvane::first_found(orvane::player_candidates({0x300000A}), find), &plain_row)
      << "the PlusMode row falls back to the plain race";
  // The candidates are 0x300000B and 0xB. Neither has a row, so the search runs out and gives
  // null.
  EXPECT_EQ(orvane::first_found(orvane::player_candidates({0x300000B}), find), nullptr);
  // With top byte 0 there is one candidate, the plain race itself.
  EXPECT_EQ(orvane::first_found(orvane::enemy_candidates({0xA}), find), &plain_row);
}

}  // namespace
