// Every game table, registered at start with its loaders in the order the game lists them; the
// unit, map, bound and voice tables follow the others. Nothing is read until a table's first use.
#include "gamedata/field_voice_tables.h"
#include "gamedata/race_tables.h"

namespace orvane {

race_table_t race_table(race_table_t::loader(true, "btlRace", true));
player_table_t player_table(player_table_t::loader(true, "btlPlayer", true));
drop_table_t drop_table(drop_table_t::loader(true, "btlDrop", true));
enemy_table_t enemy_table(enemy_table_t::loader(true, "btlEnemy", true));
unit_table_t unit_table(unit_table_t::loader(true, "btlUnit", true));
map_table_t map_table(map_table_t::loader(true, "btlMap", true));
bound_table_t bound_table(bound_table_t::loader(true, "btlBound", true));
voice_table_t voice_table(voice_table_t::loader(true, "btlVoice", true));

}  // namespace orvane
