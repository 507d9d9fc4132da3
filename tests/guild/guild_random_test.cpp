// The guild seeds, the per-object streams, ranges on the shared generator, and harvests rolled on
// a plant's own stream.
#include <gtest/gtest.h>

#include <map>

#include "guild/guild_random.h"
#include "guild/harvest_item.h"
#include "tests/guild/alchemy_fixture.h"

namespace housing_test {
namespace {

using namespace pellix;

// Comparing all four words shows whether the generator was stepped, which a single drawn number
// could not.
bool SameState(const RandomState& a, const RandomState& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

class GuildRandomTest : public AlchemyTest {
 protected:
  void SetUp() override {
    AlchemyTest::SetUp();
    // The generator and the guild seeds get different values, so a test can tell which of them a
    // stream started from.
    GetRandomState() = {11, 22, 33, 44};
    TheGuild().seeds = {100, 200, 300, 400};
  }
  // The crops of harvesting the plant with these grown stages, emptied after.
  std::map<int16_t, int32_t> Harvest(int32_t stages) {
    // The plant must be the first object, so tests have to furnish it before anything else.
    ObjData& plant = TheGuild().maps[1].objects[0];
    plant.pendingHarvests = stages;
    HarvestItem(plant.tag);
    EXPECT_EQ(plant.pendingHarvests, 0);
    std::map<int16_t, int32_t> crops;
    // Counts are summed by id alone, so entries that differ in the other parts of the item fall
    // together.
    for (const auto& [item, count] : user_->crops) crops[orvane::id_of(item).id] += count;
    user_->crops.clear();
    return crops;
  }
};

TEST_F(GuildRandomTest, SeedsComeFromTheGeneratorWithoutMovingIt) {
  // All zeros count as not yet set, which lets the next call fill the seeds.
  TheGuild().seeds = {};
  InitGuildSeeds();
  EXPECT_EQ(TheGuild().seeds, (std::array<uint32_t, 4>{11, 22, 33, 44}));
  GetRandomState() = {1, 2, 3, 4};
  InitGuildSeeds();  // seeds already set
  EXPECT_EQ(TheGuild().seeds[0], 11u);

  TheGuild().pairs = {{1, 2}};
  // The seeds become the state two steps ahead, while the generator itself is put back where it
  // was; the two draws below reproduce them.
  ResetRandomSeeds();
  EXPECT_TRUE(SameState(GetRandomState(), {1, 2, 3, 4}));
  NextRandom();
  NextRandom();
  const RandomState two = GetRandomState();
  EXPECT_EQ(TheGuild().seeds, (std::array<uint32_t, 4>{two.x, two.y, two.z, two.w}));
  EXPECT_TRUE(TheGuild().pairs.empty());
}

TEST_F(GuildRandomTest, ObjectStreamsStepByTheIdsRemainder) {
  const RandomState saved = SeedObjectRandom(-5);  // -5 + 1 steps: none
  EXPECT_TRUE(SameState(saved, {11, 22, 33, 44}));
  // Each seed word is shifted by the id: 5 on the outer words and 13 * 5 = 65 on the inner ones,
  // with opposite signs.
  EXPECT_TRUE(SameState(GetRandomState(), {105, 200 - 65, 300 + 65, 395}));

  SeedObjectRandom(-1000);  // remainder 0: one step
  const RandomState once = GetRandomState();
  // The unsigned subtractions wrap modulo 2^32, as the seeding does for a large id.
  GetRandomState() = {100 + 1000, 200u - 13000u, 300 + 13000, 400u - 1000u};
  NextRandom();
  EXPECT_TRUE(SameState(GetRandomState(), once));

  // Seeding starts again from the guild seeds, not from the current state, so the same id repeats
  // its first number.
  SeedObjectRandom(7);
  const uint32_t first = NextRandom();
  SeedObjectRandom(7);
  EXPECT_EQ(NextRandom(), first);
}

TEST_F(GuildRandomTest, RangesTakeOneStepUnlessTheBoundsAreEqual) {
  // Equal bounds return at once without a draw, so later numbers don't shift.
  EXPECT_EQ(RandomRange(4, 4), 4);
  EXPECT_TRUE(SameState(GetRandomState(), {11, 22, 33, 44}));
  for (int i = 0; i < 50; ++i) {
    // The bounds may come in either order, and both ends belong to the range.
    const int32_t value = RandomRange(5, -5);
    EXPECT_GE(value, -5);
    EXPECT_LE(value, 5);
  }
  // This span holds 2^32 values, a count that wraps to 0 in 32 bits.
  EXPECT_EQ(RandomRange(INT32_MIN, INT32_MAX) <= INT32_MAX, true);
}

TEST_F(GuildRandomTest, HarvestsRepeatOnTheSameSeedsAndStages) {
  Furnish({}, {Key(kPlant), Key(kCup)});
  const RandomState before = GetRandomState();
  const std::map<int16_t, int32_t> crops = Harvest(3);
  EXPECT_TRUE(SameState(GetRandomState(), before));  // the generator is given back
  int32_t total = 0;
  for (const auto& [item, count] : crops) {
    EXPECT_TRUE(item == 12 || item == kPlant) << item;
    total += count;
  }
  EXPECT_GE(total, 3);  // one to two per stage
  EXPECT_LE(total, 6);
  // The stream depends on the guild seeds and the plant, not on earlier harvests, so an equal
  // number of stages gives equal crops.
  EXPECT_EQ(Harvest(3), crops);
  EXPECT_TRUE(Harvest(0).empty());

  bool differs = false;
  // New seeds may give the same crops by chance, so up to 19 sets are tried until one differs. The
  // state is set first because the seeds are drawn from it.
  for (uint32_t w = 1; w < 20 && !differs; ++w) {
    GetRandomState() = {w, 7, 8, 9};
    ResetRandomSeeds();
    differs = Harvest(3) != crops;
  }
  EXPECT_TRUE(differs);
}

TEST_F(GuildRandomTest, NoCandidatesOrNoHarvestFlagGiveNoCrops) {
  Furnish({}, {Key(kPlant), Key(kCup)});
  // The cup gets a harvest row of its own, so the lack of crops comes from its missing flag and
  // not from a missing row.
  orvane::guild_harvests.rows.push_back({orvane::item_id{kCup, 0, 0}, {1, 1}, {}});
  ObjData& cup = TheGuild().maps[1].objects[1];
  cup.pendingHarvests = 4;
  HarvestItem(cup.tag);  // the cup is not harvestable: its stages count 0
  EXPECT_EQ(cup.pendingHarvests, 0);
  EXPECT_TRUE(user_->crops.empty());

  // With the candidates of every row blanked, even the plant has nothing to pick from, yet its
  // stages are still used up.
  for (orvane::gldharvestinf_t& row : orvane::guild_harvests.rows)
    std::fill_n(row.candidates, 20, orvane::item_id{});
  EXPECT_TRUE(Harvest(5).empty());
  HarvestItem(999);  // no such object
  EXPECT_TRUE(user_->crops.empty());
}

// During a room visit the crops would come from the visited room's plants into the visitor's stock.
TEST_F(GuildRandomTest, NoHarvestWhileAnotherPlayersRoomIsShown) {
  Furnish({}, {Key(kPlant)});
  ObjData& plant = TheGuild().maps[1].objects[0];
  plant.pendingHarvests = 3;
  // A filled backup stands for the visit. The harvest is refused before the stages are touched, so
  // they remain for later.
  TheGuild().backup = {1, 2, 3};
  HarvestItem(plant.tag);
  TheGuild().backup.clear();
  EXPECT_EQ(plant.pendingHarvests, 3);
  EXPECT_TRUE(user_->crops.empty());
}

}  // namespace
}  // namespace housing_test
