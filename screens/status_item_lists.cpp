// The status menu's choice lister and assortment lister.
#include "screens/status_item_lists.h"

#include <array>
#include <map>
#include <optional>

#include "gamedata/item_effects.h"
#include "gamedata/item_records.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"

namespace orvane::usual {
namespace {

// Turns the player's stock into display rows and supplies the button layout for each tab.
// status_choice_lister first folds the normal and rare stock of an item into one map entry, then
// walks that map in item_order, so a rare row lands directly after its normal row.
constexpr int32_t kHiddenFlag = 0x04;

// The stock records of one id and plus level, by style (0 normal, 1 rare).
using styled_stock_t = std::array<std::optional<ITEMSTOCK>, 2>;

bool ever_had(const ITEMSTOCK& stock) { return stock.recipe || stock.had || stock.total >= 1; }

itemchoice_t choice_of(const item_t& item, int32_t count, bool detail) {
  return {item, count > 0 ? 1 : -1, {int64_t{count}}, detail};
}

std::vector<int32_t> assortments_of(int32_t tab) {
  switch (tab) {
    case 1: return {1, 2, 0, 29, 30, 31};
    case 3: return {1, 2, 0, 25, 26, 27, 28, 0, 29, 30, 31};
    case 4: return {1, 2, 0, 7, 8, 9, 10, 11, 12, 0, 29, 30, 31};
    case 5: return {1, 2, 0, 7, 9, 11};
    default: return {1, 2};
  }
}

}  // namespace

std::vector<itemchoice_t> status_choice_lister(const user_t& user) {
  std::map<item_id, styled_stock_t, item_order> working;
  for (const auto& [id, stock] : user.items) {
    if (id.is_none() || !(stock.recipe || stock.had || stock.total > 0)) continue;
    // Only the normal and the rare form have a row.
    if (id.style != 0 && id.style != 1) continue;
    // The key is forced to style 0 so that both forms meet: id 7, plus 2 in style 1 goes to key
    // {7, 0, 2}, element 1.
    working[item_id{id.id, 0, id.plus}][static_cast<size_t>(id.style)] = stock;
  }
  std::vector<itemchoice_t> rows;
  rows.reserve(working.size() * 2);
  for (const auto& [key, stocks] : working) {
    const item_t plain = resolve_item(key);
    if (plain.info == nullptr || (plain.info->flags & kHiddenFlag) != 0) continue;
    if (plain.info->kind == 5 && plain.info->subtype != 501 && lacks_fixtureinf(plain)) continue;
    // When only the rare form was had, the normal row still appears, with count 0 and detail
    // false.
    const ITEMSTOCK normal = stocks[0].value_or(ITEMSTOCK{});
    rows.push_back(choice_of(plain, normal.total, ever_had(normal)));
    if (plain.info->kind != 3 && plain.info->kind != 4) continue;
    const ITEMSTOCK rare_stock = stocks[1].value_or(ITEMSTOCK{});
    if (!ever_had(rare_stock)) continue;
    item_t rare = resolve_item(item_id{key.id, 1, key.plus});
    // A rare form without an item row of its own borrows the normal form's.
    if (rare.info == nullptr) rare.info = plain.info;
    rows.push_back(choice_of(rare, rare_stock.total, true));
  }
  return rows;
}

const std::vector<int32_t>& status_assortment_lister(int32_t tab) {
  static std::map<int32_t, std::vector<int32_t>> lists;
  const auto found = lists.find(tab);
  if (found != lists.end()) return found->second;
  // Map nodes stay put when others are inserted, so references handed out earlier remain valid.
  return lists.emplace(tab, assortments_of(tab)).first->second;
}

}  // namespace orvane::usual
