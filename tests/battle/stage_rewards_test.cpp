// The expected rewards of stage bytes written by the test, over the sample pack's enemy, action,
// effect and drop tables: drop entries by key, groups, summoners through their effect's races,
// treasure boxes and their repeat counts, whole records only, and the generator put back.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "battle/mode/stage_rewards.h"
#include "core/random.h"
#include "gamedata/ability_records.h"
#include "gamedata/ability_tables.h"
#include "tests/battle/stage_bytes.h"
#include "tests/scene/sample_pack_fixture.h"

namespace {

using namespace orvane;
using namespace orvane::battle;
using namespace battle_test;

// Builds stage bytes from spawn, drop, box and level records, walks them with
// add_stage_rewards_quietly, and compares the item amounts and level with hand-worked figures.
// Spawn and the shared Drop and Command builders make the records, Bytes joins them, and Walk
// gathers the result in a fresh stage_rewards_t. The amounts rest on the sample pack's tables, so
// a change to the pack changes the figures. One test edits an effect record in those shared
// tables, and another sets the global generator.
constexpr item_id kOre{10, 0, 0}, kIngot{11, 0, 0}, kCharcoal{12, 0, 0};

// A count of 0 selects the single spawn, command 10, so this helper cannot write a group of 0;
// other counts, negative ones included, select the group, command 11.
record_t Spawn(int32_t race, int32_t low, int32_t count = 0) {
  return Command(count == 0 ? 10 : 11).word(4, race).word(5, low).word(6, count);
}

stage_rewards_t Walk(const std::vector<uint8_t>& bytes) {
  stage_rewards_t rewards;
  add_stage_rewards_quietly(bytes, rewards);
  return rewards;
}

class StageRewardsTest : public scene_test::SamplePack {};

TEST_F(StageRewardsTest, EnemiesTakeTheirKeysDropEntryElseTheirRacesDrops) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    expected_drops_t drops;
  };
  // Three spawns of 102 give 2.4 ingots and 1.2 charcoal, so one gives 0.8 and 0.4. In the
  // masked-race case, one 102 and two of race 100, at 0.75 ore and 0.15 ingots each, add up to 1.5
  // ore, 0.8 + 0.3 = 1.1 ingots and 0.4 charcoal. The summoner's 12 ore is 2 x 12 / 2.
  const Case cases[] = {
      {"a drop entry under the spawn's key, three enemies",
       Bytes({Drop(12, kIngot, 2).word(1, 102).word(2, 7), Spawn(102, 7, 3)}),
       {{kIngot, 6.0f}}},
      {"the key's high word differs: race 102's own drops, three times",
       Bytes({Drop(12, kIngot, 2).word(1, 102).word(2, 7), Spawn(102, 8, 3)}),
       {{kIngot, 2.4f}, {kCharcoal, 1.2f}}},
      {"race 0x7000066 is 102, its top byte no part of the race; race 0x10064, no enemy record: "
       "the drops of its low 16 bits, 100",
       Bytes({Spawn(0x7000000 | 102, 0), Spawn(0x10064, 0, 2)}),
       {{kOre, 1.5f}, {kIngot, 1.1f}, {kCharcoal, 0.4f}}},
      {"a group of 0 and race 0 are no spawn", Bytes({Spawn(100, 0, -1), Spawn(0, 0)}), {}},
      {"race 101 summons races 5 and 9 by its action: half of 5's entry, times factor 12",
       Bytes({Drop(12, kOre, 2).word(1, 5).word(2, 3), Spawn(101, 3)}),
       {{kOre, 12.0f}}},
      {"boxes: one, 2.5 random, a level",
       Bytes({Drop(14, kOre, 1), Drop(13, kCharcoal, 2).repeat(2.5f), Command(21).word(1, -4)}),
       {{kOre, 1.0f}, {kCharcoal, 5.0f}}},
      {"repeats of NaN and 1e9 hold at 0 and 4096",
       Bytes({Drop(13, kOre, 1).repeat(std::numeric_limits<float>::quiet_NaN()),
              Drop(13, kIngot, 1).repeat(1e9f)}),
       {{kIngot, 4096.0f}}},
  };
  for (const Case& c : cases) {
    const stage_rewards_t rewards = Walk(c.bytes);
    EXPECT_EQ(rewards.drops.size(), c.drops.size()) << c.what;
    // A missing item reads as -1, far from the expected amounts, so it fails here without at()
    // throwing. The size check above catches extra items, such as an ore entry left at 0 by the
    // NaN repeat.
    for (const auto& [item, amount] : c.drops)
      EXPECT_NEAR(rewards.drops.count(item) ? rewards.drops.at(item) : -1.0f, amount, 1e-4)
          << c.what << " " << item.id;
  }
  // These indexes follow the order of the table: 5 is the boxes case with its level record of -4,
  // and 0 has no level record. Inserting a case before them means moving the indexes.
  EXPECT_EQ(Walk(cases[5].bytes).level, 1) << "a level below 1 is 1";
  EXPECT_EQ(Walk(cases[0].bytes).level, std::nullopt);
}

TEST_F(StageRewardsTest, ASummonerOfOneRaceKeepsItsWholeShare) {
  auto* effect = const_cast<availinf_t*>(find_availinf(60));
  ASSERT_NE(effect, nullptr);
  const double nine = effect->values[5];
  effect->values[5] = 0;  // only race 5 is left
  const stage_rewards_t rewards =
      Walk(Bytes({Drop(12, kOre, 2).word(1, 5).word(2, 3), Spawn(101, 3)}));
  // The value goes back before the assertions, because a failing ASSERT leaves the test at once
  // and later tests would read the changed record.
  effect->values[5] = nine;
  ASSERT_EQ(rewards.drops.size(), 1u);
  EXPECT_NEAR(rewards.drops.at(kOre), 24.0f, 1e-4) << "the whole entry, times factor 12";
}

TEST_F(StageRewardsTest, OnlyWholeRecordsAreWalked) {
  std::vector<uint8_t> bytes = Bytes({Drop(14, kOre, 1), Drop(14, kIngot, 1)});
  // 123 bytes hold no whole 124-byte record, and 250 hold two with two bytes over. The two boxes
  // carry different items, so the number of drops equals the number of records walked.
  for (size_t size : {size_t{123}, size_t{250}}) {
    std::vector<uint8_t> cut = bytes;
    cut.resize(size);
    const stage_rewards_t rewards = Walk(cut);
    EXPECT_EQ(rewards.drops.size(), size / 124) << size;
  }
}

TEST_F(StageRewardsTest, TheGeneratorIsPutBackAndThePreviewRepeats) {
  GetRandomState() = {1, 2, 3, 4};
  NextRandom();
  const RandomState before = GetRandomState();
  const std::vector<uint8_t> bytes =
      Bytes({Drop(13, kOre, 3).repeat(1.5f), Spawn(100, 0, 4), Drop(12, kIngot, 1).word(1, 101)});
  const stage_rewards_t first = Walk(bytes);
  const stage_rewards_t second = Walk(bytes);
  EXPECT_EQ(first.drops, second.drops);
  EXPECT_EQ(GetRandomState().w, before.w);
  EXPECT_EQ(GetRandomState().x, before.x);
  EXPECT_FALSE(read_stage_file(99999).has_value()) << "a missing stage has no bytes";
  ASSERT_TRUE(read_stage_file(1).has_value());
  EXPECT_EQ(read_stage_file(1)->size() % 124, 0u);
}

}  // namespace
