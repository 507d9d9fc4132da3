// What a battle gathers for its settlement: the drop records of the races met, each with the bag
// its rolls draw from, the worth of plain units by race and level, the items each unit dropped
// until its lights fly, and the item tallies given to the player when the battle is settled.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "battle/hud/hud_calls.h"
#include "battle/mode/drop_roller.h"
#include "gamedata/drop_items.h"

namespace orvane::battle {

class unit_t;

struct cached_drops_t {
  drop_items_t drops;
  drop_bag_t bag;
};

struct reward_tallies_t {
  // By drop key: a race's low 16 bits, plus 65536 for the row of its random encounters.
  std::map<uint32_t, cached_drops_t> drop_cache;
  std::map<std::pair<int32_t, int32_t>, int32_t> experience_cache;  // by race and level
  // Items each unit dropped; the key is only compared, never followed.
  std::map<const unit_t*, int32_t> unit_drops;
  item_tally_t normal;
  item_tally_t encounter;
  drop_decks_t decks = make_drop_decks();
};

}  // namespace orvane::battle
