/*
 * Turns a drop record into counted items. A roll first fixes the number of tries from the record's
 * range, the roller's adjustment and the luck bonus; each try must then pass the chance, and a
 * success takes one item. A lone item on offer is given directly, otherwise items come from a
 * shuffled bag filled by their rates and refilled when empty. Bag and decks belong to the caller,
 * and keeping them between calls carries their state over.
 */
#include "battle/mode/drop_roller.h"

#include <algorithm>
#include <cmath>

#include "battle/random_shuffle.h"
#include "core/random.h"
#include "core/utilities.h"
#include "gamedata/player/saturated.h"
#include "gamedata/race_tables.h"

namespace orvane::battle {

namespace {

bool is_whole(float value) { return std::trunc(value) == value; }

// A count within 0..kMaxRolls; a count that is not a number rolls nothing.
int32_t bounded_rolls(double count) {
  if (!(count > 0.0)) return 0;
  return static_cast<int32_t>(std::min<double>(count, drop_roller_t::kMaxRolls));
}

// The extra rolls of a luck bonus: its whole part, and one more with its fraction as the chance.
int64_t luck_extra(float bonus) {
  if (bonus == 0.0f) return 0;
  const float whole = std::trunc(std::clamp(bonus, -1e6f, 1e6f));
  return static_cast<int64_t>(RandomFloat() < bonus - whole ? whole + 1.0f : whole);
}

// Chances from 0.01 up to 1 are drawn from the caller's decks, smaller ones from an independent
// random number; a chance of 1 or more passes without touching the decks.
bool roll_succeeds(float chance, drop_decks_t& decks) {
  if (chance >= 0.01f) {
    if (chance >= 1.0f) return true;
    return rate_decks_t::draw(decks, rate_decks_t::hit_count(decks, chance));
  }
  return RandomFloat() < chance;
}

// The single item is set only when exactly one slot takes part.
void init_bag(const drop_items_t& drops, drop_bag_t& bag) {
  bag.needs_init = false;
  bag.single = {};
  bool found = false;
  for (int32_t slot = 0; slot < drop_items_t::kSlots; ++slot) {
    if (!drops.takes_part(slot)) continue;
    if (found) {
      bag.single = {};
      bag.bag.clear();
      return;
    }
    bag.single = drops.items[slot];
    found = true;
  }
}

void refill_bag(const drop_items_t& drops, drop_bag_t& bag) {
  for (int32_t slot = 0; slot < drop_items_t::kSlots; ++slot) {
    if (!drops.takes_part(slot)) continue;
    // Rates of 3 and 1 put in three copies and one, so four draws give exactly that mix. Earlier
    // slots claim the room first, and a rate that rounds to 0 adds nothing.
    const size_t room = drop_roller_t::kMaxBag - bag.bag.size();
    const auto copies = static_cast<size_t>(
        std::min<float>(RoundHalfEvenF(drops.rates[slot]), static_cast<float>(room)));
    bag.bag.insert(bag.bag.end(), copies, drops.items[slot]);
  }
  random_shuffle_shared(bag.bag.begin(), bag.bag.end());
}

void count_item(item_tally_t& counts, item_id item) {
  int32_t& count = counts[item];
  count = usual::saturated_i32(int64_t{count} + 1);
}

}  // namespace

drop_decks_t make_drop_decks() { return rate_decks_t::set_step(1.0); }

int32_t drop_roller_t::roll_count(const drop_roller_t& roller, const drop_items_t& drops,
                                  float bonus) {
  float lo = 0.0f, hi = 0.0f;
  if (drops.largest != 0.0f) {
    lo = static_cast<float>((drops.smallest + roller.add) * roller.multiply);
    hi = static_cast<float>((drops.largest + roller.add) * roller.multiply);
  }
  if (!std::isfinite(lo) || !std::isfinite(hi)) return 0;
  if (!std::isfinite(bonus)) bonus = 0.0f;
  if (is_whole(lo) && is_whole(hi)) {
    // Luck moves only the upper end: a range of 1 to 3 with 2 extra rolls has a span of 5 and
    // yields 1 to 5.
    const int64_t extra = luck_extra(bonus);
    const auto low = static_cast<int64_t>(std::clamp(lo, -1e9f, 1e9f));
    const auto high = static_cast<int64_t>(std::clamp(hi, -1e9f, 1e9f));
    // An empty range (the upper end below the lower) rolls nothing instead of dividing by zero.
    const int64_t span = extra + high - low + 1;
    if (span <= 0) return 0;
    return bounded_rolls(static_cast<double>(low + random_uint31() % span));
  }
  const double u = random_open_unit();
  // With 0.5 to 2.5, no bonus and u = 0.5, the sum is 1.49 and gives 1; without the 0.01 it would
  // be 1.5 and round to 2.
  return bounded_rolls(std::trunc(RoundHalfEven(u * (hi + bonus - lo) + lo - 0.01)));
}

int32_t drop_roller_t::roll(const drop_roller_t& roller, const drop_items_t& drops,
                            item_tally_t& counts, float bonus, float chance, drop_bag_t& bag,
                            drop_decks_t& decks) {
  if (!(chance > 0.0f) || !drops.has_range()) return 0;
  const int32_t count = roll_count(roller, drops, bonus);
  int32_t rolled = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (!roll_succeeds(chance, decks)) continue;
    if (bag.needs_init) init_bag(drops, bag);
    if (!bag.single.is_none()) {
      count_item(counts, bag.single);
      ++rolled;
      continue;
    }
    if (bag.bag.empty()) refill_bag(drops, bag);
    // Still empty after a refill means that no rate rounded to a copy, so further tries could not
    // yield an item either.
    if (bag.bag.empty()) return rolled;
    count_item(counts, bag.bag.back());
    bag.bag.pop_back();
    ++rolled;
  }
  return rolled;
}

int32_t roll_drops(const drop_items_t& drops, item_tally_t& counts, float bonus,
                   const drop_roller_t& roller, float chance) {
  // The bag and decks live for this call alone, so nothing carries over from one call to the next.
  drop_bag_t bag;
  drop_decks_t decks = make_drop_decks();
  return drop_roller_t::roll(roller, drops, counts, bonus, chance, bag, decks);
}

}  // namespace orvane::battle
