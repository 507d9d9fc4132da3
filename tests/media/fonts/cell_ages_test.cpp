#include "media/fonts/cell_ages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<size_t> TakeMany(CellAges& ages, int count) {
  std::vector<size_t> taken;
  for (int i = 0; i < count; ++i) taken.push_back(ages.Take());
  return taken;
}

TEST(CellAges, FreeCellsGoFirstInOrderThenTheOldest) {
  CellAges ages(4);
  EXPECT_EQ(TakeMany(ages, 6), (std::vector<size_t>{0, 1, 2, 3, 0, 1}));
  EXPECT_EQ(ages.Age(1), CellAges::kNewAge);
  EXPECT_EQ(ages.Age(0), CellAges::kNewAge - 1);
  EXPECT_EQ(ages.Age(2), CellAges::kNewAge - 3);
}

TEST(CellAges, AFreedCellIsTakenBeforeOlderOnesAndOnlyOnce) {
  CellAges ages(4);
  TakeMany(ages, 4);
  ages.Free(2);
  ages.Free(2);
  EXPECT_EQ(ages.Age(2), 0u);
  // 2 first, then the oldest still holding a glyph; 2's first taking no longer makes it the oldest.
  EXPECT_EQ(TakeMany(ages, 5), (std::vector<size_t>{2, 0, 1, 3, 2}));
}

TEST(CellAges, ACellLeftAloneForAsManyTakingsAsItsAgeIsFreeAgain) {
  // More cells than takings fit in an age: cell 0 runs down to age 0 before the last ones are used,
  // and as the first free cell it is taken again.
  CellAges ages(CellAges::kNewAge + 2);
  const auto taken = TakeMany(ages, CellAges::kNewAge + 1);
  EXPECT_EQ(taken[CellAges::kNewAge - 1], CellAges::kNewAge - 1);
  EXPECT_EQ(taken[CellAges::kNewAge], 0u);
  EXPECT_EQ(ages.Age(1), 1u);
  EXPECT_EQ(ages.Take(), 1u);
}

}  // namespace
