// The player's item stock: free counts and the three rentals, recipe flags, the five shortcut
// slots, the cached material list of one item and how many of an item the stock allows to make.
// Amounts from scripts and saves are summed in 64 bits and saturated before they are stored.
#include <algorithm>
#include <limits>
#include <vector>

#include "gamedata/item_effects.h"
#include "gamedata/item_materials.h"
#include "gamedata/item_tables.h"
#include "gamedata/player/saturated.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"

namespace orvane::usual {
namespace {

const item_stock_t kNoStock{};
const std::vector<item_count_t> kNoMaterials;

// The stack limit of the item's row; 999 without one.
int32_t stack_limit(item_id item) {
  const iteminf_t* row = resolve_item(item).info;
  return row != nullptr ? row->max_count() : ITEM_MAX;
}

bool takes_entry(item_id entry, item_id item, bool same_style, bool same_plus) {
  if (entry.id != item.id) return false;
  if (same_style && entry.style != item.style) return false;
  return !same_plus || entry.plus == item.plus;
}

using open_books_t = std::vector<const recipeinf_t*>;

bool set_recipe_through(user_t& user, item_id item, bool flag, open_books_t& open);

// Each listed item of the recipe row through `set_recipe`; true when any flag was written. A book
// already being expanded is left out, so that a book listing itself, or books listing each other,
// end rather than recurse without end.
bool set_listed_recipes(user_t& user, const recipeinf_t& recipe, bool flag, open_books_t& open) {
  if (std::find(open.begin(), open.end(), &recipe) != open.end()) return false;
  open.push_back(&recipe);
  bool written = false;
  for (item_id listed : recipe.taught) {
    if (!listed.is_none()) written = set_recipe_through(user, listed, flag, open) || written;
  }
  open.pop_back();
  return written;
}

// A recipe book marks what it lists; any other item its own flag.
bool set_recipe_through(user_t& user, item_id item, bool flag, open_books_t& open) {
  if (item.is_none()) return false;
  if (const recipeinf_t* recipe = find_recipeinf(item)) {
    return set_listed_recipes(user, *recipe, flag, open);
  }
  user.stock_for_write(item).recipe = flag;
  return true;
}

}  // namespace

const item_stock_t& user_t::stock(item_id item) const {
  if (item.is_none()) return kNoStock;
  const auto found = items.find(item);
  return found == items.end() ? kNoStock : found->second;
}

item_stock_t& user_t::stock_for_write(item_id item) { return items[item]; }

item_stock_t user_t::sum_stock(item_id item, bool same_style, bool same_plus) const {
  if (item.is_none()) return {};
  if (same_style && same_plus) return stock(item);
  item_stock_t sum{};
  for (auto entry = items.lower_bound({item.id, INT8_MIN, INT8_MIN});
       entry != items.end() && entry->first.id == item.id; ++entry) {
    if (takes_entry(entry->first, item, same_style, same_plus)) sum.add(entry->second);
  }
  return sum;
}

int32_t user_t::add_item_count(item_id item, int32_t amount) {
  if (item.is_none() || amount == 0) return 0;
  item_stock_t& entry = stock_for_write(item);
  if (amount > 0) entry.had = true;
  const int64_t wanted = int64_t{entry.total} + amount;
  const int32_t total =
      static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(wanted, stack_limit(item)), 0));
  const int32_t change = saturated_i32(int64_t{total} - entry.total);
  entry.total = total;
  entry.count = saturated_i32(int64_t{entry.count} + change);
  if (change > 0 && total > 0 && is_recipe_book(resolve_item(item))) set_recipe(item, true);
  return change;
}

int32_t user_t::move_to_rental(item_id item, int32_t index, int32_t amount) {
  // A rental index from a script that names no counter moves nothing rather than writing beside
  // the three counters.
  if (item.is_none() || amount == 0 || index < 0 || index >= BTLRENTAL_MAX) return 0;
  item_stock_t& entry = stock_for_write(item);
  const int64_t free = entry.count;
  int32_t& rental = entry.rentals[index];
  const int32_t next = saturated_i32(std::max<int64_t>(std::min(free - amount, free + rental), 0));
  const int64_t moved = free - next;
  rental = saturated_i32(rental + moved);
  entry.count = next;
  return saturated_i32(moved);
}

bool user_t::set_recipe(item_id item, bool flag) {
  open_books_t open;
  return set_recipe_through(*this, item, flag, open);
}

bool user_t::set_recipe_book(item_id item, bool flag) {
  const recipeinf_t* recipe = find_recipeinf(item);
  open_books_t open;
  return recipe != nullptr && set_listed_recipes(*this, *recipe, flag, open);
}

slot_change_t user_t::set_item_slot(uint32_t slot, item_id item) {
  if (slot >= itemslots.size()) return {false, false};
  if (itemslots[slot] == item) return {true, false};
  if (!item.is_none()) {
    const auto held = std::find(itemslots.begin(), itemslots.end(), item);
    if (held != itemslots.end()) *held = {};
  }
  itemslots[slot] = item;
  return {true, true};
}

const std::vector<item_count_t>& user_t::materials_of(item_id item) {
  if (item.is_none()) return kNoMaterials;
  if (!(item == material_cache_id)) {
    material_cache_id = item;
    const iteminf_t* row = resolve_item(item).info;
    material_cache = row != nullptr ? materials(*row) : std::vector<item_count_t>{};
  }
  return material_cache;
}

craftable_t user_t::craftable_counts(item_id item) {
  const std::vector<item_count_t>& needs = materials_of(item);
  if (needs.empty()) return {0, 0};
  uint32_t exact = std::numeric_limits<uint32_t>::max();
  uint32_t any = exact;
  for (const item_count_t& need : needs) {
    // A free count below 0 (items rented beyond the total) allows nothing.
    const auto made_from = [&](int32_t free) {
      return static_cast<uint32_t>(std::max(free, 0)) / static_cast<uint32_t>(need.count);
    };
    exact = std::min(exact, made_from(stock(need.item).count));
    any = std::min(any, made_from(sum_stock(need.item, false, false).count));
  }
  const uint32_t room =
      static_cast<uint32_t>(std::max<int64_t>(int64_t{stack_limit(item)} - stock(item).total, 0));
  if (exact != 0) exact = std::min(exact, room);
  if (any != 0) any = std::min(any, room);
  return {exact, any};
}

}  // namespace orvane::usual
