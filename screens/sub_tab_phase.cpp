// The tab page beside the status panel: its anchor, tab picture and ending.
#include "screens/sub_tab_phase.h"

#include <utility>

#include "core/canvas.h"
#include "core/utilities.h"
#include "menu2/image_source.h"
#include "modes/book_phase.h"
#include "modes/book_style_dialog.h"
#include "modes/interface_sound.h"

namespace orvane::usual {
namespace {

constexpr uint32_t kTabPictureId = 522;

screen_point_t rounded(screen_point_t point) {
  return {RoundHalfEvenF(point.x), RoundHalfEvenF(point.y)};
}

// The book's page with the tab id; none when the owner is no book or has no such page.
std::shared_ptr<bs_phase_t> page_of_tab(dialog_t* owner, int32_t tab_id) {
  auto* book = dynamic_cast<book_style_dialog_t*>(owner);
  if (book == nullptr) return nullptr;
  for (const std::shared_ptr<bs_phase_t>& page : book->all_pages()) {
    if (page->tab == tab_id) return page;
  }
  return nullptr;
}

}  // namespace

sub_tab_phase_t::sub_tab_phase_t(dialog_t* owner, std::shared_ptr<unit_t> unit, int32_t tab_id,
                                 screen_point_t anchor)
    : buttonable_phase_t(owner),
      unit(std::move(unit)),
      tab_id(tab_id),
      anchor(rounded(anchor)),
      tab_picture(find_imageinf(kTabPictureId), this->anchor, static_cast<float>(CanvasScale)) {}

void sub_tab_phase_t::end(int32_t value) {
  // Ending may drop this phase, and the dialog with its last group: a book that holds the tab's page
  // stays open, and what follows uses only copies.
  const std::shared_ptr<bs_phase_t> tab = page_of_tab(owner, tab_id);
  buttonable_phase_t::end(value);
  system::play_interface_sound("se002");
  if (tab == nullptr) return;
  if (tab->book->switch_to_page(tab->group, tab->tab)) tab->book->focus_current_page();
}

void sub_tab_phase_t::draw() {
  buttonable_phase_t::draw();
  draw_status_panel();
  tab_picture.draw(true);
}

}  // namespace orvane::usual
