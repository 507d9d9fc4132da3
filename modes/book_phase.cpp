/*
 * Decides which tab buttons a book page shows and what clicking them does. A click passes from the
 * button set to on_click, which resolves the button's key to a page or a group and asks the book
 * to switch; hover changes go straight to the book. The book pointer may be null, so it is checked
 * before use.
 */
#include "modes/book_phase.h"

#include "modes/book_style_dialog.h"
#include "modes/button_key.h"
#include "modes/interface_sound.h"

namespace orvane::usual {

groupable_phase_t::groupable_phase_t(book_style_dialog_t* book, int32_t group)
    : groupable_data_t(group), buttonable_phase_t(book), book(book) {}

void groupable_phase_t::set_active(bool is_active, bool is_in_top_group) {
  if (buttons) {
    const std::shared_ptr<bs_phase_t> shown = book != nullptr ? book->current_page() : nullptr;
    // Compares groups, not pages, so an active page's set can answer while another page of its
    // group is on display.
    const bool on = is_active && shown && shown->group == group;
    buttons->SetEnabled(on);
    buttons->shown = on ? 1 : 0;
    if (on) {
      // Tabs of other groups' pages are hidden; group tabs stay as the book made them.
      for (button_t& button : *buttons) {
        const auto* record = key_as<groupable_data_t>(button.key);
        if (record == nullptr) continue;
        const uint8_t own = record->group == group ? 1 : 0;
        button.shown = own;
        button.enabled = own;
      }
    }
  }
  buttonable_phase_t::set_active(is_active, is_in_top_group);
}

bs_phase_t::bs_phase_t(book_style_dialog_t* book, const page_desc_t& desc)
    : groupable_phase_t(book, desc.key != nullptr ? desc.key->group : 0),
      player(book != nullptr ? book->player : std::weak_ptr<user_t>()),
      tab(desc.key != nullptr ? desc.key->tab : 0) {
  if (desc.backdrop != nullptr) backdrop = *desc.backdrop;
  if (desc.tab_images != nullptr) tab_images = *desc.tab_images;
  buttons->on_click = [this](buttons_t&, bool decide, button_t* button) {
    on_click(decide, button);
  };
  buttons->on_hover_changed = [this](buttons_t& set, button_t* hovered) {
    if (this->book != nullptr) this->book->on_tab_hover(&set, hovered);
  };
}

bs_phase_t* bs_phase_t::find_clicked_page(const button_t* button, bool toggle) {
  if (button == nullptr || book == nullptr) return nullptr;
  bs_phase_t* const keyed = book->page_of_key(button->key);
  if (keyed == nullptr) return nullptr;
  const std::shared_ptr<bs_phase_t> shown = book->current_page();
  // Tabs of a group other than the displayed one lead nowhere, even if their key names a page.
  if (shown && shown->group != keyed->group) return nullptr;
  // With `toggle`, clicking the tab of page (group 2, tab 3) while on it gives page (2, 0). On the
  // home page itself the search returns that same page, and select_page answers -1.
  if (keyed != this || !toggle) return keyed;
  // The tab of the page on display leads to its group's home page.
  for (const std::shared_ptr<phase_t>& phase : book->top_group()) {
    auto* page = dynamic_cast<bs_phase_t*>(phase.get());
    if (page != nullptr && page->group == group && page->tab == 0) return page;
  }
  return nullptr;
}

void bs_phase_t::on_click(bool confirmed, button_t* button) {
  if (!confirmed || button == nullptr) return;
  if (bs_phase_t* page = find_clicked_page(button, true)) {
    // Both -1 and 1 count as handled and have played their sound; only 0 falls through to se003.
    if (select_page(*page) != 0) return;
  } else if (const auto* record = key_as<group_data_t>(button->key)) {
    if (select_group(record->group)) return;
  }
  system::play_interface_sound("se003");
}

int32_t bs_phase_t::select_page(bs_phase_t& page) {
  if (&page == this) {
    system::play_interface_sound("se001");
    return -1;
  }
  if (book == nullptr || !book->switch_to_page(page.group, page.tab)) return 0;
  // The tab is remembered and the tabs refreshed only after the switch succeeded, so a refused one
  // leaves both alone.
  book->remember_tab(page.group, page.tab);
  book->refresh_tabs();
  system::play_interface_sound("se001");
  return 1;
}

bool bs_phase_t::select_group(int32_t group) {
  if (book == nullptr || !book->select_group(group)) return false;
  system::play_interface_sound("se001");
  return true;
}

}  // namespace orvane::usual
