// The race, player, enemy, unit and drop tables, each read from its one file on first use, with
// their lookups and the uniform random number of the drop roll.
#pragma once

#include <cstdint>

#include "gamedata/fld.h"
#include "gamedata/race_records.h"

namespace orvane {

using race_table_t = fld_t<raceinf_t, raceinf_t::_less_race>;
using player_table_t = fld_t<playerinf_t, playerinf_t::_less_race>;
using enemy_table_t = fld_t<enemyinf_t, enemyinf_t::_less_race>;
using unit_table_t = fld_t<battle::unitinf_t, battle::unitinf_t::_less_race>;
using drop_table_t = fld_t<dropinf_t, dropinf_t::_less_race>;

extern race_table_t race_table;      // "btlRace"
extern player_table_t player_table;  // "btlPlayer"
extern enemy_table_t enemy_table;    // "btlEnemy"
extern unit_table_t unit_table;      // "btlUnit"
extern drop_table_t drop_table;      // "btlDrop"

const raceinf_t* find_raceinf(int32_t race);
// The row of the id, else for a styled id the plain race's.
const playerinf_t* find_playerinf(uint32_t id);
const playerinf_t* find_playerinf_exact(uint32_t id);
// The row of the id, else of the plainer ids the enemy table falls back to.
const enemyinf_t* find_enemyinf(uint32_t id);
const enemyinf_t* find_enemyinf_exact(uint32_t id);
// The row of the id, else of the plainer ids the unit table falls back to.
const battle::unitinf_t* find_unitinf(uint32_t id);
const battle::unitinf_t* find_unitinf_exact(uint32_t id);
// The drops of an enemy race, keyed by its low 16 bits.
const dropinf_t* find_dropinf(uint32_t enemy_race);

// A uniform random number strictly between 0 and 1 from the shared generator.
double random_open_unit();
// (n + 0.5) x 2^-52 for a 52-bit integer n: 2^-53 for 0, 1 - 2^-53 for the largest.
double open_unit_of(double n);

}  // namespace orvane
