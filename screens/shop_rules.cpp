// The shop's lists and rules.
#include "screens/shop_rules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "gamedata/btl_config.h"
#include "gamedata/btl_text.h"
#include "gamedata/item_display_name.h"
#include "gamedata/item_effects.h"
#include "gamedata/item_records.h"
#include "gamedata/item_tables.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "script/script_vars.h"

namespace orvane::usual {
namespace {

// Decides what the shop lists, at what price, and whether a row can be decided. The two list
// functions turn the player's data into choices whose numbers are, in order, a can-trade flag, a
// price and a count; shop_make_itemdat() reads them back by those positions, so both sides must
// change together. Items that fail a buy or sell check stay listed with the flag at 0.
// sync_recipe_books() stands apart: it changes the player's stock so that recipe books match the
// recipes known.
constexpr int32_t kNotForSale = 2;
constexpr uint32_t kRareFactorEntry = 2;
constexpr uint32_t kShopRulesMoneyAmountText = 7;

const ITEMSTOCK& stock_of(const user_t& user, item_id id) { return user.stock(id); }

// Whether one of the book's listed recipes (at most eight, non-zero ids) is unknown.
bool teaches_unknown(const recipeinf_t& book, const user_t& user) {
  for (const item_id taught : book.taught) {
    if (!taught.is_none() && !stock_of(user, taught).recipe) return true;
  }
  return false;
}

// The first guild size item is never sold. The second is refused once GuildSize is above 0 or the
// third is owned, while the third stays on offer until GuildSize reaches 2, so it can be bought
// without the second. Whatever passes these tests can be owned once.
bool facility_buyable(const item_t& item, const user_t& user, int32_t owned) {
  const int16_t id = id_of(item).id;
  const int32_t guild_size = GetScriptVar("GuildSize");
  if (id == kGuildSizeItems[0]) return false;
  if (id == kGuildSizeItems[1]) {
    if (guild_size > 0) return false;
    if (user.sum_stock({kGuildSizeItems[2], 0, 0}, false, false).total > 0) return false;
  }
  if (id == kGuildSizeItems[2] && guild_size >= 2) return false;
  return owned <= 0;
}

// Builds a tab's list on first use and keeps it. Callers may hold the returned reference, since a
// std::map does not move its elements when others are added.
const std::vector<int32_t>& kept_list(std::map<int32_t, std::vector<int32_t>>& lists, int32_t tab,
                                      std::vector<int32_t> (*make)(int32_t)) {
  const auto found = lists.find(tab);
  if (found != lists.end()) return found->second;
  return lists.emplace(tab, make(tab)).first->second;
}

std::vector<int32_t> buy_list(int32_t tab) {
  switch (tab) {
    case 3: return {1, 2, 0, 25, 26, 27, 28};
    case 4: return {1, 2, 0, 7, 8, 9, 10, 11, 12};
    case 5: return {1, 2, 0, 7, 9, 11};
    default: return {1, 2};
  }
}

// Tabs 3 and 4 repeat their buy lists and add 0, 29, 30, 31. Tab 1 has its own list only here, and
// tab 5 only when buying.
std::vector<int32_t> sell_list(int32_t tab) {
  switch (tab) {
    case 1: return {1, 2, 0, 29, 30, 31};
    case 3: return {1, 2, 0, 25, 26, 27, 28, 0, 29, 30, 31};
    case 4: return {1, 2, 0, 7, 8, 9, 10, 11, 12, 0, 29, 30, 31};
    default: return {1, 2};
  }
}

}  // namespace

bool is_unique_item(const item_t& item) { return is_kind5_sub501(item); }

int64_t rare_sell_price(int32_t sell_price, double factor) {
  return static_cast<int64_t>(std::nearbyint(static_cast<double>(sell_price) * factor));
}

// Only style 1 is scaled by the configured factor; without that entry the plain price stands. A
// null info gives 0, which shop_sellable() treats as not sellable.
int64_t shop_sell_price(const item_t& item) {
  if (item.info == nullptr) return 0;
  if (id_of(item).style != 1) return item.info->sell_price;
  const config_value_t factor = get_btl_config(kRareFactorEntry);
  return rare_sell_price(item.info->sell_price, factor.found ? factor.value : 1.0);
}

// The smaller of what the money buys and what the stack still holds: 1000 money at 300 each with
// 97 of 99 owned gives min(3, 2) = 2. It goes negative when more than the limit is owned. The
// price check also prevents a division by zero.
int64_t shop_buy_maximum(int64_t money, int64_t unit_price, int32_t stack_limit, int64_t owned) {
  if (unit_price <= 0) return 0;
  return std::min(money / unit_price, int64_t{stack_limit} - owned);
}

bool shop_buyable(const item_t& item, const user_t& user, int32_t owned) {
  const iteminf_t* info = item.info;
  // Having a price and the money for one copy comes first and binds every kind of item below.
  if (info == nullptr || info->buy_price <= 0 || user.money < info->buy_price) return false;
  if (is_facility_item(item)) return facility_buyable(item, user, owned);
  if (info->kind == 6) return owned < 1;
  if (is_recipe_book(item)) {
    // The first copy can always be bought; a further one only while the book still lists a recipe
    // the player lacks.
    if (owned < 1) return true;
    const recipeinf_t* book = find_recipeinf(id_of(item));
    return book != nullptr && teaches_unknown(*book, user);
  }
  if (owned >= info->max_count()) return false;
  return !is_unique_item(item) || owned < 1;
}

bool shop_sellable(const item_t& item, const user_t&) { return shop_sell_price(item) > 0; }

// Selling goes by stock.count, whereas the buy list shows and tests stock.total.
bool shop_lists_item(const item_t& item, const ITEMSTOCK& stock) {
  if (id_of(item).is_none() || item.info == nullptr || stock.count <= 0) return false;
  if ((item.info->flags & kNotForSale) != 0) return false;
  return !is_unique_item(item) && !is_facility_item(item);
}

std::vector<itemchoice_t> shop_list_buy_choices(const user_t& user) {
  std::vector<itemchoice_t> choices;
  for (const item_id id : user.sell_items) {
    if (id.is_none()) continue;
    const item_t item = resolve_item(id);
    if (item.info == nullptr) continue;
    const int32_t owned = stock_of(user, id).total;
    choices.push_back(
        {item, 0, {shop_buyable(item, user, owned) ? 1 : 0, item.info->buy_price, owned}, false});
  }
  return choices;
}

std::vector<itemchoice_t> shop_list_sell_choices(const user_t& user) {
  std::vector<itemchoice_t> choices;
  for (const auto& [id, stock] : user.items) {
    const item_t item = resolve_item(id);
    if (!shop_lists_item(item, stock)) continue;
    choices.push_back(
        {item, 0, {shop_sellable(item, user) ? 1 : 0, shop_sell_price(item), stock.count}, false});
  }
  return choices;
}

std::string shop_amount_text(const item_t& item, int64_t count) {
  if (is_unique_item(item) && count != 0) return btl_text(kShopRulesMoneyAmountText, "");
  if (is_recipe_book(item)) return count > 0 ? "1" : "0";
  return std::to_string(count);
}

// A positive availability enables the row and a negative one disables it, whatever the flag says;
// 0 leaves it to the flag. Missing numbers count as 0.
itemdat_t shop_make_itemdat(const user_t&, const itemchoice_t& choice, item_id reference,
                            int32_t page_kind) {
  itemdat_t entry;
  entry.item = choice.item;
  entry.numbers = choice.numbers;
  const int64_t flag = choice.numbers.size() > 0 ? choice.numbers[0] : 0;
  const int64_t price = choice.numbers.size() > 1 ? choice.numbers[1] : 0;
  const int64_t count = choice.numbers.size() > 2 ? choice.numbers[2] : 0;
  entry.enabled = choice.availability > 0 || (choice.availability == 0 && flag != 0);
  entry.show_icon = false;
  entry.tab_mode = page_kind;
  // Style is left out of the comparison, so the reference marks an item of the same id and plus in
  // any style.
  const auto same = [&](item_id id) { return id.id == reference.id && id.plus == reference.plus; };
  const recipeinf_t* book =
      is_recipe_book(entry.item) && entry.enabled ? find_recipeinf(id_of(entry.item)) : nullptr;
  // An enabled book is marked when it teaches the reference item, and the scan ends at its first
  // empty slot. A disabled book is compared by its own id.
  if (book != nullptr) {
    for (const item_id taught : book->taught) {
      if (taught.is_none()) break;
      if (same(taught)) entry.marked = true;
    }
  } else {
    entry.marked = same(id_of(entry.item));
  }
  entry.texts[0] = item_name(entry.item);
  entry.texts[1] = std::to_string(price);
  entry.texts[2] = shop_amount_text(entry.item, count);
  return entry;
}

const std::vector<int32_t>& shop_buy_assortments(int32_t tab) {
  // Buying and selling keep separate maps because the same tab number has different lists in each.
  static std::map<int32_t, std::vector<int32_t>> lists;
  return kept_list(lists, tab, buy_list);
}

const std::vector<int32_t>& shop_sell_assortments(int32_t tab) {
  static std::map<int32_t, std::vector<int32_t>> lists;
  return kept_list(lists, tab, sell_list);
}

void sync_recipe_books(user_t& user) {
  for (const recipeinf_t* book = recipe_table.begin(); book != recipe_table.end(); ++book) {
    if (book->sort_number == 0) continue;
    int32_t listed = 0, known = 0;
    for (const item_id taught : book->taught) {
      if (taught.is_none()) continue;
      ++listed;
      if (stock_of(user, taught).recipe) ++known;
    }
    // Without this test a book listing nothing would have 0 known of 0 listed, count as complete
    // and be given to the player.
    if (listed == 0 || book->id.is_none()) continue;
    const ITEMSTOCK& stock = stock_of(user, book->id);
    // With 2 of 3 recipes known, the held copies are taken away; once the third is known, one copy
    // is given back.
    if (known == listed) {
      // One copy only while the book has none: a copy per visit could be sold again and again.
      if (stock.total == 0) user.add_item_count(book->id, 1);
    } else if (stock.count > 0) {
      user.add_item_count(book->id, -stock.count);
    }
  }
}

}  // namespace orvane::usual
