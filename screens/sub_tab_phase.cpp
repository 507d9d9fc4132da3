// The sub tab beside the character panel: its panel, tab picture and ending.
#include "screens/sub_tab_phase.h"

#include <utility>

#include "core/canvas.h"
#include "core/utilities.h"
#include "menu2/image_source.h"
#include "modes/book_style_dialog.h"
#include "modes/interface_sound.h"
#include "screens/status_menu.h"

namespace orvane::usual {
namespace {

constexpr uint32_t kTabPictureId = 522;

screen_point_t sub_tab_phase_rounded(screen_point_t point) {
  return {RoundHalfEvenF(point.x), RoundHalfEvenF(point.y)};
}

image_quad_t tab_picture(screen_point_t at, float scale) {
  const imageinf_t* record = find_imageinf(kTabPictureId);
  return record != nullptr ? image_quad_t(record, at, scale) : image_quad_t{};
}

// The status page (group 0, tab 0) of the book; none when the book has none.
std::shared_ptr<bs_phase_t> status_page_of(const book_style_dialog_t* book) {
  if (book == nullptr) return nullptr;
  for (const std::shared_ptr<bs_phase_t>& page : book->all_pages())
    if (page->group == 0 && page->tab == 0) return page;
  return nullptr;
}

}  // namespace

sub_tab_phase_t::sub_tab_phase_t(book_style_dialog_t* dialog, int32_t key,
                                 std::shared_ptr<unit_t> unit, screen_point_t image_point)
    : groupable_phase_t(dialog, 0),
      dialog(dialog),
      user(dialog != nullptr ? dialog->player.lock() : nullptr),
      key(key),
      scale(static_cast<float>(CanvasScale)),
      panel(scale, user, dialog != nullptr ? dialog->origin : screen_point_t{}),
      image_point(sub_tab_phase_rounded(image_point)),
      image(tab_picture(this->image_point, scale)) {
  if (panel.unit != unit) {
    panel.unit = std::move(unit);
    panel.stats_level = 2;
    panel.titles_stale = true;
  }
}

void sub_tab_phase_t::end(int32_t value) {
  // Ending drops this page, and a dialog without another group with it: only a book that holds the
  // status page stays open, and what follows uses copies.
  book_style_dialog_t* const book = dialog;
  const int32_t tab_key = key;
  const std::shared_ptr<bs_phase_t> status = status_page_of(book);
  groupable_phase_t::end(value);
  if (status != nullptr && book->switch_to_page(0, 0)) {
    book->remember_tab(0, 0);
    book->refresh_tabs();
    // The focus goes back to the tab this page was opened from.
    if (auto* menu = dynamic_cast<status_menu_t*>(book)) menu->move_pointer_to_sub_tab(tab_key);
  }
  system::play_interface_sound("se002");
}

void sub_tab_phase_t::draw() {
  groupable_phase_t::draw();
  // The book draws its picture over the tabs only for its own pages: the shown page's, here.
  if (dialog != nullptr) {
    if (const std::shared_ptr<bs_phase_t> page = dialog->current_page())
      page->backdrop.quad.draw(false);
  }
  panel.draw(nullptr);
  image.draw(true);
}

}  // namespace orvane::usual
