// The equipment list as the status page's sub-phase.
#include "screens/equip_phase.h"

#include "modes/button_key.h"
#include "modes/interface_sound.h"
#include "screens/status_menu.h"

namespace orvane::usual {

// Hosts the equipment list for one slot inside the status page. A decide returns through the
// callback given here, which plays the sound and, if the equipment changed, tells the status menu,
// or the page itself when the dialog is no such menu. Drawing under the list is rerouted through
// the phase's own draw_under.
equip_phase_t::equip_phase_t(status_menu_phase_t& page, int32_t slot)
    : sub_phase_t(page),
      slot(slot),
      list(slot, user, unit, [this](const equip_decision_t& decision) {
        system::play_interface_sound(decision.sound);
        if (!decision.changed) return;
        // The menu tells every page, this list among them, and refreshes the save image.
        if (auto* menu = dynamic_cast<status_menu_t*>(dialog))
          menu->notify_stats_changed();
        else if (this->page != nullptr)
          this->page->stats_changed();
      }) {
  list.list->callbacks.backDraw = [this](const menu2::CMenu2&) { draw_under(); };
}

void equip_phase_t::rebuild() { list.rebuild(); }

void equip_phase_t::finish(bool sound, buttons_t& buttons) {
  // Without the sound flag the pointer stays where it is.
  if (!sound || page == nullptr) return;
  // The casts give both branches one common type, as the conditional needs a single reference.
  const virtual_t& key = slot == 0 ? static_cast<const virtual_t&>(page->weapon_key)
                                   : static_cast<const virtual_t&>(page->decor_key);
  buttons.move_pointer_to(button_key(key), true, true);
}

void equip_phase_t::draw_under() { list.draw_under(); }

std::shared_ptr<status_menu_phase_t::sub_phase_t> make_equip_phase(status_menu_phase_t& page,
                                                                   int32_t slot) {
  return std::make_shared<equip_phase_t>(page, slot);
}

}  // namespace orvane::usual
