// How a book draws under each of its phases: the backdrop's painter, the tabs of the shown group
// (the front page of a phase group as current, the one under the pointer raised), then the page's
// own picture of the book over them.
#include "modes/book_phase.h"
#include "modes/book_style_dialog.h"

namespace orvane::usual {
namespace {

// The page whose tab button lies under the pointer in the page's own set.
bs_phase_t* hovered_page(const book_style_dialog_t& book, bs_phase_t* page) {
  if (page == nullptr || !page->buttons) return nullptr;
  const button_t* under = page->buttons->button_under_mouse();
  return under != nullptr ? book.page_of_key(under->key) : nullptr;
}

tab_images_t::slot_t tab_slot(bool current, bool hovered) {
  if (current) return hovered ? tab_images_t::current_hovered : tab_images_t::current;
  return hovered ? tab_images_t::normal_hovered : tab_images_t::normal;
}

}  // namespace

void book_style_dialog_t::draw_phase(drawable_phase_t& phase) {
  bs_phase_t* const page = dynamic_cast<bs_phase_t*>(&phase);
  const bs_phase_t* const hovered = hovered_page(*this, page);

  bs_phase_t* anchor = page;
  bool painted = false;
  for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
    for (const std::shared_ptr<phase_t>& held : *group) {
      auto* shown = dynamic_cast<bs_phase_t*>(held.get());
      if (shown == nullptr) continue;
      if (!painted) {
        if (anchor == nullptr) anchor = shown;
        anchor->backdrop.painter();
        painted = true;
      }
      if (shown->group != anchor->group) continue;
      // The front page of its phase group is the current one there.
      const bool current = held == group->front();
      shown->tab_images.slots[tab_slot(current, shown == hovered)].quad.draw(false);
    }
  }
  if (page == nullptr) return;
  if (!painted) page->backdrop.painter();
  page->backdrop.quad.draw(false);
}

}  // namespace orvane::usual
