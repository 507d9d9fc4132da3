// The status page's sub-page base, its character notices and its title button.
#include "screens/status_pages.h"

#include "modes/book_style_dialog.h"
#include "screens/title_phase.h"

namespace orvane::usual {

status_menu_phase_t::sub_phase_t::sub_phase_t(status_menu_phase_t& page)
    : dialog(page.owner),
      page(&page),
      user(page.player.lock()),
      unit(page.unit),
      scale(page.scale) {}

status_menu_phase_t::status_menu_phase_t(book_style_dialog_t* book, const page_desc_t& desc)
    : bs_phase_t(book, desc), scale(book != nullptr ? book->scale : 1.0f) {}

void status_menu_phase_t::unit_changed(const std::shared_ptr<unit_t>& shown) { unit = shown; }

void status_menu_phase_t::titles_changed() {
  titles_stale = true;
  if (sub_phase) sub_phase->unit_titles_changed();
}

void status_menu_phase_t::open_title_page() {
  sub_phase = std::make_shared<title_phase_t>(*this, unit);
}

}  // namespace orvane::usual
