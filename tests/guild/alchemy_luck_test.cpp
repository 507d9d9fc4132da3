// The per-recipe luck state in the player's stock and the alchemy check: thresholds, the re-roll
// every hundred attempts, the easy difficulties and the first-ever rare.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "guild/alchemy_luck.h"
#include "guild/guild_random.h"
#include "platform/win32/debug_output.h"
#include "script/script_vars.h"
#include "tests/guild/alchemy_fixture.h"

namespace housing_test {
namespace {

using pellix::CheckAlchemy;
using pellix::kLuckTable;
using pellix::ReadLuckState;
using pellix::ResetAlchemyResult;

// Checks how an alchemy attempt turns stored luck into success. The plain item and its rare
// variant (style 1) each have their own start, offset and counter in the player's stock.
// CheckAlchemy returns the key made and leaves the success count in Result and 1 in Code for a
// rare one. IndexOfLuck finds the start that yields a wanted roll at counter 0, and SetLuck stores
// it, which makes an outcome predictable.
int32_t IndexOfLuck(int32_t value) {
  return static_cast<int32_t>(std::find(kLuckTable.begin(), kLuckTable.end(), value) -
                              kLuckTable.begin());
}

class AlchemyLuckTest : public AlchemyTest {
 protected:
  void SetLuck(uint32_t key, int32_t start, int32_t offset, int32_t counter) {
    // Slots 1 to 3 of the record's external array hold the luck state; slot 0 is left as it is.
    int32_t* external = user_->stock_for_write(orvane::item_id::from_bits(key)).external;
    external[1] = start;
    external[2] = offset;
    external[3] = counter;
  }
};

TEST(LuckTableTest, IsAPermutationOfTheHundred) {
  // With each of 0 to 99 present once, exactly 67 entries lie below a threshold of 67, so a
  // threshold reads as a percentage.
  std::array<int32_t, 100> sorted = kLuckTable;
  std::sort(sorted.begin(), sorted.end());
  for (int32_t i = 0; i < 100; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
}

TEST_F(AlchemyLuckTest, ThresholdsAreTheBasePlusTheOffsetWithinTheRoomLeft) {
  struct Case {
    double rate;
    int32_t offset, roll;
    int32_t successes;
  };
  // A roll succeeds when it is below the threshold. The offset is limited both ways by 100 minus
  // the base: at 98 the room is 2, so 5 counts as 2 and -5 as -2.
  const Case cases[] = {
      {60, 7, 66, 1},   {60, 7, 67, 0},    // threshold 67
      {98, 5, 99, 1},                      // threshold 100: the offset is limited to 2
      {98, -5, 95, 1},  {98, -5, 96, 0},   // threshold 96
      {59.8, 0, 59, 1}, {59.8, 0, 60, 0},  // the base is the rate plus 0.2, truncated
  };
  for (const Case& c : cases) {
    orvane::guild_alchemy.rows.clear();
    AddAlchemy(10, c.rate, 0, 0, 0);
    SetLuck(Key(10), IndexOfLuck(c.roll), c.offset, 0);
    // The rare rate is 0 here, which leaves the decision to the offset; an offset of 0 keeps the
    // rare result out.
    SetLuck(Key(10, 1), 0, 0, 0);
    EXPECT_EQ(CheckAlchemy(Key(10), 1), Key(10));
    EXPECT_EQ(GetScriptVar("Result"), c.successes) << c.rate << " " << c.offset << " " << c.roll;
    EXPECT_EQ(GetScriptVar("Code"), 0);
  }
}

TEST_F(AlchemyLuckTest, TheHundredthAdvanceRerollsStartAndOffset) {
  SetLuck(Key(10), 1234, 4, 5);
  ResetAlchemyResult(Key(10), 5);
  EXPECT_EQ(ReadLuckState(Key(10)).counter, 6);
  EXPECT_EQ(ReadLuckState(Key(10)).start, 1234);

  SetLuck(Key(10), 1234, 4, 99);
  // The test makes the expected draws itself, start first and then offset, and puts the generator
  // back so that the call below repeats them. Another order of draws would give other numbers.
  const RandomState before = GetRandomState();
  const int32_t start = static_cast<int32_t>((NextRandom() >> 1) & 0xFFFF);
  const int32_t offset = pellix::RandomRange(3, -3);
  GetRandomState() = before;
  ResetAlchemyResult(Key(10), 3);
  EXPECT_EQ(ReadLuckState(Key(10)).counter, 0);
  EXPECT_EQ(ReadLuckState(Key(10)).start, start);
  EXPECT_EQ(ReadLuckState(Key(10)).offset, offset);
  EXPECT_LE(std::abs(offset), 3);

  // A key without a record gets one; item 0 stores nothing but still draws.
  ResetAlchemyResult(Key(11), 5);
  EXPECT_TRUE(user_->items.contains(orvane::item_id::from_bits(Key(11))));
  const size_t records = user_->items.size();
  const RandomState drawn = GetRandomState();
  ResetAlchemyResult(Key(0, 1), 5);
  EXPECT_EQ(user_->items.size(), records);
  EXPECT_NE(GetRandomState().w, drawn.w);
}

TEST_F(AlchemyLuckTest, EveryAttemptSucceedsOnTheEasyDifficulties) {
  // At a rate of 1 the base is 1.2 truncated to 1, so twelve successes out of twelve have to come
  // from the difficulty.
  AddAlchemy(10, 1, 0, 0, 0);
  SetScriptVar("Difficulty", -1);
  EXPECT_EQ(CheckAlchemy(Key(10), 12), Key(10));
  EXPECT_EQ(GetScriptVar("Result"), 12);
  // Each attempt advanced the luck state.
  EXPECT_EQ(ReadLuckState(Key(10)).counter, 12);
  EXPECT_EQ(ReadLuckState(Key(10, 1)).counter, 12);
}

TEST_F(AlchemyLuckTest, AFirstEverRareSuccessComesOutPlain) {
  // Rates of 100 leave no room for an offset, so both draws succeed whatever the luck state.
  AddAlchemy(10, 100, 100, 0, 0);
  EXPECT_EQ(CheckAlchemy(Key(10), 1), Key(10));
  EXPECT_EQ(GetScriptVar("Result"), 1);
  EXPECT_EQ(GetScriptVar("Code"), 0);

  user_->stock_for_write(orvane::item_id::from_bits(Key(10, 1))).had = true;  // any variant
  EXPECT_EQ(CheckAlchemy(Key(10), 1), Key(10, 1));
  EXPECT_EQ(GetScriptVar("Code"), 1);
}

TEST_F(AlchemyLuckTest, ARecipeWithoutAlchemyRowMakesItsKeyAndCountsNothing) {
  SetScriptVar("Result", 7);
  EXPECT_EQ(CheckAlchemy(Key(12), 5), Key(12));
  EXPECT_EQ(GetScriptVar("Result"), 0);
  EXPECT_EQ(GetScriptVar("Code"), 0);
  EXPECT_TRUE(user_->items.contains(orvane::item_id::from_bits(Key(12, 1))));  // luck made
}

// 2,000,000 tries once took seconds; a NaN success rate (a row put in place unread) once aborted
// in its conversion to a whole percent.
TEST_F(AlchemyLuckTest, TheCountIsHeldToAStackAndRatesConvertOnce) {
  std::string log;
  SetDebugOutputSink([&log](std::string_view text) { log += text; });
  AddAlchemy(10, 100, 0, 0, 0);
  SetScriptVar("Difficulty", -1);
  CheckAlchemy(Key(10), 2000000);
  EXPECT_EQ(GetScriptVar("Result"), 9999);
  EXPECT_NE(log.find("warning: GLD_CheckAlchemy: count 2e+06 is held to 9999."), std::string::npos)
      << log;
  // The sink refers to the local log, so it is removed before log goes away. The checks above are
  // EXPECT, which carry on after a failure, so this line is still reached.
  SetDebugOutputSink({});

  SetScriptVar("Difficulty", 0);
  orvane::guild_alchemy.rows.clear();
  AddAlchemy(10, NAN, NAN, 0, 0);
  EXPECT_EQ(CheckAlchemy(Key(10), 3), Key(10));
  EXPECT_LE(GetScriptVar("Result"), 3) << "a rate of 0: the offset alone decides";
}

}  // namespace
}  // namespace housing_test
