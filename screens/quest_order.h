// `orvane::usual::quest_order_t`: the guild's quest board, a book with a page of every quest on
// the board and a second page of those below rank 4. The page shows the quest under the cursor
// with its expected rewards; deciding a row asks to take the quest on or to hand in a delivery,
// and a yes closes the board with the choice in its result words for the script.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "menu2/item_icons.h"
#include "modes/book_style_dialog.h"
#include "modes/dialog_text.h"
#include "modes/menu_selector_phase.h"
#include "screens/quest_rewards.h"
#include "screens/quest_rows.h"

namespace orvane::usual {

class quest_order_phase_t;

class quest_order_t : public book_style_dialog_t {
 public:
  explicit quest_order_t(int32_t argument);
  ~quest_order_t() override;

  // The back commands go to `back` and are always taken.
  bool on_input(int32_t command) override;
  // Closes the open confirmation, else (after the input lock) the board.
  void back();
  // The deliver button: the confirmation of the current delivery, where a page lists it.
  void go_to_delivery();
  // A confirmation answered yes.
  bool accept(const questinf_t& quest, bool hand_in);

  int32_t argument;
  std::weak_ptr<class quest_negotiate_t> confirmation;
  double input_lock = 0.0;  // seconds: before it the back commands do not close the board
  stage_walks_t walks;      // every stage shown while the board lives, read once

 private:
  std::vector<quest_order_phase_t*> quest_pages() const;
};

// The yes/no menu of a decided row.
class quest_negotiate_t {
 public:
  quest_negotiate_t(quest_order_phase_t* page, const questinf_t& quest, bool hand_in);
  ~quest_negotiate_t();
  quest_negotiate_t(const quest_negotiate_t&) = delete;
  quest_negotiate_t& operator=(const quest_negotiate_t&) = delete;

  void on_select(menu2::CMenu2& menu, bool decided, const menu2::GridT* cell);
  void agree();
  void cancel();

  quest_order_phase_t* const page;
  const questinf_t* const quest;
  const bool hand_in;
  std::shared_ptr<menu2::CMenu2> menu;
};

class quest_order_phase_t : public menu_selector_phase_t {
 public:
  struct id_virtual_t : virtual_t {
    explicit id_virtual_t(int32_t id) : id(id) {}
    int32_t id;
  };

  quest_order_phase_t(quest_order_t* board, const page_desc_t& desc,
                      const std::vector<const questinf_t*>& quests);
  ~quest_order_phase_t() override;

  void on_click(bool confirmed, button_t* button) override;
  void refresh() override;
  void on_select(menu2::CMenu2& menu, bool confirmed, const menu2::GridT* cell) override;
  void on_cursor_moved(menu2::CMenu2& menu, const menu2::GridT& cell) override;
  void draw() override;

  void show_quest(const quest_row_t& row);
  void decide_quest(const quest_row_t& row);
  bool open_confirmation(const quest_row_t& row);
  void close_confirmation();
  // The selectable row of the quest, with the cursor moved onto it; null without one.
  const quest_row_t* find_row(int32_t id);
  bool contains_quest(int32_t id) const;
  void draw_row(const menu2::CMenu2& menu, const menu2::CMenu2Item::SDrawParam& param);
  int32_t filter_input(int32_t id);
  // The row behind a list cell; null for a cell without one.
  const quest_row_t* row_of(const menu2::CMenu2& menu, int32_t row) const;

  quest_order_t* const board;
  float S;
  screen_point_t origin;
  std::vector<quest_row_t> rows;
  std::shared_ptr<quest_negotiate_t> confirmation;

  // The detail side.
  image_quad_t quest_image;
  std::string rank_text, name, level_text, client_text, money, reliability, title_text, description;
  SharedFont rank_font, level_font, client_font, money_font, title_font, description_font;
  SharedFont name_font;
  icon_layout_t reward_grid;
  image_quad_t delivery_icon;
  std::vector<std::pair<item_id, int64_t>> reward_icons_shown;

 private:
  screen_point_t point(float a, float b) const;
  SharedFont font_of_height(int32_t height);
  void place_row_quads(size_t index, screen_point_t at);
  void show_materials(const item_t& item);

  struct row_quads_t {
    std::vector<image_quad_t> icons, marks;
  };
  std::vector<row_quads_t> row_quads_;
  std::map<int32_t, SharedFont> name_fonts_;
  id_virtual_t deliver_key_{6};
  id_virtual_t materials_key_{0};
  bool remember_ = false;
};

}  // namespace orvane::usual
