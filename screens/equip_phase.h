// `orvane::usual::equip_phase_t`: the status page's sub-phase that lists what the shown character can
// put into the weapon or the decor slot and equips or unequips on a decide; it stays open after a
// change until the page ends it.
#pragma once

#include <cstdint>

#include "screens/equip_list.h"
#include "screens/status_pages.h"

namespace orvane::usual {

class equip_phase_t : public status_menu_phase_t::sub_phase_t {
 public:
  // Of slot 0 (the weapon) or 1 (the decor).
  equip_phase_t(status_menu_phase_t& page, int32_t slot);

  void rebuild() override;
  // With the sound flag the pointer goes back to the page's weapon or decor row at once.
  void finish(bool sound, buttons_t& buttons) override;
  void draw_under() override;

  const int32_t slot;
  equip_list_t list;
};

}  // namespace orvane::usual
