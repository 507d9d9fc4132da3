// A unit's death: started at once or when the unit is free, its fall, the fade and its leaving the
// list; the focused party unit may revive instead, by its rebirth bonus or an item in stock.
#pragma once

namespace orvane::battle {

class unit_t;

// A busy unit (acting, reacting or staggering) dies once it is free; any other starts dying and
// cries. True.
bool start_dying(unit_t& unit);
// The death step of the tick; true when the fade ended and the unit left its list.
bool advance_death(unit_t& unit, double dt);
// A death that waited starts once the unit is free.
void start_pending_death(unit_t& unit);

}  // namespace orvane::battle
