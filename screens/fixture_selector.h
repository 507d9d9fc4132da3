// `orvane::usual::fixture_selector_t`: the guild hall's furniture picker. One page lists every
// fixture item the player owns with sort, placement, type and colour buttons and the pave switch,
// shows the item under the cursor in the detail panel and in the guild's placement cursor, and
// closes with the decided item and the pave switch in its result words.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "menu2/image_quad.h"
#include "menu2/menu2.h"
#include "modes/dialog.h"
#include "modes/font_metrics.h"
#include "screens/fixture_rows.h"
#include "screens/item_rows.h"
#include "screens/show_item_detail.h"

namespace orvane::usual {

class fixture_selector_t : public dialog_t {
 public:
  // `item` is a packed item (id 0: the one remembered), `pave` < 0 off, > 0 on, 0 as remembered.
  fixture_selector_t(item_id item, int32_t pave);
};

// Where the page's parts stand at the UI scale (all in pixels but the two factors).
struct fixture_layout_t {
  font_metrics_t list_font;
  screen_point_t list_position, list_size, detail_anchor;
  screen_point_t icon_offset, rare_mark_offset;
  float icon_factor = 0.0f, rare_mark_scale = 0.0f;
  screen_point_t first_column_button, first_row_button;
  float column_step = 0.0f, row_step = 0.0f, gap = 0.0f;
};
fixture_layout_t make_fixture_layout(double scale, int32_t client_width, int32_t client_height,
                                     const RECT& letterbox);

class fixture_select_phase_t : public phase_t {
 public:
  struct btndata_t : virtual_t {
    explicit btndata_t(int32_t id) : id(id) {}
    int32_t id;
  };
  using item_chosen_t = std::function<void(int32_t item)>;
  using pave_changed_t = std::function<void(bool on)>;

  fixture_select_phase_t(dialog_t* owner, item_id item, int32_t pave, item_chosen_t item_chosen,
                         pave_changed_t pave_changed);
  ~fixture_select_phase_t() override;

  void end(int32_t value) override;

  // Each answers false when nothing changed.
  bool set_sort(int32_t n);
  bool set_locate(int32_t n);
  bool set_style(int32_t n);
  bool set_color(int32_t n);
  bool set_pave(bool on);

  // Lists the rows the filters keep, then orders them. With `keep_cursor` an item id of 0 takes
  // the cursor row's item and a NaN scroll the list's scroll.
  void rebuild_rows(bool keep_cursor, item_id item, bool immediate, float scroll);
  void arrange_rows(bool keep_cursor, item_id item, bool immediate, float scroll);
  // Whether a row of the list holds an item of that number.
  bool has_item_row(int16_t id) const;

  void on_button(bool pressed, button_t* button);
  int32_t on_buttons_input(int32_t id, bool repeat, bool by_mouse);
  menu2::Input_ID on_list_input(menu2::CMenu2& menu, menu2::Input_ID id, bool repeat,
                                bool by_mouse);
  void on_decide(menu2::CMenu2& menu, bool pressed, const menu2::GridT* cell);
  void on_cursor_moved(menu2::CMenu2& menu, const menu2::GridT& cell);
  void draw_row(const menu2::CMenu2& menu, const menu2::CMenu2Item::SDrawParam& param);
  void draw_page(const menu2::CMenu2& menu);

  // The entry of a list row (null for a row without one).
  const itemdat_t* entry_of(const menu2::CMenu2Item& row) const;
  button_t* button(int32_t id);

  float scale;
  fixture_layout_t layout;
  font_metrics_t detail_font;
  float background_alpha = 0.8f;
  item_chosen_t item_chosen;
  pave_changed_t pave_changed;
  std::vector<fixture_row_t> rows;
  SharedFont shared_font;
  image_quad_t background;
  show_item_detail_t detail;
  int32_t sort = 0;
  fixture_filters_t filters;
  bool pave = false;
  std::shared_ptr<menu2::CMenu2> list;
  std::map<int32_t, btndata_t> button_keys;
  std::shared_ptr<buttons_t> buttons;
  separator_rows_t separators;
  bool constructed = false;

 private:
  menu2::CMenu2Item make_row(const itemdat_t* entry);
  int32_t key_of(const itemdat_t* entry);
  void make_buttons();
  void refresh_filter_buttons();
  void move_pointer_to_nearest(bool row_buttons);
  item_id cursor_item(bool skip_separator);
  bool set_filter(int32_t& field, int32_t n);
  void keep_cursor_place(bool skip_separator, item_id& item, float& scroll);
  void save_settings();

  std::vector<const itemdat_t*> keyed_;  // row value - 1
  std::map<const itemdat_t*, int32_t> keys_;
};

}  // namespace orvane::usual
