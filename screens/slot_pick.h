// `orvane::usual::slot_pick_t`: an entry of the status panel picked up to be moved: its icon hidden
// in the panel while a copy follows the pointer with a mark beside it that shows what releasing
// would do, and the button and keys that put it down.
#pragma once

#include <memory>

#include "menu2/item_icons.h"
#include "screens/slot_moves.h"

namespace orvane::usual {

class slot_pick_t {
 public:
  static constexpr uint32_t kNoDropImage = 421, kRemoveImage = 338;

  // Picks the entry up: its icon copied and hidden in the panel, the marks for where it lies.
  slot_pick_t(status_show_t& panel, status_show_t::food_t& entry, float scale);
  slot_pick_t(const slot_pick_t&) = delete;
  slot_pick_t& operator=(const slot_pick_t&) = delete;

  // The mark of what releasing over the entry would do.
  void update_marks(entry_ref ref, const status_show_t::food_t* entry);
  // The marks of a drop class (`classify_target`).
  void show_marks(int32_t kind);
  // The carried icon and both marks move to the pointer.
  void follow(screen_point_t pointer);
  void draw();

  status_show_t& panel;
  status_show_t::food_t* carried;  // not owned
  screen_point_t pointer{};
  std::unique_ptr<item_icon_t> carried_icon;  // none when the entry has no icon
  std::unique_ptr<item_icon_t> no_drop_mark, remove_mark;
  decide_watch_t watch;
};

// The pointer in the main window's client pixels, or the smallest integers while another window is
// active.
screen_point_t pick_pointer();

}  // namespace orvane::usual
