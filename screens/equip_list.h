// `orvane::usual::equip_list_t`: what the equipment page shows at the canvas's right edge: a window
// with the scrolling list of what a character can put into the weapon or the decor slot, and the
// item detail panel of the row under the cursor. A decide equips or unequips at once; the list
// stays and is built anew, keeping the cursor on the same item.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "menu2/image_quad.h"
#include "menu2/menu2.h"
#include "menu2/shared_font.h"
#include "screens/equip_rows.h"
#include "screens/show_item_detail.h"

namespace orvane::usual {

class equip_list_t {
 public:
  // Told the sound of each decide that did something, and whether the equipment is to be shown
  // anew.
  using decided_t = std::function<void(const equip_decision_t&)>;

  equip_list_t(int32_t slot, std::shared_ptr<user_t> user, std::shared_ptr<unit_t> unit,
               decided_t decided);
  ~equip_list_t();
  equip_list_t(const equip_list_t&) = delete;
  equip_list_t& operator=(const equip_list_t&) = delete;

  // The candidates again, the scroll and the cursor's item kept.
  void rebuild();
  void decide(bool pressed, const menu2::GridT* cell);
  void show_detail(const menu2::GridT& cell);
  void draw_row(const menu2::CMenu2& menu, const menu2::CMenu2Item::SDrawParam& param);
  // The window, the detail panel and the decor mark, under the list.
  void draw_under();

  // The row of a list item (null for the empty row or another cell).
  const equip_row_t* row_of(const menu2::CMenu2Item* item) const;

  const int32_t slot;
  const float scale;
  const float row_height;
  static constexpr int32_t kRowsShown = 10;
  SharedFont list_font, small_font;
  screen_point_t anchor, mark_point, list_position, list_size;
  screen_point_t name_offset, action_offset, level_offset, first_line_offset, icon_offset;
  screen_point_t detail_point, scroll_bar_point;
  float scroll_bar_length;
  image_quad_t window, decor_mark, detail_background;
  show_item_detail_t detail;
  std::vector<equip_row_t> rows;
  std::shared_ptr<menu2::CMenu2> list;
  item_id equipped;

 private:
  std::shared_ptr<user_t> user_;
  std::shared_ptr<unit_t> unit_;
  decided_t decided_;
};

}  // namespace orvane::usual
