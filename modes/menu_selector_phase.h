// `orvane::usual::menu_selector_phase_t`: a book page with a scrolling list, which stands at the same
// place in every book page; and `list_layout_t`, the size of its rows, font and scroll bar.
#pragma once

#include <cstdint>
#include <memory>

#include "menu2/menu2.h"
#include "modes/book_phase.h"

namespace orvane::usual {

// Canvas units, scaled by the book's scale; positions are from the book's origin.
struct list_layout_t {
  float width = 0.0f;
  uint32_t rows_in_view = 0;
  float cell_width = 0.0f;
  float row_height = 0.0f;
  uint32_t font_size = 0;
  float bar_x = 0.0f, bar_y = 0.0f;
  float bar_length = 0.0f;
};

class menu_selector_phase_t : public bs_phase_t {
 public:
  // Without an item draw the list draws its items with the toolkit's default.
  menu_selector_phase_t(book_style_dialog_t* book, const list_layout_t& layout,
                        const page_desc_t& desc, menu2::CMenu2::ItemDraw item_draw);
  ~menu_selector_phase_t() override;

  // Gives the list the input and glides the pointer onto its cursor.
  void focus() override;
  // The list shows while the page is active; once the tabs are laid out, each activation reports
  // the cursor cell to `on_cursor_moved`.
  void set_active(bool is_active, bool is_in_top_group) override;
  // The player decided (or cancelled) on the list; the cell is null without one.
  virtual void on_select(menu2::CMenu2& menu, bool confirmed, const menu2::GridT* cell) = 0;
  virtual void on_cursor_moved(menu2::CMenu2& menu, const menu2::GridT& cell) {}

  float scale;
  uint32_t rows_in_view;
  float cell_width;
  float row_height;
  int32_t font_size;
  const screen_point_t* book_origin;
  screen_point_t list_position;
  screen_point_t list_size;
  screen_point_t bar_position;
  float bar_length;
  bool was_active = false;
  std::shared_ptr<menu2::CMenu2> list;
};

}  // namespace orvane::usual
