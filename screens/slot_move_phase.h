// `orvane::usual::cnc_phase_t` and `orvane::usual::dnd_phase_t`: the status page's sub-phases that
// carry a battle slot or an owned-grid entry to where the next decide puts it down: a click or a
// decide key for the first, the release of the dragging button for the second.
#pragma once

#include <memory>

#include "screens/slot_pick.h"
#include "screens/status_pages.h"

namespace orvane::usual {

class cnc_phase_t : public status_menu_phase_t::sub_phase_t,
                    public std::enable_shared_from_this<cnc_phase_t> {
 public:
  cnc_phase_t(status_menu_phase_t& page, status_show_t::food_t& entry);

  // The carried entry's icon shows in the panel again.
  void finish(bool sound, buttons_t& buttons) override;
  void update(double dt) override;
  void draw() override;
  virtual int32_t classify_target(entry_ref ref, const status_show_t::food_t* target) const;
  void update_marks(entry_ref ref, const status_show_t::food_t* target);

  slot_pick_t pick;
};

// The same move, started by dragging; the status page tells the two apart by their type.
class dnd_phase_t : public cnc_phase_t {
 public:
  using cnc_phase_t::cnc_phase_t;
};

}  // namespace orvane::usual
