// Every game table, registered at start with its loaders in the order the game lists them; the
// unit, map, bound and voice tables follow the others. Nothing is read until a table's first use.
#include "gamedata/ability_tables.h"
#include "gamedata/action_tables.h"
#include "gamedata/field_voice_tables.h"
#include "gamedata/item_tables.h"
#include "gamedata/quest_title_tables.h"
#include "gamedata/race_tables.h"
#include "gamedata/recipe_conversions.h"

namespace orvane {

// Defines the game's table objects, each built from loaders that name a file and say whether it
// has a header. Construction only records the loaders; the first access to a table runs them,
// once, so a table that comes up empty is not read again. The leading flag lets a file's buffer
// serve directly as the table's rows, which takes effect only when the table has a single loader.
// With several loaders the rows are merged in the order given here.
item_table_t item_table(item_table_t::loader(true, "item", false),
                        item_table_t::loader<recipeinf_t>(false, "btlRecipe", true));
item_icon_table_t item_icon_table(item_icon_table_t::loader(true, "icon", false),
                                  item_icon_table_t::loader<recipeinf_t>(false, "btlRecipe", true));
recipe_table_t recipe_table(recipe_table_t::loader(true, "btlRecipe", true));
fixture_table_t fixture_table(fixture_table_t::loader(true, "gldFixture", false));
race_table_t race_table(race_table_t::loader(true, "btlRace", true));
weapon_table_t weapon_table(weapon_table_t::loader(true, "btlWeapon", true));
decor_table_t decor_table(decor_table_t::loader(true, "btlDecor", true));
item_extra_table_t item_extra_table(item_extra_table_t::loader(true, "btlItem", true));
player_table_t player_table(player_table_t::loader(true, "btlPlayer", true));
action_table_t action_table(action_table_t::loader(true, "btlAction", true));
// Four files of one row type form one table. If the table is sorted, the sort is stable, so among
// equal keys the row from the earlier file comes first and is the one a lookup returns; reordering
// the loaders can change results.
action2_table_t action2_table(action2_table_t::loader(true, "btlAction2p", true),
                              action2_table_t::loader(true, "btlAction2p1", true),
                              action2_table_t::loader(true, "btlAction2p2", true),
                              action2_table_t::loader(true, "btlAction2e", true));
ability_table_t ability_table(ability_table_t::loader(true, "btlAvail", true));
image_table_t image_table(image_table_t::loader(true, "btlImage", true));
quest_table_t quest_table(quest_table_t::loader(true, "btlQuest", true));
quest_reward_table_t quest_reward_table(quest_reward_table_t::loader(true, "btlQuestItem", true));
drop_table_t drop_table(drop_table_t::loader(true, "btlDrop", true));
oracle_table_t oracle_table(oracle_table_t::loader(true, "btlOracle", true));
title_table_t title_table(title_table_t::loader(true, "btlTitle", true));
separator_table_t separator_table(separator_table_t::loader(true, "btlSeparator", true));
enemy_table_t enemy_table(enemy_table_t::loader(true, "btlEnemy", true));
unit_table_t unit_table(unit_table_t::loader(true, "btlUnit", true));
map_table_t map_table(map_table_t::loader(true, "btlMap", true));
// Kept in file order, unlike the map and voice tables: pattern lines carry no shape id of their
// own, so their position is what ties them to a shape.
bound_table_t bound_table(bound_table_t::loader(true, "btlBound", true));
voice_table_t voice_table(voice_table_t::loader(true, "btlVoice", true));

}  // namespace orvane
