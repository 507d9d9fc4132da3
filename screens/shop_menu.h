// `orvane::usual::shop_menu_t`: the shop, a book of three groups: the buy group (one page of every
// item on sale), the sell group (six pages of the stock the player may sell) and a tab that leaves.
// A decided row opens the quantity window; a purchase or sale changes money and stock through the
// player data and updates every page at once.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "modes/book_phase.h"
#include "modes/book_style_dialog.h"
#include "screens/item_selector.h"
#include "screens/item_selector_phase_l1.h"
#include "screens/shop_quantity_window.h"

namespace orvane::usual {

class shop_menu_phase_t;

class shop_menu_t : public book_style_dialog_t, public item_selector_t {
 public:
  shop_menu_t();
  ~shop_menu_t() override;

  bool on_input(int32_t command) override;

  screen_point_t corner;
  std::array<bs_phase_t::group_data_t, 3> groups_data{
      bs_phase_t::group_data_t{0}, bs_phase_t::group_data_t{1}, bs_phase_t::group_data_t{2}};
  std::weak_ptr<shop_quantity_window_t> quantity_window;
  double input_gate = 0.0;  // seconds: before it the back command does not close the shop
  tab_lists_t buy_lists, sell_lists;

 private:
  std::vector<button_t> group_buttons() const;
  void restore_pages(int32_t first_buy, int32_t first_sell);
};

class shop_menu_phase_t : public item_selector_phase_l1_t {
 public:
  shop_menu_phase_t(shop_menu_t* shop, const item_page_desc_t& contents, const page_desc_t& desc,
                    bool buying);
  ~shop_menu_phase_t() override;

  void on_click(bool confirmed, button_t* button) override;
  // A page shown by a group switch fills its detail panel for the cursor row.
  void set_active(bool is_active, bool is_in_top_group) override;
  void draw() override;
  virtual void on_stock_changed(item_id id, const ITEMSTOCK& stock) = 0;
  virtual void on_money_changed();

  void draw_shop_row(const menu2::CMenu2& menu, const menu2::CMenu2Item::SDrawParam& param);
  void open_quantity_window(const item_t& item, int64_t unit_price, int32_t count, int32_t maximum,
                            shop_quantity_window_t::completion_t completion);
  void close_quantity_window();
  // Money by the price times the quantity (sign -1 buys, +1 sells) and stock by the quantity, then
  // every page hears of both; nothing when the decided entry's row has gone.
  void apply_trade(user_t& user, const itemdat_t* entry, item_id id, int32_t quantity,
                   int32_t sign);
  // Whether a row of the list shows the entry.
  int32_t row_of(const itemdat_t* entry) const;

  shop_menu_t* const shop;
  const bool buying;
  screen_point_t money_anchor;
  screen_point_t money_point;
  screen_point_t icon_box;
  float icon_scale;
  screen_point_t rare_mark_offset;
  float rare_mark_scale;
  screen_point_t marker_offset;
  float marker_scale;
  SharedFont money_font;
  image_quad_t money_panel;
  std::string money_text;
  std::shared_ptr<shop_quantity_window_t> quantity_window;

 protected:
  // A window closed by its own input lives on, hidden, until the page is drawn next.
  std::shared_ptr<shop_quantity_window_t> closed_window_;

  // The steps after the list page is built: input hooks, first cursor, remembered state.
  void finish_construction(const char* state_format);

 private:
  const char* state_format_ = nullptr;
};

class shop_buy_phase_t : public shop_menu_phase_t {
 public:
  shop_buy_phase_t(shop_menu_t* shop, const item_page_desc_t& contents, const page_desc_t& desc);
  size_t separator_end(std::vector<item_row_t>& rows, size_t begin, size_t end) override;
  bool decide_item(const item_t& item, const itemdat_t& entry, menu2::CMenu2& menu,
                   const menu2::GridT& cell) override;
  void on_stock_changed(item_id id, const ITEMSTOCK& stock) override;
  void on_money_changed() override;
};

class shop_sell_phase_t : public shop_menu_phase_t {
 public:
  shop_sell_phase_t(shop_menu_t* shop, const item_page_desc_t& contents, const page_desc_t& desc);
  bool decide_item(const item_t& item, const itemdat_t& entry, menu2::CMenu2& menu,
                   const menu2::GridT& cell) override;
  void on_stock_changed(item_id id, const ITEMSTOCK& stock) override;

 private:
  bool belongs_here(const item_t& item) const;
};

// Every shop page of every phase group hears of the item's current stock, or of the money.
void notify_stock_changed(shop_menu_t& shop, item_id id);
void notify_money_changed(shop_menu_t& shop);

// The list hook the shop, synthesis and status item pages share: Up on the first row and Right send
// the pointer to the buttons, Left is swallowed.
menu2::Input_ID synthetic_list_input(buttons_t* buttons, menu2::CMenu2& menu, menu2::Input_ID id);
// Left over an assortment button, or Down over a tab of the page's group, sends the pointer back to
// the list's cursor row. True: consumed.
bool shop_buttons_input(item_selector_phase_l1_t& page, int32_t id);
// Installs both hooks on the page's list and buttons.
void install_list_hooks(item_selector_phase_l1_t& page);

}  // namespace orvane::usual
