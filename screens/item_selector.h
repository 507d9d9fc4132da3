// The tab lists of the screens that show the player's items: one choice per listed item, one
// display entry per row, and `orvane::usual::item_selector_t`, which builds the nine lists (1 every
// listed item, 2 to 8 one kind each) from a dialog's choice lister and item maker.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/action_records.h"
#include "gamedata/item_id.h"
#include "menu2/image_quad.h"
#include "services/game_database.h"
#include "services/game_modes.h"

namespace orvane::usual {

class user_t;

// One listed item as a choice lister returns it.
struct itemchoice_t {
  item_t item;
  int32_t availability = 0;  // > 0 enabled, < 0 disabled, 0: enabled when the first number is > 0
  std::vector<int64_t> numbers;  // the first one is the row's amount
  bool show_icon = false;
};

// The display entry of one row: an item, or a separator heading the items after it.
struct itemdat_t : virtual_t {
  item_t item;
  const separatorinf_t* separator = nullptr;
  std::array<std::string, 3> texts;  // number text, display name, amount
  std::vector<int64_t> numbers;
  bool enabled = false;
  bool show_icon = false;
  bool marked = false;   // the reference item of the list
  int32_t tab_mode = 0;  // 2 lists the kinds 6 and 900
  image_quad_t icon, rare_mark, marker;
  bool icon_tried = false;  // the icon was looked for once, found or not
};

using tab_lists_t = std::array<std::deque<itemdat_t>, 9>;
using choice_lister_t = std::function<std::vector<itemchoice_t>(const user_t& user)>;
using item_maker_t =
    std::function<itemdat_t(const user_t& user, const itemchoice_t& choice, item_id reference)>;

// The tab of an entry: kinds 2 to 5 their own number, 6 and 900 tabs 7 and 8 in tab mode 2, any
// other kind 6; 0 when the entry is not listed.
int32_t tab_of_item(const itemdat_t& entry);

// The delivery item of the player's first current quest, else item 0: the rows of that item are
// marked.
item_id reference_item(const user_t& user);

// The book's tab pictures of a tab list (1 to 8): normal and current; zeros for another number.
std::array<uint32_t, 2> tab_image_ids(int32_t tab);

// The default item maker.
itemdat_t make_itemdat(const user_t& user, const itemchoice_t& choice, item_id reference);

class item_selector_t {
 public:
  explicit item_selector_t(user_t* user) : user(user) {}

  // Fills the nine lists from the player's choices. With no entry, or six or more requested tabs,
  // every requested tab (1 to 8) still empty gets one empty entry so that its page exists.
  void build_tab_lists(tab_lists_t& lists, const std::vector<int32_t>& requested,
                       const choice_lister_t& lister, const item_maker_t& maker) const;
  void build_tab_list(tab_lists_t& lists, int32_t tab, const item_maker_t& maker,
                      const choice_lister_t& lister) const;

  user_t* user;  // not owned
};

void destroy_tab_lists(tab_lists_t& lists);

}  // namespace orvane::usual
