// The lookups of the race-keyed tables and the drop roll's random number.
#include "gamedata/race_tables.h"

#include <cmath>

#include "core/random.h"
#include "gamedata/race_fallbacks.h"

namespace orvane {

// Finds table rows by race or id. An `_exact` function asks its table for the one key, while the
// plain form hands a candidate list and that `_exact` function to `first_found`.
const raceinf_t* find_raceinf(int32_t race) { return race_table.find(race); }

const playerinf_t* find_playerinf(uint32_t id) {
  return first_found(player_candidates({id}), find_playerinf_exact);
}
const playerinf_t* find_playerinf_exact(uint32_t id) { return player_table.find(id); }

const enemyinf_t* find_enemyinf(uint32_t id) {
  return first_found(enemy_candidates({id}), find_enemyinf_exact);
}
const enemyinf_t* find_enemyinf_exact(uint32_t id) { return enemy_table.find(id); }

const battle::unitinf_t* find_unitinf(uint32_t id) {
  return first_found(unit_candidates({id}), find_unitinf_exact);
}
const battle::unitinf_t* find_unitinf_exact(uint32_t id) { return unit_table.find(id); }

const dropinf_t* find_dropinf(uint32_t enemy_race) { return drop_table.find(enemy_race & 0xFFFF); }

double random_open_unit() { return open_unit_of(RandomDouble52()); }
// At the largest n, 2^52 - 1, n + 0.5 just fits the 53 significant bits of a double, so no
// rounding lifts the result to 1.
double open_unit_of(double n) { return (n + 0.5) * std::ldexp(1.0, -52); }

}  // namespace orvane
