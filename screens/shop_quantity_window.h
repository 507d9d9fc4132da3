// `orvane::usual::shop_quantity_window_t`: the small window in which the player picks how many
// copies of a shop row to buy or sell: the item, its unit price, the copies held, a one-row spinner
// of quantities from the largest down to 1, the total, and an OK button.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gamedata/item_id.h"
#include "menu2/buttons.h"
#include "menu2/menu2.h"
#include "menu2/shared_font.h"
#include "modes/dialog_text.h"
#include "modes/key_records.h"
#include "services/game_database.h"

namespace orvane::usual {

class shop_menu_phase_t;
class user_t;

class shop_quantity_window_t {
 public:
  using completion_t = std::function<void(user_t& user, item_id item, int32_t quantity)>;

  shop_quantity_window_t(shop_menu_phase_t* owner, user_t* player, const item_t& item,
                         int64_t unit_price, int32_t count, int32_t maximum, bool buying,
                         completion_t completion);
  ~shop_quantity_window_t();
  shop_quantity_window_t(const shop_quantity_window_t&) = delete;
  shop_quantity_window_t& operator=(const shop_quantity_window_t&) = delete;

  // The background, marks, frames and texts, drawn by the window's own widget under its buttons.
  void draw();
  // The quantity under the spinner's cursor; 0 without one.
  int32_t quantity();
  // Up (-1) offers a larger quantity. Past either end the spinner wraps, except on a key repeat.
  void move(int32_t rows, bool repeat);
  // The OK button: the completion with the chosen quantity, then the window closes (and is gone).
  void confirm();

  std::array<id_virtual_t, 3> keys{id_virtual_t{1}, id_virtual_t{2}, id_virtual_t{3}};
  shop_menu_phase_t* owner;
  user_t* player;
  item_t item;
  int64_t unit_price;
  int32_t count;
  int32_t maximum;
  bool buying;
  completion_t completion;
  float scale;
  int32_t font_height;
  int32_t row_height;
  screen_point_t centre;
  std::array<SharedFont, 4> fonts;  // number and name, unit price, count, total
  image_quad_t background, buy_mark, up_frame, down_frame, ok_label;
  text_entries_t texts;  // number, name, unit price, count
  std::string total_text;
  std::shared_ptr<menu2::CWidget> backdrop;
  std::shared_ptr<buttons_t> buttons;
  std::shared_ptr<menu2::CMenu2> spinner;

 private:
  void fill_spinner();
  void on_click(bool decide, button_t* button);
  int32_t on_input(int32_t id, bool repeat, bool from_mouse);
  void update_total();
  screen_point_t at(float dx, float dy) const;
};

}  // namespace orvane::usual
