// Saved layouts: a slot stored without one map, checked against the stock (shortages become the
// player's lacking items) and applied back in both modes, with objects whose items ran out left
// out and the studio's objects given fresh tags.
#include "guild/housing_layouts.h"

#include <gtest/gtest.h>

#include "guild/housing_harvests.h"
#include "tests/guild/housing_fixture.h"

namespace housing_test {
namespace {

using namespace pellix;
using orvane::usual::BTLRENTAL_EQUIP;
using orvane::usual::BTLRENTAL_FIXTURE;

class LayoutTest : public HousingTest {
 protected:
  void SetUp() override {
    HousingTest::SetUp();
    MakeStudio();
    MakeGarden();
    table_ = Place(studio_, kTable, 2, 2);
    cup_ = Place(studio_, kCup, 3, 2);
    TheGuild().currentMapTag = kGardenTag;
    plant_ = Place(garden_, kPlant, 1, 1);
    tile_ = Place(garden_, kTile, 2, 1);
    Place(garden_, kTile, 3, 1);
    TheGuild().currentMapTag = kStudioTag;
  }
  int32_t LackOf(int32_t fixture) {
    const auto found = user_->lacks.find(orvane::resolve_item(ItemOf(fixture)));
    return found != user_->lacks.end() ? found->second : 0;
  }
  int32_t table_ = 0, cup_ = 0, plant_ = 0, tile_ = 0;
};

TEST_F(LayoutTest, ASlotKeepsEverythingButTheExcludedMap) {
  EXPECT_TRUE(StoreLayoutSlot(3, kStudioTag));
  ASSERT_EQ(TheGuild().layoutSlots.size(), 4u);
  ASSERT_EQ(TheGuild().layoutSlots[3].size(), 1u);
  EXPECT_EQ(TheGuild().layoutSlots[3][0].record.mapTag, kGardenTag);
  EXPECT_TRUE(TheGuild().layoutSlots[0].empty());
  TheGuild().maps.resize(1);
  EXPECT_FALSE(StoreLayoutSlot(4, kStudioTag));  // nothing left to keep
  for (const int32_t outside : {-1, kLayoutSlotCount, 2000000, INT32_MAX}) {
    EXPECT_FALSE(StoreLayoutSlot(outside, 0)) << outside;
  }
  EXPECT_EQ(TheGuild().layoutSlots.size(), 4u) << "no slot list grown toward a far slot";
}

TEST_F(LayoutTest, ModeOneTakesTheGardenBackAndChecksTheStockFirst) {
  ASSERT_TRUE(StoreLayoutSlot(0, kStudioTag));
  FindObjData(plant_)->pendingHarvests = 6;
  const MapList slot = TheGuild().layoutSlots[0];
  EXPECT_TRUE(CheckLayout(slot, kLayoutKeepStudio));

  // Two plants and a tile are wanted: the garden's own copies come back when it is replaced, so
  // only copies lent to equipment or placed on the kept studio are missing.
  user_->add_item_count(ItemOf(kPlant), -2);  // total 1: the placed copy
  user_->stock_for_write(ItemOf(kPlant)).rentals[BTLRENTAL_EQUIP] = 1;
  user_->stock_for_write(ItemOf(kPlant)).rentals[BTLRENTAL_FIXTURE] = 0;
  EXPECT_FALSE(CheckLayout(slot, kLayoutKeepStudio));
  EXPECT_EQ(LackOf(kPlant), 1);
  EXPECT_EQ(LackOf(kTile), 0);
  user_->discard_lacks();

  user_->stock_for_write(ItemOf(kPlant)).rentals[BTLRENTAL_EQUIP] = 0;
  user_->stock_for_write(ItemOf(kPlant)).rentals[BTLRENTAL_FIXTURE] = 1;
  ASSERT_TRUE(ApplyLayout(slot, kLayoutKeepStudio));
  ASSERT_EQ(TheGuild().maps.size(), 2u);
  EXPECT_EQ(TheGuild().maps[0].record.mapTag, kStudioTag);  // the kept studio in front
  EXPECT_EQ(TheGuild().maps[1].objects.size(), 3u);
  EXPECT_EQ(GetPendingHarvests(TheGuild().maps[1].objects[0].tag), 0);
  EXPECT_EQ(Stock(kPlant).rentals[BTLRENTAL_FIXTURE], 1);  // given back, then taken again
  EXPECT_EQ(Stock(kTile).count, 3);                        // tiles consume nothing
  EXPECT_EQ(Stock(kTable).count, 2);                       // the studio untouched
}

TEST_F(LayoutTest, ModeTwoReplacesTheStudioAndLeavesOutWhatRanOut) {
  ASSERT_TRUE(StoreLayoutSlot(100, kGardenTag));
  const MapList slot = TheGuild().layoutSlots[100];
  std::vector<int32_t> cleared;
  ASSERT_TRUE(ClearMap(cleared));  // the studio emptied: table and cup back in the stock
  EXPECT_EQ(cleared.size(), 2u);
  user_->add_item_count(ItemOf(kTable), -3);  // no table left
  EXPECT_FALSE(CheckLayout(slot, kLayoutTakeStudio));
  EXPECT_EQ(LackOf(kTable), 1);
  EXPECT_EQ(LackOf(kCup), 0);

  ASSERT_TRUE(ApplyLayout(slot, kLayoutTakeStudio));
  ASSERT_EQ(TheGuild().maps.size(), 2u);
  EXPECT_EQ(TheGuild().maps[0].record.mapTag, kStudioTag);
  EXPECT_EQ(TheGuild().maps[1].record.mapTag, kGardenTag);  // the kept maps at the end
  ASSERT_EQ(TheGuild().maps[0].objects.size(), 1u);
  const ObjData& cup = TheGuild().maps[0].objects[0];
  EXPECT_EQ(cup.fixtureId, kCup);
  EXPECT_EQ(cup.parentTag, 0);  // its table was left out
  EXPECT_NE(cup.tag, cup_);     // fresh tags for the first map's objects
  EXPECT_EQ(CountFixture(0, kTable), 0);
  EXPECT_EQ(Stock(kCup).rentals[BTLRENTAL_FIXTURE], 1);
}

}  // namespace
}  // namespace housing_test
