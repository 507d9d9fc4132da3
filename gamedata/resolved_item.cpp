// Resolving an item id against the item-keyed tables.
#include "gamedata/resolved_item.h"

#include <cstdint>

#include "gamedata/item_records.h"
#include "gamedata/item_tables.h"

namespace orvane {
namespace {

struct weapon_choice_t {
  const weaponinf_t* weapon = nullptr;
  int32_t race = 0;
};

// Race 0 stands for either player race: the earlier row of the two in the table, race 10 when
// both are the same row.
weapon_choice_t equip_weapon(item_id id, int32_t race) {
  if (race != 0) return {find_weaponinf(id, race), race};
  const weapon_choice_t first{find_weaponinf(id, 10), 10};
  const weapon_choice_t second{find_weaponinf(id, 20), 20};
  if (second.weapon == nullptr) return first.weapon ? first : weapon_choice_t{};
  if (first.weapon == nullptr) return second;
  return second.weapon < first.weapon ? second : first;
}

// The rows other than the weapon's, for the race the weapon was chosen for.
item_t resolve_rest(item_id id, int32_t race, const weaponinf_t* weapon) {
  item_t item{.id = id.bits(), .weapon = weapon};
  if (!id.is_none()) {
    item.decor = find_decorinf_exact(id);
    if (item.decor == nullptr) item.decor = best_decorinf(id, race);
    item.extra = find_itemexinf_exact(id);
    if (item.extra == nullptr) item.extra = best_itemexinf(id, race);
  }
  item.info = find_iteminf(id, race, item.weapon, item.decor, item.extra);
  return item;
}

}  // namespace

item_t resolve_item(item_id id) { return resolve_rest(id, 0, find_weaponinf(id, 0)); }

item_t make_equip_item(item_id id, int32_t race) {
  const weapon_choice_t choice = equip_weapon(id, race);
  return resolve_rest(id, choice.race, choice.weapon);
}

bool item_pair_less(const item_t& a, const item_t& b) {
  if (a.id != b.id) return item_less(id_of(a), id_of(b));
  return reinterpret_cast<uintptr_t>(a.info) < reinterpret_cast<uintptr_t>(b.info);
}

// An item without a record orders after every item with one: comparing sort numbers only when
// both have a record, and ids otherwise, would not be a strict weak order, and a map would keep
// one item under two entries.
bool item_record_less(const item_t& a, const item_t& b) {
  if ((a.info == nullptr) != (b.info == nullptr)) return a.info != nullptr;
  if (a.info != nullptr && a.info->sort_number != b.info->sort_number) {
    return a.info->sort_number < b.info->sort_number;
  }
  return item_pair_less(a, b);
}

}  // namespace orvane
