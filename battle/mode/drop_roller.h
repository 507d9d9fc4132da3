// What drops when an enemy falls or a treasure entry is collected: the number of rolls drawn from a
// record's range, each roll's success from a rate deck (or a plain draw below one percent), and the
// item from a shuffled bag that holds each item as often as its rate says.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/hud/hud_calls.h"
#include "battle/rate_decks.h"
#include "gamedata/drop_items.h"
#include "gamedata/item_id.h"

namespace orvane::battle {

// The state of one series of rolls; the bag keeps the item set of the first record it served.
struct drop_bag_t {
  bool needs_init = true;
  item_id single;  // the only taking part item, when there is exactly one
  std::vector<item_id> bag;
};

// The decks of the success tests: one percent steps, 200 cards a deck.
using drop_decks_t = rate_decks_t::deck_set_t;
drop_decks_t make_drop_decks();

// Moves the roll range: between (smallest + add) x multiply and (largest + add) x multiply.
struct drop_roller_t {
  // Bounds of table-driven sizes: rolls of one call, items in a bag.
  static constexpr int32_t kMaxRolls = 1000;
  static constexpr size_t kMaxBag = 10000;

  float add = 0.0f;
  float multiply = 1.0f;

  static int32_t roll_count(const drop_roller_t& roller, const drop_items_t& drops, float bonus);
  // Adds the rolled items to `counts`; the number of items rolled.
  static int32_t roll(const drop_roller_t& roller, const drop_items_t& drops, item_tally_t& counts,
                      float bonus, float chance, drop_bag_t& bag, drop_decks_t& decks);
};

// One call's rolls with a fresh bag and fresh decks.
int32_t roll_drops(const drop_items_t& drops, item_tally_t& counts, float bonus,
                   const drop_roller_t& roller, float chance);

}  // namespace orvane::battle
