// The rows of the equipment page: which of the player's items a character can put into the weapon or
// the decor slot, each row's texts and icon, the list's order, and what deciding a row does to the
// character's equipment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/item_id.h"
#include "gamedata/item_records.h"
#include "menu2/image_quad.h"
#include "services/game_database.h"

namespace orvane::usual {

class unit_t;
class user_t;

// One candidate of the list.
struct equip_row_t {
  item_t item;
  std::string name;         // with the plus level
  std::string first_line;   // the first description line
  std::string action_name;  // of the weapon's first action; empty without one
  std::string level_text;   // "Lv.%d"; empty without a weapon row
  image_quad_t icon;        // the small icon; empty without an icon row
  bool enabled = true;
};

// The weapon's non-zero action ids counted from the first up to the first zero, at least 1.
int32_t weapon_level(const weaponinf_t& weapon);

// The order number of the list: the btlItem row's, else the item row's, else 2147483647.
int64_t equip_order_number(const item_t& item);

// The list order: rows without data (null) after all others; by order number, then by item id.
bool equip_row_less(const equip_row_t* a, const equip_row_t* b);

// The items of the player's stock that the character may put into the slot, in item id order: the
// one in the slot whatever its free count, the others with a free piece. Ids without an item row
// are left out.
std::vector<item_t> equip_candidates(const user_t& user, const unit_t& unit, int32_t slot);

// The row of a candidate; its small icon centred on the point at the scale.
equip_row_t make_equip_row(const item_t& item, screen_point_t icon_at, float scale);

// The list as shown: for the decor list the empty row (null) first, then the rows in list order.
std::vector<const equip_row_t*> equip_list_order(const std::vector<equip_row_t>& rows,
                                                 int32_t slot);

// The first list entry holding the item, or -1.
int32_t equip_index_of(const std::vector<const equip_row_t*>& list, item_id id);

// What a decide did: the sound to play (null: nothing happened) and whether the character's
// equipment is to be shown anew.
struct equip_decision_t {
  const char* sound = nullptr;
  bool changed = false;
};

// The decide on a list entry: the empty row (null) takes the slot's item off, an enabled row puts
// its item on; a disabled row does nothing.
equip_decision_t equip_decide(unit_t& unit, int32_t slot, const equip_row_t* row);

}  // namespace orvane::usual
