// The pages of a book dialog: `groupable_phase_t`, a phase that belongs to a group and shows only
// that group's tab buttons, and `bs_phase_t`, a book page keyed by group and tab with its backdrop
// and tab pictures, which answers clicks on tabs and group tabs.
#pragma once

#include <cstdint>
#include <memory>

#include "modes/book_tabs.h"
#include "modes/key_records.h"
#include "modes/phase.h"

namespace orvane::usual {

class book_style_dialog_t;
class user_t;

class groupable_phase_t : public groupable_data_t, public buttonable_phase_t {
 public:
  groupable_phase_t(book_style_dialog_t* book, int32_t group);

  // While active and its group's page is on display, the button set answers, with the buttons of
  // its own group's pages and records shown and those of other groups hidden.
  void set_active(bool is_active, bool is_in_top_group) override;

  book_style_dialog_t* const book;
};

class bs_phase_t : public groupable_phase_t {
 public:
  // The key of a group tab button.
  struct group_data_t : virtual_t {
    explicit group_data_t(int32_t group) : group(group) {}
    int32_t group = 0;
  };

  // Copies the description; its click callback answers the page's button set.
  bs_phase_t(book_style_dialog_t* book, const page_desc_t& desc);

  virtual void focus() {}
  virtual void on_click(bool confirmed, button_t* button);
  // -1 for this page itself, 0 when the book could not switch, 1 after a switch.
  virtual int32_t select_page(bs_phase_t& page);
  virtual bool select_group(int32_t group);
  virtual void refresh() {}

  // The page a click on the button asks for; with `toggle` this page's own tab asks for its
  // group's home page (tab 0).
  bs_phase_t* find_clicked_page(const button_t* button, bool toggle);

  std::weak_ptr<user_t> player;
  int32_t tab;
  tab_def_t backdrop;
  tab_images_t tab_images;
};

}  // namespace orvane::usual
