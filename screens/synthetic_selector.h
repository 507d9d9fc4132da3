// `orvane::usual::synthetic_selector_t`: the alchemy screen's chooser. Tabbed icon item pages list
// every item whose recipe the player knows with how many he owns and can make; a decided row asks
// how many syntheses, warns when the exact materials run short so that rare-colour materials would
// be used, and closes with the product, its yield and the count in the result words.
#pragma once

#include <cstdint>
#include <vector>

#include "modes/book_style_dialog.h"
#include "screens/item_selector.h"
#include "screens/item_selector_phase_l2.h"

namespace orvane::usual {

class synthetic_selector_t : public book_style_dialog_t, public item_selector_t {
 public:
  synthetic_selector_t();
  ~synthetic_selector_t() override;

  bool on_input(int32_t command) override;

  tab_lists_t lists;
};

class synthetic_selector_phase_t : public item_selector_phase_l2_t {
 public:
  synthetic_selector_phase_t(synthetic_selector_t* selector, const item_page_desc_t& contents,
                             const page_desc_t& desc);
  ~synthetic_selector_phase_t() override;

  bool decide_item(const item_t& item, const itemdat_t& entry, menu2::CMenu2& menu,
                   const menu2::GridT& cell) override;

  // The answer of the number prompt, of the warning, and the choice itself.
  void synthetic_number_entered(int32_t count);
  void check_rare_colors(int32_t count);
  void synthetic_confirmed(int32_t answer);
  void finish(int32_t count);

  synthetic_selector_t* const selector;

 private:
  void back_to_list();

  item_t product_;
  int32_t exact_ = 0;
  int32_t count_ = 0;
  bool constructed_ = false;
};

// A recipe with a yield of at least 1 and a first material with a count of at least 1.
bool has_valid_recipe(const item_t& item);
int32_t recipe_yield(const item_t& item);

// The tab lists' functions: every known recipe with (owned, makeable, makeable exactly); the
// entry; the assortment buttons of a tab.
std::vector<itemchoice_t> list_synthetic_choices(const user_t& user);
itemdat_t make_synthetic_itemdat(const user_t& user, const itemchoice_t& choice, item_id reference);
const std::vector<int32_t>& synthetic_assortments(int32_t tab);

// The lines of the warning for `count` syntheses: empty when the exact materials suffice.
std::string rare_color_warning(const user_t& user, const item_t& product, int32_t count);

}  // namespace orvane::usual
