// `orvane::usual::title_phase_t`: the title tab of the status page. It edits the titles of the
// character the page shows, draws inside the widget layer through a menu of its own, and after each
// change refreshes the menu's character pages and re-captures the game data for the next save.
#pragma once

#include <memory>

#include "menu2/buttons.h"
#include "menu2/menu2.h"
#include "modes/base_title_phase.h"
#include "screens/status_pages.h"

namespace orvane::usual {

namespace detail {

// Built before the page part, which the two are handed to.
class title_phase_t {
 public:
  // The draw-hook menu alone in a new topmost group, then the part-box buttons.
  title_phase_t();
  ~title_phase_t();
  title_phase_t(const title_phase_t&) = delete;
  title_phase_t& operator=(const title_phase_t&) = delete;

  std::shared_ptr<menu2::CMenu2> draw_hook;
  std::shared_ptr<buttons_t> partbox_buttons;
};

}  // namespace detail

class title_phase_t : public status_menu_phase_t::sub_phase_t,
                      public detail::title_phase_t,
                      public base_title_phase_t {
 public:
  title_phase_t(status_menu_phase_t& page, std::shared_ptr<unit_t> shown);
  ~title_phase_t() override;

  void titles_changed() override;
  // On a cancel the pointer goes back to the page's title line.
  void finish(bool sound, buttons_t& buttons) override;
  void draw() override;
};

}  // namespace orvane::usual
