// The studio's influence with its diminishing units, one item's influence and footprint, and the
// alchemy rates with their caps and the easy difficulties.
#include <gtest/gtest.h>

#include "guild/influence.h"
#include "tests/guild/alchemy_fixture.h"

namespace housing_test {
namespace {

using pellix::GetAlchemyPer;
using pellix::GetInfluence;
using pellix::GetItemInf;
using pellix::InfluenceUnits;

const double kTwoUnits = 2 / 1.05803;

TEST(InfluenceUnitsTest, FurtherCellsCountLess) {
  EXPECT_DOUBLE_EQ(InfluenceUnits(0), 0);
  EXPECT_DOUBLE_EQ(InfluenceUnits(1), 1);
  EXPECT_DOUBLE_EQ(InfluenceUnits(2), kTwoUnits);
  EXPECT_DOUBLE_EQ(InfluenceUnits(4), 4 / (3 * 0.05803 + 1));
}

TEST_F(AlchemyTest, TheStudioLayoutGivesItsInfluencePerKind) {
  AddAlchemy(kCup, 50, 0, 1, 3);    // alchemy, 1 x 1
  AddAlchemy(kRug, 50, 0, 4, 1);    // atk, 2 x 2
  AddAlchemy(kTable, 50, 0, 1, 1);  // alchemy, 2 x 1
  AddAlchemy(kShelf, 50, 0, 0, 9);  // no influence
  struct Case {
    const char* what;
    std::vector<uint32_t> studio;
    double alchemy, atk;
  };
  const Case cases[] = {
      {"no items", {}, 0, 0},
      {"two equal values", {Key(kCup), Key(kCup)}, 3 * kTwoUnits, 0},
      {"a rare item adds 1", {Key(kCup, 1)}, 4, 0},
      {"the footprint weighs", {Key(kRug)}, 0, InfluenceUnits(4)},
      {"lower values take the fuller units",
       {Key(kTable), Key(kCup)},
       1 * InfluenceUnits(2) + 3 * InfluenceUnits(3) - 3 * InfluenceUnits(2),
       0},
      {"kind 0 and rowless items count nothing", {Key(kShelf), Key(kPlant)}, 0, 0},
  };
  for (const Case& c : cases) {
    Furnish(c.studio, {Key(kCup), Key(kRug)});
    double values[5] = {7, 7, 7, 7, 7};
    EXPECT_TRUE(GetInfluence(values)) << c.what;
    EXPECT_DOUBLE_EQ(values[0], c.alchemy) << c.what;
    EXPECT_DOUBLE_EQ(values[3], c.atk) << c.what;
    EXPECT_EQ(values[1] + values[2] + values[4], 0) << c.what;
  }
}

TEST_F(AlchemyTest, OneItemGivesItsInfluenceAndFootprint) {
  AddAlchemy(kRug, 50, 0, 3, 1.5);
  double info[5];
  int32_t size[2];
  EXPECT_TRUE(GetItemInf(Key(kRug), info, size));
  EXPECT_EQ(info[2], 1.5);
  EXPECT_EQ(size[0], 2);
  EXPECT_EQ(size[1], 2);
  EXPECT_TRUE(GetItemInf(Key(kRug, 1), info, nullptr));
  EXPECT_EQ(info[2], 2.5);
  // A rare key has no fixture row of its own; a fixture without an alchemy row has no influence.
  EXPECT_FALSE(GetItemInf(Key(kRug, 1), nullptr, size));
  EXPECT_EQ(size[0], 0);
  EXPECT_FALSE(GetItemInf(Key(kCup), info, size));
  EXPECT_EQ(size[0], 1);
  EXPECT_TRUE(GetItemInf(Key(kCup), nullptr, size));
  EXPECT_TRUE(GetItemInf(Key(kCup), nullptr, nullptr));
}

TEST_F(AlchemyTest, RatesTakeTheStudioInfluenceAndTheirCaps) {
  AddAlchemy(10, 99.5, 0, 0, 0);
  AddAlchemy(11, 40, 20, 0, 0);
  AddAlchemy(kCup, 50, 0, 2, 5);    // rare influence
  AddAlchemy(kTable, 50, 0, 1, 1);  // alchemy influence
  Furnish({Key(kCup), Key(kTable)});
  double rates[2];
  EXPECT_TRUE(GetAlchemyPer(Key(10), rates));
  EXPECT_DOUBLE_EQ(rates[0], 99.99);
  EXPECT_EQ(rates[1], 0);  // no rare rate: the influence does not make one
  EXPECT_TRUE(GetAlchemyPer(Key(11, 1), rates));
  EXPECT_DOUBLE_EQ(rates[0], 40 + kTwoUnits);
  EXPECT_DOUBLE_EQ(rates[1], 25);
  EXPECT_FALSE(GetAlchemyPer(Key(12), rates));
  EXPECT_EQ(rates[0], 0);

  for (int32_t easy : {-1, -2}) {
    SetScriptVar("Difficulty", easy);
    EXPECT_TRUE(GetAlchemyPer(Key(11), rates));
    EXPECT_EQ(rates[0], 100);
  }
}

}  // namespace
}  // namespace housing_test
