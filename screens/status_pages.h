// The status menu's pages as the framework's pages see them: `status_unit_phase_t`, every page that
// shows the current character and hears when it changes, and `status_menu_phase_t`, the status page:
// the character panel made interactive, with command buttons over the weapon, decor and title lines,
// a button over every battle item slot and owned item, the hover frame following the pointer, and at
// most one sub-phase (`status_menu_phase_t::sub_phase_t`) running over it: the equipment list, the
// title tab or an item carried to a slot by click or by drag.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>

#include "menu2/buttons.h"
#include "menu2/image_quad.h"
#include "modes/book_phase.h"
#include "modes/key_records.h"
#include "screens/status_show.h"

namespace orvane::usual {

class dialog_t;
class status_menu_t;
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

    // The page lets the sub-phase go, which may destroy it.
    virtual void end();
    // The character's numbers or equipment changed.
    virtual void rebuild() {}
    // The character's titles changed outside the sub-phase.
    virtual void unit_titles_changed() {}
    // The page ends the sub-phase; `sound` is set when the player cancelled it.
    virtual void finish(bool sound, buttons_t& buttons) {}
    // Once a frame while it runs.
    virtual void update(double dt) {}
    // Over the panel.
    virtual void draw() {}
    // Where the sub-phase's own widgets need it, under them.
    virtual void draw_under() {}

    dialog_t* const dialog;  // the status menu (a book in tests); may be none
    status_menu_phase_t* const page;
    const std::shared_ptr<user_t> user;
    const std::shared_ptr<unit_t> unit;
    const float scale;
  };

  using entry_ref = status_show_t::entry_ref;
  using food_t = status_show_t::food_t;

  status_menu_phase_t(book_style_dialog_t* book, const page_desc_t& desc);
  ~status_menu_phase_t() override;

  void on_click(bool confirmed, button_t* button) override;
  // A sub-tab starter opens its sub tab once the book has switched to it.
  int32_t select_page(bs_phase_t& page) override;
  // The menu's group tabs: the other character, save, load, close.
  bool select_group(int32_t group) override;
  void tick(double step) override;
  void draw() override;

  void unit_changed(const std::shared_ptr<unit_t>& shown) override;
  void stats_changed() override;
  void titles_changed() override;

  // Puts back what the running sub-phase holds (with "se002" when `sound`); false when none ran.
  bool cancel_pick(bool sound);
  // "se003", the selection cleared and the sub-phase finished as cancelled.
  void fail_pick();
  // The hover frame goes to the entry under the pointer, or goes away.
  void hover_under_pointer();
  // The slots read again from the player data, and their buttons' balloons with them.
  void rebind_slot_buttons();
  // The title tab over the shown character becomes the sub-phase.
  void open_title_page();
  // Clears the selection and replaces the running sub-phase (silently cancelled) with the one made
  // then: a move's sub-phase selects its entry as it is made.
  void start_sub_phase(const std::function<std::shared_ptr<sub_phase_t>()>& make);

  id_virtual_t weapon_key{1}, decor_key{2}, title_key{3};
  button_t* weapon_button = nullptr;
  button_t* decor_button = nullptr;
  button_t* title_button = nullptr;
  image_quad_t weapon_hover, decor_hover, title_hover;
  double scale;
  std::shared_ptr<unit_t> unit;
  status_show_t panel;
  std::shared_ptr<sub_phase_t> sub_phase;
  POINT last_pointer{INT_MIN, INT_MIN};
  bool pointer_seen = false;  // the first tick evaluates the hover
  bool button_held = true;
  food_t* press_candidate = nullptr;
  POINT press_position{INT_MIN, INT_MIN};

 private:
  void add_entry_button(food_t& entry, BalloonFactory balloon);
  // Up and down move over the menu's group tabs.
  void install_input_hook();
  // The panel entry the key stands for; null for other keys.
  food_t* entry_of_key(button_t::key_t key) const;
};

// The sub-phases the status page starts, made by the equipment list and the slot moves.
// The list of what fits the slot (0 the weapon, 1 the decor).
std::shared_ptr<status_menu_phase_t::sub_phase_t> make_equip_phase(status_menu_phase_t& page,
                                                                   int32_t slot);
// The entry picked up, to be put down by the next decide (`drag`: by releasing the button).
std::shared_ptr<status_menu_phase_t::sub_phase_t> make_move_phase(status_menu_phase_t& page,
                                                                  status_show_t::food_t& entry,
                                                                  bool drag);
// Whether the sub-phase carries an entry, and whether it was dragged there.
bool is_move_phase(const status_menu_phase_t::sub_phase_t* phase);
bool is_drag_phase(const status_menu_phase_t::sub_phase_t* phase);
// A carried entry's marks for the entry now under the pointer (none: reference (0, -1)).
void update_move_marks(status_menu_phase_t::sub_phase_t& phase, status_show_t::entry_ref ref,
                       status_show_t::food_t* entry);
// Puts the entry named by `from` down on the target.
void drop_entry(status_menu_phase_t& page, status_show_t::entry_ref from,
                status_show_t::food_t& target);

}  // namespace orvane::usual
