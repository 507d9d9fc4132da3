// The lookups of the item-keyed tables: exact rows by binary search, best matches among the rows
// of the same 16-bit number.
#include "gamedata/item_tables.h"

#include "gamedata/ability_tables.h"
#include "gamedata/item_best_match.h"

namespace orvane {
namespace {

// The rule object carries the wanted race where a table needs one, so tables that ignore race
// share this helper by passing never_race_rule{}.
template <typename Table, typename RaceRule>
auto best_in(Table& table, item_id id, RaceRule matches) {
  return best_match(table.begin(), table.end(), id, matches);
}

// The exact row, else the best match; null for no item.
template <typename Exact, typename Best>
auto exact_or_best(item_id id, Exact exact, Best best) -> decltype(exact(id)) {
  // The return type is spelled out from `exact`, because this nullptr and the row pointers below
  // would not deduce to one type.
  if (id.is_none()) return nullptr;
  if (auto row = exact(id)) return row;
  return best(id);
}

}  // namespace

const recipeinf_t* find_recipeinf(item_id id) {
  return exact_or_best(id, find_recipeinf_exact, best_recipeinf);
}
const recipeinf_t* find_recipeinf_exact(item_id id) { return recipe_table.find(id); }
const recipeinf_t* best_recipeinf(item_id id) {
  return best_in(recipe_table, id, never_race_rule{});
}

const itemiconinf_t* find_itemiconinf(item_id id) {
  return exact_or_best(id, find_itemiconinf_exact, best_itemiconinf);
}
const itemiconinf_t* find_itemiconinf_exact(item_id id) { return item_icon_table.find(id); }
const itemiconinf_t* best_itemiconinf(item_id id) {
  return best_in(item_icon_table, id, never_race_rule{});
}

const fixtureinf_t* find_fixtureinf(item_id id) {
  return exact_or_best(id, find_fixtureinf_exact, best_fixtureinf);
}
const fixtureinf_t* find_fixtureinf_exact(item_id id) { return fixture_table.find(id); }
const fixtureinf_t* best_fixtureinf(item_id id) {
  return best_in(fixture_table, id, never_race_rule{});
}

const weaponinf_t* find_weaponinf(item_id id, int32_t race) {
  // `exact_or_best` hands both callables nothing but the id, so the race travels in the capture
  // and has no effect unless the exact lookup fails.
  return exact_or_best(id, find_weaponinf_exact,
                       [race](item_id key) { return best_weaponinf(key, race); });
}
const weaponinf_t* find_weaponinf_exact(item_id id) { return weapon_table.find(id); }
const weaponinf_t* best_weaponinf(item_id id, int32_t race) {
  return best_in(weapon_table, id, race_field_rule{race});
}

const iteminf_t* find_iteminf(item_id id, int32_t race, const weaponinf_t* weapon,
                              const decorinf_t* decor, const itemexinf_t* extra) {
  // Without this test an empty id passed together with a weapon row would return that weapon's
  // item row.
  if (id.is_none()) return nullptr;
  if (const iteminf_t* row = find_iteminf_exact(id)) return row;
  // A row found by best match names the item whose row stands for this one.
  const item_id named[] = {weapon ? weapon->id : item_id{}, decor ? decor->id : item_id{},
                           extra ? item_id_of(*extra) : item_id{}};
  // The array order is the priority. A null row leaves a default id in its place, which is
  // skipped. For example, if id 500 style 2 has no item row but the weapon given is 500 style 0,
  // the item row of 500 style 0 is returned and nothing is scored.
  for (const item_id other : named) {
    if (other.is_none()) continue;
    // Exact lookups only: a best match here could end the loop before a later row's exact item was
    // tried.
    if (const iteminf_t* row = find_iteminf_exact(other)) return row;
  }
  // Scored on the id asked for, not on those of the given rows; the race matters only at this
  // point.
  return best_iteminf(id, race);
}
const iteminf_t* find_iteminf_exact(item_id id) { return item_table.find(id); }
const iteminf_t* best_iteminf(item_id id, int32_t race) {
  return best_in(item_table, id, no_race_field_rule{race});
}

std::vector<const availinf_t*> decorinf_t::avails(int8_t style) const {
  return collect_avails(effect_set, style);
}

// Decorations and extra items have no cascade here, so a caller wanting the fallback makes the
// second call itself.
const decorinf_t* find_decorinf_exact(item_id id) { return decor_table.find(id); }
const decorinf_t* best_decorinf(item_id id, int32_t race) {
  return best_in(decor_table, id, no_race_field_rule{race});
}

// These rows are sorted by `itemexinf_less`, and their id is read through `item_id_of`.
const itemexinf_t* find_itemexinf_exact(item_id id) { return item_extra_table.find(id); }
const itemexinf_t* best_itemexinf(item_id id, int32_t race) {
  return best_in(item_extra_table, id, no_race_field_rule{race});
}

}  // namespace orvane
