// The equipment page's candidates, rows, order and decide.
#include "screens/equip_rows.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "gamedata/action_tables.h"
#include "gamedata/item_descriptions.h"
#include "gamedata/item_display_name.h"
#include "gamedata/item_tables.h"
#include "gamedata/player/unit.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "screens/status_show.h"

namespace orvane::usual {

// Turns the player's stock into the list of the equipment page and carries out the choice made
// there. equip_candidates picks the items, make_equip_row gives each its texts and icon,
// equip_list_order returns pointers into the caller's rows, and equip_decide applies the chosen
// entry to the unit. A null entry stands for taking the item off, so the order, search and decide
// functions accept it. The rows must outlive the ordered list and must not be moved while it is in
// use.
int32_t weapon_level(const weaponinf_t& weapon) {
  int32_t level = 0;
  for (const int32_t action : weapon.actions) {
    if (action == 0) break;
    ++level;
  }
  return std::max(level, 1);
}

int64_t equip_order_number(const item_t& item) {
  if (item.extra != nullptr) return item.extra->order_number;
  if (item.info != nullptr) return item.info->sort_number;
  return INT32_MAX;
}

bool equip_row_less(const equip_row_t* a, const equip_row_t* b) {
  // Two nulls compare as false, which keeps this a strict weak ordering, as std::sort requires.
  if (a == nullptr || b == nullptr) return a != nullptr;
  const int64_t first = equip_order_number(a->item), second = equip_order_number(b->item);
  if (first != second) return first < second;
  return item_less(id_of(a->item), id_of(b->item));
}

std::vector<item_t> equip_candidates(const user_t& user, const unit_t& unit, int32_t slot) {
  std::vector<item_t> candidates;
  // Other slots are refused before slot is used as an index into unit.equips.
  if (slot != EQUIPTYPE_Weapon && slot != EQUIPTYPE_Decor) return candidates;
  const item_id equipped = id_of(unit.equips[slot]);
  for (const auto& [id, stock] : user.items) {
    if (!(id == equipped) && stock.count <= 0) continue;
    if (id.is_none()) continue;
    const item_t item = make_equip_item(id, unit.race());
    if (item.info == nullptr) continue;
    if ((slot == EQUIPTYPE_Weapon ? item.weapon == nullptr : item.decor == nullptr)) continue;
    if (item.info->equip_side() != slot || !unit.equip_slot_for(item).allowed) continue;
    candidates.push_back(item);
  }
  return candidates;
}

equip_row_t make_equip_row(const item_t& item, screen_point_t icon_at, float scale) {
  equip_row_t row;
  row.item = item;
  row.name = item_name(item);
  row.first_line = first_description_text(item);
  if (item.weapon != nullptr) {
    if (const actioninf_t* action = find_actioninf(item.weapon->actions[0]))
      row.action_name = std::string(action->name_text());
    char text[32];
    std::snprintf(text, sizeof text, "Lv.%d", weapon_level(*item.weapon));
    row.level_text = text;
  }
  const itemiconinf_t* icon = find_itemiconinf_exact(id_of(item));
  if (icon == nullptr) icon = best_itemiconinf(id_of(item));
  if (icon != nullptr) {
    // An icon field of "abc" gives "icon\abc_s". Without an icon row the quad stays as it was
    // made.
    const std::string file = "icon\\" + std::string(field_text(icon->icon)) + "_s";
    set_quad_from_file(row.icon, file.c_str(), icon_at, scale);
  }
  return row;
}

std::vector<const equip_row_t*> equip_list_order(const std::vector<equip_row_t>& rows,
                                                 int32_t slot) {
  std::vector<const equip_row_t*> list;
  list.reserve(rows.size() + 1);
  // The empty row stays first: only the rows with data are sorted.
  if (slot == EQUIPTYPE_Decor) list.push_back(nullptr);
  // Sorting starts behind the null entry, at index 1 for the decor list and 0 otherwise, because
  // equip_row_less would move a null to the end.
  const size_t first = list.size();
  for (const equip_row_t& row : rows) list.push_back(&row);
  std::sort(list.begin() + static_cast<std::ptrdiff_t>(first), list.end(), equip_row_less);
  return list;
}

int32_t equip_index_of(const std::vector<const equip_row_t*>& list, item_id id) {
  for (size_t at = 0; at < list.size(); ++at) {
    if (list[at] != nullptr && id_of(list[at]->item) == id) return static_cast<int32_t>(at);
  }
  return -1;
}

// changed is true only when the unit accepted the step, so a refused unequip or equip gives the
// other sound and no new display.
equip_decision_t equip_decide(unit_t& unit, int32_t slot, const equip_row_t* row) {
  if (row == nullptr) {
    if (unit.unequip(slot).removed) return {"se001", true};
    return {"se003", false};
  }
  if (!row->enabled) return {};
  if (unit.equip(row->item).allowed) return {"se001", true};
  return {"se003", false};
}

}  // namespace orvane::usual
