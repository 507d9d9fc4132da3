// A picked-up entry of the status panel with its carried icon and marks.
#include "screens/slot_pick.h"

#include <climits>

#include "menu2/ui_pointer.h"

namespace orvane::usual {

// Carries a copy of a panel entry's icon under the pointer together with two marks. After
// construction the owner reports each new target through update_marks, which turns it into a drop
// kind for show_marks, and moves the parts with follow before draw. The panel and the entry are
// held without ownership, so both must outlive the pick.
slot_pick_t::slot_pick_t(status_show_t& panel, status_show_t::food_t& entry, float scale)
    : panel(panel),
      carried(&entry),
      no_drop_mark(std::make_unique<image_item_icon_t>(kNoDropImage, screen_point_t{}, scale)),
      remove_mark(std::make_unique<image_item_icon_t>(kRemoveImage, screen_point_t{}, scale)) {
  const entry_ref ref{entry.kind, entry.index};
  if (!(ref == kNoEntry)) {
    if (entry.icon != nullptr) {
      // An icon that stands for no item is carried as the remove picture.
      if (is_no_item(entry.icon->item))
        carried_icon = std::make_unique<image_item_icon_t>(kRemoveImage, screen_point_t{}, scale);
      else
        carried_icon = std::make_unique<item_icon_t>(entry.icon->item, screen_point_t{}, scale);
    }
    panel.set_selection(ref, true);
  }
  update_marks(ref, &entry);
}

void slot_pick_t::update_marks(entry_ref ref, const status_show_t::food_t* entry) {
  show_marks(classify_target(panel, *carried, ref, entry));
}

// kDropMove matches neither test, so both marks go to alpha 0 and only the carried icon is drawn.
void slot_pick_t::show_marks(int32_t kind) {
  no_drop_mark->set_alpha(kind == kDropNothing ? 1.0f : 0.0f);
  remove_mark->set_alpha(kind == kDropEmpty ? 1.0f : 0.0f);
}

void slot_pick_t::follow(screen_point_t at) {
  pointer = at;
  if (carried_icon != nullptr) carried_icon->set_offset(at);
  no_drop_mark->set_offset(at);
  remove_mark->set_offset(at);
}

void slot_pick_t::draw() {
  if (carried_icon != nullptr) carried_icon->draw();
  // A mark at alpha 0 shows nothing: it costs no draw.
  if (no_drop_mark->alpha != 0.0f) no_drop_mark->draw();
  if (remove_mark->alpha != 0.0f) remove_mark->draw();
}

screen_point_t pick_pointer() {
  POINT point{};
  if (!UiPointer.position(&point)) point = {INT_MIN, INT_MIN};
  return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

}  // namespace orvane::usual
