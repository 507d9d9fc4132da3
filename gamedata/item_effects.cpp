// Effect lists expanded from the item's rows, and the kind tests on its item row.
#include "gamedata/item_effects.h"

#include <algorithm>

#include "gamedata/ability_tables.h"
#include "gamedata/item_tables.h"
#include "gamedata/resolved_item.h"

namespace orvane {
namespace {

// Picks the one row of a resolved item that supplies its effects, expands that row's effect set
// and sorts the result by kind. The sort is stable, so effects of equal kind keep the order of the
// expansion. The lists hold pointers to effect records, not copies.
effect_list_t by_kind(effect_list_t effects) {
  std::stable_sort(effects.begin(), effects.end(),
                   [](const availinf_t* a, const availinf_t* b) { return a->kind < b->kind; });
  return effects;
}

// Reads `decor` without a test, so callers check it for null first.
effect_list_t decoration_avails(const item_t& item) {
  return item.decor->avails(id_of(item).style);
}

}  // namespace

// The extra row is not consulted here: an item with both an extra and a weapon row gives the
// weapon's effects, while `avails` gives the extra row's.
effect_list_t equip_avails(const item_t& item) {
  if (item.decor != nullptr) return by_kind(decoration_avails(item));
  if (item.weapon != nullptr) return by_kind(collect_avails(item.weapon->effect_set, 0));
  return {};
}

effect_list_t avails(const item_t& item) {
  if (item.decor != nullptr) return by_kind(decoration_avails(item));
  if (item.extra != nullptr) return by_kind(collect_avails(extra_effect_set(*item.extra), 0));
  if (item.weapon != nullptr) return by_kind(collect_avails(item.weapon->effect_set, 0));
  return {};
}

bool lacks_fixtureinf(const item_t& item) { return find_fixtureinf(id_of(item)) == nullptr; }

bool is_kind5_sub501(const item_t& item) {
  return item.info != nullptr && item.info->kind == 5 && item.info->subtype == 501;
}

bool is_recipe_book(const item_t& item) {
  return item.info != nullptr && item.info->kind == 900 && item.info->subtype == 900;
}

// The fixture search runs last, only for rows of kind 5 with a subtype other than 501.
bool is_facility_item(const item_t& item) {
  return item.info != nullptr && item.info->kind == 5 && item.info->subtype != 501 &&
         lacks_fixtureinf(item);
}

}  // namespace orvane
