// Building the tab lists.
#include "screens/item_selector.h"

#include "gamedata/btl_text.h"
#include "gamedata/item_display_name.h"
#include "gamedata/item_records.h"
#include "gamedata/player/user.h"
#include "gamedata/quest_title_tables.h"
#include "gamedata/resolved_item.h"
#include "modes/item_list_order.h"

namespace orvane::usual {
namespace {

// Sorts a player's item choices into tab lists, where tab 1 collects every accepted entry and tabs
// 2 to 8 hold them by kind. build_tab_lists empties the lists, has the maker turn each choice into
// an entry, and asks tab_of_item where it belongs. Entries keep the lister's order.
constexpr uint32_t kMoneyAmountText = 7;

}  // namespace

item_id reference_item(const user_t& user) {
  // Only the first quest slot is looked at; an empty slot or an unknown quest gives an empty id.
  if (user.quest_slots[0] == 0) return {};
  const questinf_t* quest = find_questinf(user.quest_slots[0]);
  return quest != nullptr ? quest->delivery_item() : item_id{};
}

std::array<uint32_t, 2> tab_image_ids(int32_t tab) {
  static constexpr std::array<std::array<uint32_t, 2>, 8> kImages = {{{551, 558},
                                                                      {552, 559},
                                                                      {553, 560},
                                                                      {554, 561},
                                                                      {555, 562},
                                                                      {556, 563},
                                                                      {557, 564},
                                                                      {607, 611}}};
  if (tab < 1 || tab > 8) return {0, 0};
  return kImages[static_cast<size_t>(tab - 1)];
}

int32_t tab_of_item(const itemdat_t& entry) {
  if (entry.item.info == nullptr || id_of(entry.item).is_none()) return 0;
  const int32_t kind = entry.item.info->kind;
  if (kind >= 2 && kind <= 5) return kind;
  // Kinds 6 and 900 reach tabs 7 and 8 only in tab mode 2; otherwise 0 keeps them off every tab,
  // tab 1 included.
  if (kind == 6) return entry.tab_mode == 2 ? 7 : 0;
  if (kind == 900) return entry.tab_mode == 2 ? 8 : 0;
  return 6;
}

itemdat_t make_itemdat(const user_t&, const itemchoice_t& choice, item_id reference) {
  itemdat_t entry;
  const int64_t amount = choice.numbers.at(0);
  // A nonzero availability overrides the amount: -1 disables a row even with 5 owned, 1 enables it
  // at 0. Zero leaves it to the amount.
  entry.enabled = choice.availability != 0 ? choice.availability > 0 : amount > 0;
  entry.show_icon = choice.show_icon;
  entry.item = choice.item;
  entry.numbers = choice.numbers;
  const item_id id = id_of(entry.item);
  entry.marked = id.id == reference.id && id.plus == reference.plus;
  entry.texts[0] = item_number_text(entry.item);
  entry.texts[1] = item_name(entry.item);
  entry.texts[2] = std::to_string(amount);
  const iteminf_t* info = entry.item.info;
  // For this subtype a fixed text replaces the count, but an amount of zero still shows as "0".
  if (amount != 0 && info != nullptr && info->kind == 5 && info->subtype == 501)
    entry.texts[2] = btl_text(kMoneyAmountText, "");
  return entry;
}

void item_selector_t::build_tab_lists(tab_lists_t& lists, const std::vector<int32_t>& requested,
                                      const choice_lister_t& lister,
                                      const item_maker_t& maker) const {
  destroy_tab_lists(lists);
  const item_id reference = reference_item(*user);
  bool appended = false;
  for (const itemchoice_t& choice : lister(*user)) {
    if (id_of(choice.item).is_none() || choice.item.info == nullptr) continue;
    itemdat_t entry = maker(*user, choice, reference);
    const int32_t tab = tab_of_item(entry);
    if (tab == 0) continue;
    // Tab 1 takes a copy first, since the entry is moved into its own tab on the next line.
    lists[1].push_back(entry);
    if (tab != 1) lists[static_cast<size_t>(tab)].push_back(std::move(entry));
    appended = true;
  }
  // Blank rows go into empty requested tabs only if no item was listed at all or six or more tabs
  // were requested. Requesting {2, 3} with one item in tab 2 leaves tab 3 empty.
  if (appended && requested.size() < 6) return;
  for (const int32_t tab : requested) {
    if (tab >= 1 && tab <= 8 && lists[static_cast<size_t>(tab)].empty())
      lists[static_cast<size_t>(tab)].emplace_back();
  }
}

void item_selector_t::build_tab_list(tab_lists_t& lists, int32_t tab, const item_maker_t& maker,
                                     const choice_lister_t& lister) const {
  // The single tab does not limit what is listed: all lists are rebuilt, and it only names where a
  // blank row may go.
  build_tab_lists(lists, {tab}, lister, maker);
}

void destroy_tab_lists(tab_lists_t& lists) {
  for (std::deque<itemdat_t>& list : lists) list.clear();
}

}  // namespace orvane::usual
