// The per-recipe luck state and the alchemy check.
#include "guild/alchemy_luck.h"

#include <algorithm>
#include <cstdlib>

#include "core/float_to_int.h"
#include "core/held_number.h"
#include "gamedata/item_id.h"
#include "gamedata/player/user.h"
#include "guild/guild_random.h"
#include "guild/influence.h"
#include "script/script_vars.h"

namespace pellix {

const std::array<int32_t, 100> kLuckTable = {
    0, 99, 50, 49, 10, 89, 60, 39, 20, 79, 70, 29, 30, 69, 80, 19, 40, 59, 90, 9,
    4, 95, 5,  94, 14, 85, 15, 84, 24, 75, 25, 74, 34, 65, 35, 64, 44, 55, 45, 54,
    3, 96, 53, 46, 13, 86, 63, 36, 23, 76, 73, 26, 33, 66, 83, 16, 43, 56, 93, 6,
    1, 98, 51, 48, 11, 88, 61, 38, 21, 78, 71, 28, 31, 68, 81, 18, 41, 58, 91, 8,
    2, 97, 52, 47, 12, 87, 62, 37, 22, 77, 72, 27, 32, 67, 82, 17, 42, 57, 92, 7};

namespace {

constexpr int32_t kItemSpread = 5;
constexpr int32_t kRareSpread = 3;
constexpr int32_t kStart = 1, kOffset = 2, kCounter = 3;  // the stock record's external counts

using orvane::item_id;
using orvane::usual::current_user;
using orvane::usual::user_t;

// Values read from a save may lie outside 0..99: every index into the table is taken modulo 100
// into that range.
int32_t Wrap100(int64_t value) { return static_cast<int32_t>(((value % 100) + 100) % 100); }
int32_t LuckAt(int64_t index) { return kLuckTable[static_cast<size_t>(Wrap100(index))]; }

bool HasRecord(const user_t& user, item_id item) {
  return !item.is_none() && user.items.contains(item);
}

// The base plus the offset held within the room left to 100 either way.
int32_t Threshold(int32_t base, int32_t offset) {
  const int32_t room = 100 - base;
  return base + std::clamp(offset, -std::abs(room), std::abs(room));
}

// A rate in percent as the whole number the thresholds count in; a rate from outside the table's
// range is held to it.
int32_t WholePercent(double rate) {
  return std::clamp(orvane::usual::clamped_int<int32_t>(rate + 0.2), 0, 100);
}

int32_t RareThreshold(double rareRate, int32_t offset) {
  const int32_t base = WholePercent(rareRate);
  return base < 1 ? 0 : Threshold(base, offset);
}

// One synthesis makes a stack at the most; the count comes from a script.
constexpr orvane::usual::number_range_t kAttempts{0.0, 9999.0, 0.0};

}  // namespace

LuckState ReadLuckState(uint32_t key) {
  const ITEMSTOCK& stock = current_user()->stock(item_id::from_bits(key));
  return {stock.external[kStart], stock.external[kOffset], stock.external[kCounter]};
}

void ResetAlchemyResult(uint32_t key, int32_t spread) {
  user_t& user = *current_user();
  const item_id item = item_id::from_bits(key);
  const bool stored = HasRecord(user, item);
  const int32_t counter = Wrap100(int64_t{ReadLuckState(key).counter} + 1);
  if (stored && counter != 0) {
    user.stock_for_write(item).external[kCounter] = counter;
    return;
  }
  const int32_t start = static_cast<int32_t>((NextRandom() >> 1) & 0xFFFF);
  const int32_t offset = RandomRange(spread, -spread);
  if (item.is_none()) return;
  ITEMSTOCK& stock = user.stock_for_write(item);
  stock.external[kStart] = start;
  stock.external[kOffset] = offset;
  stock.external[kCounter] = 0;
}

uint32_t CheckAlchemy(uint32_t key, int32_t attempts) {
  attempts = static_cast<int32_t>(
      orvane::usual::held_number(attempts, kAttempts, "GLD_CheckAlchemy", "count"));
  item_id rareItem = item_id::from_bits(key);
  rareItem.style = 1;
  const uint32_t rare = rareItem.bits();
  const user_t& user = *current_user();
  if (!HasRecord(user, item_id::from_bits(key))) ResetAlchemyResult(key, kItemSpread);
  if (!HasRecord(user, rareItem)) ResetAlchemyResult(rare, kRareSpread);
  LuckState item = ReadLuckState(key);
  LuckState rareLuck = ReadLuckState(rare);
  SetScriptVar("Result", 0);
  SetScriptVar("Code", 0);
  double rates[2];
  if (!GetAlchemyPer(key, rates)) return key;

  const int32_t base = WholePercent(rates[0]);
  const bool easy = IsEasyDifficulty();
  int32_t successes = 0, rareSuccesses = 0;
  int32_t itemCounter = item.counter, rareCounter = rareLuck.counter;
  for (int32_t attempt = 0; attempt < attempts; ++attempt) {
    const int32_t roll = LuckAt(int64_t{item.start} + itemCounter);
    if (easy || roll < Threshold(base, item.offset)) {
      ++successes;
      const int32_t rareThreshold = RareThreshold(rates[1], rareLuck.offset);
      if (rareThreshold > 0 && LuckAt(int64_t{rareCounter} + rareLuck.start) < rareThreshold)
        ++rareSuccesses;
      rareCounter = Wrap100(int64_t{rareCounter} + 1);
      ResetAlchemyResult(rare, kRareSpread);
      rareLuck.start = ReadLuckState(rare).start;
      rareLuck.offset = ReadLuckState(rare).offset;
    }
    itemCounter = Wrap100(int64_t{itemCounter} + 1);
    ResetAlchemyResult(key, kItemSpread);
    item.start = ReadLuckState(key).start;
    item.offset = ReadLuckState(key).offset;
  }

  uint32_t made = key;
  if (rareSuccesses >= 1) {
    // A first-ever success that would come out rare every time comes out plain.
    const bool everHad = user.sum_stock(item_id::from_bits(key), false, false).had;
    if (everHad || successes > rareSuccesses) {
      made = rare;
    } else {
      rareSuccesses = 0;
    }
  }
  SetScriptVar("Result", successes);
  SetScriptVar("Code", rareSuccesses);
  return made;
}

}  // namespace pellix
