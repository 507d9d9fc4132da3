// The book's tab buttons: every page carries a button for each tab of the book and for each group
// tab; which of them answer is decided when a page becomes active. The book draws the tabs itself,
// so a tab button is only its hit area, a little inside the tab's picture.
#include <memory>
#include <vector>

#include "modes/book_phase.h"
#include "modes/book_style_dialog.h"
#include "modes/button_key.h"
#include "modes/dialog_helpers.h"

namespace orvane::usual {
namespace {

// The tab's picture shrunk by an eighth of its width and height on every side; it draws nothing.
button_t tab_button(bs_phase_t& page) {
  const auto [left, top, right, bottom] = page.tab_images.slots[tab_images_t::normal].quad.bounds();
  const float inset_x = (right - left) / 8.0f;
  const float inset_y = (bottom - top) / 8.0f;
  const image_quad_t hit =
      make_solid_quad(left + inset_x, top + inset_y, right - inset_x, bottom - inset_y);
  return button_t::with_id(button_key(page), 0, nullptr, {hit, hit, hit, hit, hit, hit});
}

// Appended to the set, or written over the set's button with the same key.
void put_button(buttons_t& buttons, const button_t& button) {
  const auto found = buttons.find(button.key);
  if (found == buttons.end()) {
    buttons.buttons.push_back(button);
  } else {
    *found = button;
  }
}

void put_in_every_set(const std::vector<std::shared_ptr<bs_phase_t>>& pages,
                      const button_t& button) {
  for (const std::shared_ptr<bs_phase_t>& page : pages) {
    if (page->buttons) put_button(*page->buttons, button);
  }
}

}  // namespace

void book_style_dialog_t::layout_tabs(const std::vector<button_t>& extra) {
  const std::vector<std::shared_ptr<bs_phase_t>> pages = all_pages();
  for (const std::shared_ptr<bs_phase_t>& page : pages) {
    // A group's home page (tab 0) has no tab.
    if (page->tab != 0) put_in_every_set(pages, tab_button(*page));
  }
  for (const button_t& button : extra) put_in_every_set(pages, button);
  if (!first_layout_pending) return;
  first_layout_pending = false;
  reactivate();
  refresh_tabs();
  refresh_pages();
}

void book_style_dialog_t::refresh_tabs() {
  const std::shared_ptr<bs_phase_t> page = current_page();
  if (!page || !page->buttons) return;
  for (button_t& button : *page->buttons) {
    if (const auto* record = key_as<bs_phase_t::group_data_t>(button.key))
      button.selected = record->group == page->group ? 1 : 0;
  }
}

}  // namespace orvane::usual
