// The map list: footprints, the shared tag space, placement rules with stacking, buildings with
// their linked maps and doors, removal with the items given back, house changes, harvests and
// music.
#include "guild/housing_maps.h"

#include <gtest/gtest.h>

#include <vector>

#include "guild/housing_harvests.h"
#include "guild/housing_placement.h"
#include "guild/housing_queries.h"
#include "tests/guild/housing_fixture.h"

namespace housing_test {
namespace {

using namespace pellix;

TEST_F(HousingTest, AFootprintLaysItsWidthAlongTheRowsWhenTurned) {
  const orvane::fixtureinf_t* table = FixtureOf(kTable);
  ASSERT_NE(table, nullptr);
  // The table is 2 x 1, so direction 0 covers (4, 5) and (5, 5), while the quarter turn to
  // direction 2 swaps the sides and covers (4, 5) and (4, 6). The given cell belongs to both
  // footprints.
  const Footprint facing0 = FootprintAt(*table, {4, 5}, 0);
  EXPECT_TRUE(facing0.Holds({4, 5}) && facing0.Holds({5, 5}) && !facing0.Holds({4, 6}));
  const Footprint facing2 = FootprintAt(*table, {4, 5}, 2);
  EXPECT_TRUE(facing2.Holds({4, 5}) && facing2.Holds({4, 6}) && !facing2.Holds({5, 5}));
}

TEST_F(HousingTest, NewTagsFillGapsAcrossMapsAndObjects) {
  MapList maps(2);
  maps[0].record.mapTag = 1;
  maps[1].record.mapTag = 2;
  maps[1].objects.resize(1);
  maps[1].objects[0].tag = 4;
  // Maps and objects draw on one set of tags: 1, 2 and 4 are taken, so the gap at 3 comes first.
  // With 3 as the second argument, 3 and 4 are passed over and 5 is the answer.
  EXPECT_EQ(NewTag(maps), 3);
  EXPECT_EQ(NewTag(maps, 3), 5);
}

TEST_F(HousingTest, PlacementRulesByKind) {
  MakeStudio();
  const int32_t table = Place(studio_, kTable, 2, 2);  // (2, 2) and (3, 2)
  ASSERT_NE(Place(studio_, kTile, 4, 4), 0);
  struct Case {
    int32_t fixture, col, row, direction;
    bool fits;
    const char* why;
  };
  // Each row is judged against the table on (2, 2) and (3, 2) and the tile on (4, 4). The 2 x 2
  // rug at (3, 3) therefore reaches the tile, and the table at (6, 2) would need column 7.
  const Case cases[] = {
      {kMusicBox, 3, 2, 0, false, "furniture that cannot stand on others"},
      {kCup, 3, 2, 0, true, "a cup on a table that takes children"},
      {kTile, 2, 2, 0, true, "a tile under a table"},
      {kTile, 4, 4, 0, false, "two tiles on one cell"},
      {kRug, 3, 3, 0, true, "a rug over a tile"},
      {kShelf, 0, 2, 2, true, "a shelf on the wall"},
      {kShelf, 2, 3, 0, false, "a shelf on open floor"},
      {kTable, 6, 2, 0, false, "a footprint leaving the grid"},
      {kTable, 5, 1, 2, false, "a walkable-only unit cell"},
      {kMusicBox, 1, 1, 0, true, "open floor"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CanPlace({c.col, c.row}, c.fixture, studio_, nullptr, c.direction), c.fits) << c.why;

  // The cup stands on the table's second cell, not the one it was placed by, so the parent has to
  // be found through the whole footprint.
  const int32_t cup = Place(studio_, kCup, 3, 2);
  ASSERT_NE(cup, 0);
  EXPECT_EQ(FindObjData(cup)->parentTag, table);
  EXPECT_EQ(GetChildren(table), std::vector<int32_t>{cup});
  // Moving the table is not blocked by its own cup.
  EXPECT_TRUE(CanPlace({2, 3}, kTable, studio_, FindObjData(table), 0));
}

TEST_F(HousingTest, AWallFixtureTurnsToFaceOpenFloor) {
  MakeStudio();
  // Direction 0 is asked for but 2 is stored, so code that needs the facing must read it back from
  // the record.
  const int32_t shelf = Place(studio_, kShelf, 0, 2, 0);  // north of (0, 2) is the wall
  EXPECT_EQ(FindObjData(shelf)->direction, 2);
}

TEST_F(HousingTest, RemovingAnObjectGivesBackItAndWhatStandsOnIt) {
  MakeStudio();
  const int32_t table = Place(studio_, kTable, 2, 2);
  const int32_t cup = Place(studio_, kCup, 3, 2);
  // The count holds free copies: three from the set-up, less the one lent to the placed cup.
  ASSERT_EQ(Stock(kCup).count, 2);
  EXPECT_FALSE(RemovePlacedObject(Place(studio_, kTile, 1, 1), true));  // tiles refused on asking
  EXPECT_TRUE(RemovePlacedObject(table, true));
  EXPECT_FALSE(TagExists(table));
  EXPECT_FALSE(TagExists(cup));
  EXPECT_EQ(Stock(kTable).count, 3);
  EXPECT_EQ(Stock(kCup).count, 3);
  EXPECT_EQ(Stock(kCup).rentals[orvane::usual::BTLRENTAL_FIXTURE], 0);
  // Nothing is returned beyond the copies lent out.
  ObjData gone{};
  // This record is on no map and no cup is lent out any more, so the count must stay at 3 rather
  // than rise to 4.
  gone.fixtureId = kCup;
  ReturnItem(gone);
  EXPECT_EQ(Stock(kCup).count, 3);
}

TEST_F(HousingTest, ABuildingMakesItsMapAndItsDoorLeadsThere) {
  MakeGarden();
  // MakeGarden, unlike MakeStudio, does not set the current map, and Place passes a definition but
  // no map tag, so this has to come first.
  TheGuild().currentMapTag = kGardenTag;
  const int32_t shed = Place(garden_, kShed, 4, 2, 4);  // (4..5, 2..3), facing south
  ASSERT_NE(shed, 0);
  const int32_t shedMap = FindObjData(shed)->linkedMapTag;
  ASSERT_NE(FindMap(shedMap), nullptr);
  EXPECT_EQ(FindMap(shedMap)->record.mapId, 220);
  EXPECT_EQ(FindMap(shedMap)->record.links[0].entrance, 1);
  EXPECT_EQ(FindMap(shedMap)->record.links[0].mapTag, kGardenTag);
  std::vector<Cell> area;
  // The shed fills rows 2 and 3 and faces south, so its door cells are the two just below, in row
  // 4.
  EXPECT_EQ(AreaCells(shed, area), shedMap);
  EXPECT_EQ(area, (std::vector<Cell>{{4, 4}, {5, 4}}));
  int32_t reached = 0;
  EXPECT_EQ(GetCellUnit(garden_, 5, 4, &reached), 1);
  EXPECT_EQ(reached, shedMap);
  EXPECT_TRUE(IsWalkable(garden_, 5, 4));
  EXPECT_FALSE(IsWalkable(garden_, 5, 3));  // the shed itself
  D3DXVECTOR3 spot;
  // A negative tag names the map being left. The result is the facing, here the shed's own 4, and
  // -1 when no door leads to that map.
  EXPECT_EQ(EntrancePosition(garden_, &spot, -shedMap), 4);  // in front of its door, one step out
  EXPECT_EQ(CellOfPoint(garden_, spot).row, 5);
  EXPECT_EQ(EntrancePosition(garden_, &spot, -99), -1);

  EXPECT_TRUE(RemoveObjOrMap(shed));
  EXPECT_EQ(FindMap(shedMap), nullptr);
}

TEST_F(HousingTest, CreatingAMapRefusesATakenTagAndAnUnknownId) {
  MakeStudio();
  MapDefinition d;
  // Zero means refusal. The refused calls leave no map behind: the later creation still gets 2,
  // the first tag free after the studio's 1.
  EXPECT_EQ(CreateMapData(1, d, kGardenId, 0, 0), 0);
  // Tag 0 asks for a fresh tag, so only the unknown id can fail here.
  EXPECT_EQ(CreateMapData(0, d, 999, 0, 0), 0);
  EXPECT_NE(log_.find("error: CreateMapData4: MapTag of the existing. 1"), std::string::npos);
  EXPECT_NE(log_.find("error: CreateMapData5: MapID is not present. 999"), std::string::npos);
  EXPECT_FALSE(LoadMapDefinitionOfMap(77, d));
  EXPECT_NE(log_.find("error: CreateMapData2: MapTag is not present. 77"), std::string::npos);
  // The studio's door takes the entrance value.
  EXPECT_EQ(CreateMapData(0, d, kStudioId, 2, 0), 2);
  EXPECT_EQ(FindMap(2)->record.links[0].entrance, 1);
  EXPECT_EQ(FindMap(2)->record.links[0].mapTag, 2);
}

TEST_F(HousingTest, ChangingTheHouseEmptiesTheMap) {
  MakeStudio();
  Place(studio_, kMusicBox, 1, 1);
  // No map has tag 9, so the change is refused; the next call keeps tag 1 and replaces only the
  // house under it.
  EXPECT_FALSE(ChangeHouse(9, 212));
  EXPECT_TRUE(ChangeHouse(1, 212));
  EXPECT_TRUE(FindMap(1)->objects.empty());
  EXPECT_EQ(FindMap(1)->record.mapId, 212);
  EXPECT_EQ(Stock(kMusicBox).count, 3);
}

TEST_F(HousingTest, HarvestsCountUpToTenAndOthersStayAtZero) {
  MakeGarden();
  TheGuild().currentMapTag = kGardenTag;
  const int32_t plant = Place(garden_, kPlant, 1, 1);
  const int32_t tile = Place(garden_, kTile, 3, 3);
  // A count is forced onto a fixture that yields nothing, to show that the next round resets it to
  // 0.
  FindObjData(tile)->pendingHarvests = 4;
  // Eleven rounds are one more than the limit, so the last must leave the plant at 10.
  for (int i = 0; i < 11; ++i) AddPendingHarvests();
  EXPECT_EQ(GetPendingHarvests(plant), 10);
  EXPECT_EQ(FindObjData(tile)->pendingHarvests, 0);
}

TEST_F(HousingTest, OneMusicBoxPlayingSilencesTheOthersOfItsMap) {
  MakeStudio();
  const int32_t a = Place(studio_, kMusicBox, 1, 1);
  const int32_t b = Place(studio_, kMusicBox, 2, 1);
  SetBgmNo(a, 5);
  SetBgmNo(b, 3);
  EXPECT_FALSE(IsPlayingMusicFixture(a));
  EXPECT_TRUE(IsPlayingMusicFixture(b));
  EXPECT_EQ(GetBgmNo(0), 3);
  // Tag 0 stands for the current map. The number lands on the first box, although the second was
  // the one playing, and asking by the studio's map tag 1 then gives 7 too.
  SetBgmNo(0, 7);
  EXPECT_EQ(FindObjData(a)->musicNo, 7);
  EXPECT_EQ(GetBgmNo(1), 7);
  EXPECT_EQ(GetBgmNo(99), 0);
}

}  // namespace
}  // namespace housing_test
