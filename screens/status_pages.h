// The status menu's pages as the framework's pages see them: `status_unit_phase_t`, every page that
// shows the current character and hears when it changes, and `status_menu_phase_t`, the status page,
// with `status_menu_phase_t::sub_phase_t`, the base of the pages it runs over itself (the title tab).
#pragma once

#include <memory>

#include "menu2/buttons.h"
#include "modes/book_phase.h"

namespace orvane::usual {

class dialog_t;
class unit_t;
class user_t;

class status_unit_phase_t {
 public:
  virtual ~status_unit_phase_t() = default;
  // The menu shows another character.
  virtual void unit_changed(const std::shared_ptr<unit_t>& unit) = 0;
  // The character's numbers or equipment changed.
  virtual void stats_changed() = 0;
  // The character's titles changed: the page refreshes what it shows of them.
  virtual void titles_changed() = 0;
};

// A page that takes no notice of the character.
class status_base_phase_t : public status_unit_phase_t {
 public:
  void unit_changed(const std::shared_ptr<unit_t>&) override {}
  void stats_changed() override {}
  void titles_changed() override {}
};

class status_menu_phase_t : public bs_phase_t, public status_base_phase_t {
 public:
  class sub_phase_t {
   public:
    // Of the page's dialog, player data, character and scale.
    explicit sub_phase_t(status_menu_phase_t& page);
    virtual ~sub_phase_t() = default;
    sub_phase_t(const sub_phase_t&) = delete;
    sub_phase_t& operator=(const sub_phase_t&) = delete;

    // The character's titles changed outside the sub-page.
    virtual void unit_titles_changed() {}
    // With the flag set, the pointer goes to the page's button with that key.
    virtual void take_pointer(bool flag, button_t::key_t key) {}
    // Drawn by the sub-page's own widgets, over the page.
    virtual void draw() {}

    dialog_t* const dialog;  // the status menu; may be none
    status_menu_phase_t* const page;
    const std::shared_ptr<user_t> user;
    const std::shared_ptr<unit_t> unit;
    const float scale;
  };

  status_menu_phase_t(book_style_dialog_t* book, const page_desc_t& desc);

  void unit_changed(const std::shared_ptr<unit_t>& shown) override;
  // Marks the titles shown for a refresh and tells the sub-page.
  void titles_changed() override;
  // The title button: the title tab over the shown character becomes the sub-page.
  void open_title_page();

  float scale;
  std::shared_ptr<unit_t> unit;
  std::shared_ptr<sub_phase_t> sub_phase;
  bool titles_stale = false;  // the status panel shows the titles anew
};

}  // namespace orvane::usual
