/*
 * Sets up and runs the scrolling list of a book page. The constructor turns the layout into screen
 * sizes and positions around the book's origin, then creates a CMenu2 whose callbacks lead to the
 * page's virtual on_select and on_cursor_moved. Those callbacks point back to the page while the
 * list itself is shared, so the destructor cuts them before letting go. Activation shows or hides
 * the list and reports its cursor.
 */
#include "modes/menu_selector_phase.h"

#include "core/utilities.h"
#include "menu2/scrollbar.h"
#include "modes/book_style_dialog.h"

namespace orvane::usual {
namespace {

// Where every list page's list stands, from the book's origin.
constexpr screen_point_t kListOffset{425.0f, 58.0f};

}  // namespace

// The initialisers read one another, so the members must stay declared in this order: scale first,
// rows_in_view and row_height before list_size, book_origin before the positions. The cell width
// is rounded after scaling but the row height before it: at scale 1.5, 20.4 gives a cell width of
// 31 but a row height of 30.
menu_selector_phase_t::menu_selector_phase_t(book_style_dialog_t* book, const list_layout_t& layout,
                                             const page_desc_t& desc,
                                             menu2::CMenu2::ItemDraw item_draw)
    : bs_phase_t(book, desc),
      scale(book->scale),
      rows_in_view(layout.rows_in_view),
      cell_width(RoundHalfEvenF(layout.cell_width * scale)),
      row_height(scale * RoundHalfEvenF(layout.row_height)),
      font_size(static_cast<int32_t>(RoundHalfEvenF(static_cast<float>(layout.font_size) * scale))),
      book_origin(&book->origin),
      list_position{RoundHalfEvenF(book_origin->x + kListOffset.x * scale),
                    RoundHalfEvenF(book_origin->y + kListOffset.y * scale)},
      list_size{RoundHalfEvenF(scale * layout.width),
                static_cast<float>(rows_in_view) * row_height},
      bar_position{RoundHalfEvenF(layout.bar_x * scale + book_origin->x),
                   RoundHalfEvenF(layout.bar_y * scale + book_origin->y)},
      bar_length(RoundHalfEvenF(layout.bar_length * scale)) {
  // The lambda holds a bare pointer to the page, which does not keep the page alive.
  list = menu2::CMenu2::Create({list_position.x, list_position.y}, {list_size.x, list_size.y},
                               [this](menu2::CMenu2& menu, bool decide, const menu2::GridT* cell) {
                                 on_select(menu, decide, cell);
                               });
  list->callbacks.cursorMoved = [this](menu2::CMenu2& menu, const menu2::GridT& cell) {
    on_cursor_moved(menu, cell);
  };
  if (item_draw) list->callbacks.itemDraw = std::move(item_draw);
  list->SetFontHeight(font_size);
  list->SetCellSize(cell_width, row_height);
  list->SetFrameShown(false);
  list->SetArrowsShown(false);
  list->SetSnapToCells(true);
  list->ApplyScroll(false);
  list->SetScrollBarAppearance(
      0, std::make_shared<scrollbar_t>(bar_position.x, bar_position.y, bar_length));
}

menu_selector_phase_t::~menu_selector_phase_t() {
  // The list goes first; whoever else holds it no longer reaches this page.
  list->callbacks.select = nullptr;
  list->callbacks.cursorMoved = nullptr;
  // Gives up only this page's share; the menu lives on while someone else holds it.
  list.reset();
}

void menu_selector_phase_t::focus() {
  if (!list) return;
  list->Activate();
  list->MovePointerToCursor(false, false);
}

void menu_selector_phase_t::set_active(bool is_active, bool is_in_top_group) {
  // Only a change of state reports the cursor, so repeated calls with the same value do not. The
  // flag starts false, which makes the first activation a change.
  if (is_active != was_active) {
    // Recorded even while the first layout is pending: an activation during that time is not
    // reported later, and the next report needs the page to be deactivated and activated again.
    was_active = is_active;
    // Runs before the list is shown and before the base class is told, so a handler still sees the
    // list's previous `shown` value.
    if (is_active && list && !book->first_layout_pending) on_cursor_moved(*list, list->GetCursor());
  }
  if (list) list->shown = is_active ? 1 : 0;
  bs_phase_t::set_active(is_active, is_in_top_group);
}

}  // namespace orvane::usual
