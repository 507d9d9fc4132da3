// Reading map definitions: the [map] symbols and padding, the [unit] lines with defined names,
// arrows and symbols, the refusals with their messages, and the sample's studio from the pack.
#include "guild/map_definition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/guild/housing_fixture.h"

namespace housing_test {
namespace {

using pellix::MapDefinition;

class MapDefinitionTest : public HousingTest {
 protected:
  bool Parse(const std::string& utf8, MapDefinition& out) {
    const std::string sjis = Utf8ToCp932(utf8);
    return pellix::ParseMapDefinition(out, sjis.data(), sjis.size(), "test");
  }
  static std::vector<int> Flags(const MapDefinition& d) {
    std::vector<int> flags;
    for (const pellix::MapCell& c : d.cells) flags.push_back(c.flags);
    return flags;
  }
};

TEST_F(MapDefinitionTest, ShortRowsArePaddedWithClosedCells) {
  MapDefinition d;
  ASSERT_TRUE(Parse("[map]\n□□××\n■\n[unit]\n", d));
  EXPECT_EQ(d.width, 4);
  EXPECT_EQ(d.height, 2);
  EXPECT_EQ(Flags(d), (std::vector<int>{3, 3, 1, 1, 0, 0, 0, 0}));
}

TEST_F(MapDefinitionTest, AUnitGivesItsCellsItsSymbolAndTakesDefinedNamesAndArrows) {
  MapDefinition d;
  ASSERT_TRUE(Parse("[map]\n03　●\n[unit]\n3=UNIT_BOOK ↓ ×\n", d));
  const pellix::MapUnit* unit = d.FindUnit(3);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->id, 900);
  EXPECT_EQ(unit->direction, 4);
  EXPECT_EQ(d.cells[0].unit, 3);
  EXPECT_EQ(Flags(d), (std::vector<int>{1, 3, 2}));  // walkable only, then untouched cells
}

TEST_F(MapDefinitionTest, ExtraValuesBeyondEightAreDroppedWithOneWarning) {
  MapDefinition d;
  ASSERT_TRUE(Parse("[map]\n05\n[unit]\n05=7,1,2,3,4,5,6,7,8,9,10 □\n06=\n07=↑\n", d));
  EXPECT_EQ(d.FindUnit(5)->values, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(d.FindUnit(5)->symbol, 0x101);
  EXPECT_EQ(d.FindUnit(6), nullptr);  // a key without a value
  EXPECT_EQ(d.FindUnit(7), nullptr);  // a line without an id
  EXPECT_NE(log_.find("warning key. 06"), std::string::npos) << log_;
  EXPECT_NE(log_.find("warning unit-data no. 07"), std::string::npos) << log_;
  EXPECT_NE(log_.find("warning unit-data no. 05: more than 8"), std::string::npos) << log_;
}

TEST_F(MapDefinitionTest, RefusedDefinitionsLeaveTheOldOneAndSayWhy) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"[map]\n□1x\n[unit]\n", "x は無効なコードです。 test"},
      {"[map]\n□△\n[unit]\n", "△ は無効なコードです。 test"},
      {"[map]\n□1\n[unit]\n", "1 は無効なコードです。 test"},
      {"[unit]\n", "マップ情報がありません。 test"},
      {"[map]\n[unit]\n", "マップ情報がありません。 test"},
      {"[map]\n□\n", "ユニット情報がありません。 test"},
      {"[map]\n□\n[unit]\n100=1\n", "100 は無効なコードです。 test"},
      {"[map]\n□\n[unit]\nab=1\n", "ab は無効なコードです。 test"},
  };
  for (const Case& c : cases) {
    MapDefinition d;
    d.title = "kept";
    log_.clear();
    EXPECT_FALSE(Parse(c.text, d)) << c.text;
    EXPECT_EQ(d.title, "kept");
    EXPECT_TRUE(Logged(c.message)) << c.text << " logged " << log_;
  }
}

// A cell size or a corner the walking cannot use is held where it is read, with one line naming
// the file and the field: no size would take every wall away, a huge one hold the walker still,
// and NaN put every cell's centre nowhere.
TEST_F(MapDefinitionTest, TheGridAndItsCornerAreHeldToWhatTheHallCanUse) {
  struct Case {
    const char* file;
    const char* data;
    float grid;
    D3DXVECTOR3 base;
    const char* logged;
  };
  const Case cases[] = {
      {"zero", "grid=0\nbase_pos=1 2 3", 1, {1, 2, 3}, "warning: zero: grid 0 is held to 1."},
      {"huge",
       "grid=1e30\nbase_pos=1 2 3",
       100,
       {1, 2, 3},
       "warning: huge: grid 1e+30 is held to 100."},
      {"infinite", "grid=inf\nbase_pos=1 2 3", 100, {1, 2, 3}, "warning: infinite: grid inf"},
      {"nan",
       "grid=nan\nbase_pos=nan 1e30 -inf",
       5,
       {0, 10000, -10000},
       "warning: nan: base_pos nan is held to 0."},
  };
  for (const Case& c : cases) {
    const std::string sjis = Utf8ToCp932(std::string("[data]\n") + c.data + "\n[map]\n□\n[unit]\n");
    MapDefinition d;
    ASSERT_TRUE(pellix::ParseMapDefinition(d, sjis.data(), sjis.size(), c.file)) << c.file;
    EXPECT_EQ(d.grid, c.grid) << c.file;
    EXPECT_EQ(d.basePos, c.base) << c.file;
    EXPECT_TRUE(Logged(c.logged)) << c.file << " logged " << log_;
  }
}

TEST_F(MapDefinitionTest, DataKeysAndCommentsFollowTheIniRules) {
  MapDefinition d;
  ASSERT_TRUE(Parse(
      "; a comment\n[DATA]\nFName = \"room\"\ntitle=部屋\nbase_pos=1.5, -2 3\ngrid=2\nrotate=0\n"
      "outside=1\n[map]\n□\n[unit]\n",
      d));
  EXPECT_EQ(d.fname, "room");
  EXPECT_EQ(d.title, Utf8ToCp932("部屋"));
  EXPECT_FLOAT_EQ(d.basePos.x, 1.5f);
  EXPECT_FLOAT_EQ(d.basePos.y, -2.0f);
  EXPECT_FLOAT_EQ(d.basePos.z, 3.0f);
  EXPECT_FLOAT_EQ(d.grid, 2.0f);
  EXPECT_FALSE(d.rotate);
  EXPECT_TRUE(d.outside);
}

TEST_F(MapDefinitionTest, TheSampleStudioLoadsFromThePack) {
  MapDefinition d;
  ASSERT_TRUE(pellix::LoadMapDefinition(d, "studio")) << log_;
  EXPECT_EQ(d.width, 8);
  EXPECT_EQ(d.height, 6);
  EXPECT_FLOAT_EQ(d.grid, 5.0f);
  EXPECT_FALSE(d.outside);
  ASSERT_NE(d.FindUnit(1), nullptr);
  EXPECT_EQ(d.FindUnit(1)->direction, 0);  // into the studio
  EXPECT_EQ(d.FindUnit(90)->id, 900);
  EXPECT_EQ(d.FindUnit(91)->id, 901);
  for (const int32_t col : {3, 4}) {  // a door two cells wide
    EXPECT_EQ(d.CellAt(col, 5)->unit, 1);
    EXPECT_EQ(d.CellAt(col, 5)->flags, pellix::kCellWalkable);
  }
  EXPECT_EQ(d.CellAt(0, 2)->flags, pellix::kCellPlaceable);  // the wall

  EXPECT_FALSE(pellix::LoadMapDefinition(d, "nosuchmap"));
  EXPECT_TRUE(Logged("ファイルのロードに失敗しました。 nosuchmap")) << log_;
  EXPECT_EQ(d.width, 8);
}

}  // namespace
}  // namespace housing_test
