// The battle slots' move rules and the decide of a carried entry.
#include "screens/slot_moves.h"

#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "media/input/input.h"

namespace orvane::usual {
namespace {

constexpr uint32_t kEnterKey = 0x1C, kKeypadEnterKey = 0x9C;
constexpr uint32_t kDecidePadButtons[] = {0, 3};

using food_t = status_show_t::food_t;

entry_ref ref_of(const food_t& entry) { return {entry.kind, entry.index}; }
bool holds_item(const food_t& entry) { return !is_no_item(entry.item); }
// Index -1 is excluded, so an entry of kind 0 with that index is not treated as a slot.
bool is_battle_slot(const food_t& entry) { return entry.kind == 0 && entry.index != -1; }

// Both ids are read before either slot is written; otherwise the second write would put back the
// id just set.
void swap_slots(user_t& user, int32_t i, int32_t j) {
  const item_id a = user.itemslots[static_cast<size_t>(i)];
  const item_id b = user.itemslots[static_cast<size_t>(j)];
  user.set_item_slot(static_cast<uint32_t>(i), b);
  user.set_item_slot(static_cast<uint32_t>(j), a);
}

bool valid_slot(int32_t index) { return index >= 0 && index < 5; }

}  // namespace

// Says what a decide at the target would do, without changing anything. The marks and decide_pick
// both use it, so what is shown agrees with what happens.
int32_t classify_target(const status_show_t& panel, const food_t& carried, entry_ref target_ref,
                        const food_t* target) {
  const entry_ref empty = panel.empty_entry;
  // Outside the entries, a filled battle slot can be emptied; other carried entries have nowhere
  // to go.
  if (target_ref == kNoEntry)
    return is_battle_slot(carried) && holds_item(carried) ? kDropEmpty : kDropNothing;
  // An empty slot dropped on the empty entry would change nothing. Other targets count as a move,
  // including the slot itself, which drop_entry treats as the same place.
  if (carried.kind == 0)
    return target_ref == empty && !holds_item(carried) ? kDropNothing : kDropMove;
  if (carried.kind != 1) return kDropMove;
  // The carried entry is the grid's empty one, which clears a battle slot. That makes sense only
  // over a slot that holds an item.
  if (empty.kind == 1 && carried.index == empty.index) {
    if (target_ref.kind == 0)
      return target == nullptr || !holds_item(*target) ? kDropNothing : kDropMove;
    return target_ref.kind == 1 ? kDropNothing : kDropMove;
  }
  // A grid entry can go to a battle slot or back onto itself, but not onto another grid entry.
  return target_ref.kind == 1 && target_ref.index != carried.index ? kDropNothing : kDropMove;
}

bool drop_entry(slot_move_page_t& page, entry_ref from, const food_t& target) {
  status_show_t& panel = page.panel();
  user_t& user = page.player();
  const entry_ref to = ref_of(target);
  // The shared end of a move that wrote a slot. The slots must be written before it runs, because
  // slots_changed() makes the page take up the new contents.
  const auto accepted = [&] {
    page.play("se001");
    page.slots_changed();
    page.end_pick();
    return true;
  };
  const auto same_place = [&] {
    page.play("se002");
    panel.set_hover(to);
    panel.set_selection(kNoEntry, false);
    page.end_pick();
    return true;
  };
  if (from.kind == 0 && target.kind == 0) {
    // Indexes beyond the five slots are never written: they come from the panel, not the player.
    if (!valid_slot(from.index) || !valid_slot(target.index)) return false;
    if (from.index == target.index) return same_place();
    page.hover_under_pointer();
    swap_slots(user, from.index, target.index);
    return accepted();
  }
  if (from.kind == 0 && target.kind == 1) {
    if (!valid_slot(from.index)) return false;
    page.hover_under_pointer();
    // The slot takes the id of the grid entry and the grid itself is not edited. Dropping on the
    // empty entry uses this same path to clear the slot.
    user.set_item_slot(static_cast<uint32_t>(from.index), id_of(target.item));
    return accepted();
  }
  if (from.kind == 1 && target.kind == 0) {
    // Only the reference is passed in, so the entry is looked up again; if the panel no longer has
    // it, the move is refused and no slot is written.
    const food_t* source = panel.find_entry(from);
    if (source == nullptr || !valid_slot(target.index)) return false;
    page.hover_under_pointer();
    user.set_item_slot(static_cast<uint32_t>(target.index), id_of(source->item));
    return accepted();
  }
  if (from.kind == 1 && target.kind == 1) {
    // Between two grid entries no slot changes: the same entry ends the pick in place, another one
    // becomes the selection.
    if (from.index == target.index) return same_place();
    page.play("se001");
    panel.set_selection(to, false);
    panel.set_hover(kNoEntry);
    page.end_pick();
    return true;
  }
  return false;
}

void decide_pick(slot_move_page_t& page, const food_t& carried) {
  status_show_t& panel = page.panel();
  const entry_ref target_ref = panel.hover_ref;
  const food_t* target = panel.find_entry(target_ref);
  const int32_t kind = classify_target(panel, carried, target_ref, target);
  if (kind == kDropEmpty) {
    const food_t* empty = panel.find_entry(panel.empty_entry);
    // Dropping a filled slot outside the entries is turned into a drop on the panel's empty entry.
    // A panel without one fails the pick.
    if (is_battle_slot(carried) && empty != nullptr) {
      drop_entry(page, ref_of(carried), *empty);
    } else if (target != nullptr && target->kind == 0 && !(target_ref == kNoEntry)) {
      drop_entry(page, panel.empty_entry, *target);
    } else {
      page.fail_pick();
    }
    return;
  }
  if (kind == kDropMove && target != nullptr) {
    drop_entry(page, ref_of(carried), *target);
    return;
  }
  // Reached for a target that accepts nothing, or for a move whose target the panel cannot find.
  page.fail_pick();
}

// The button decides when it is let go, the key when it goes down. Button polls of down, down, up
// give false, false, true; key polls of down, down, up give true, false, false. Call it on every
// update, or a change between two polls is lost.
bool decide_watch_t::poll(bool button_down, bool key_down) {
  bool released = false;
  if (button_down) {
    button_held = true;
  } else if (button_held) {
    button_held = false;
    released = true;
  }
  bool key_decide = false;
  if (!key_down) {
    key_held = false;
  } else if (!key_held) {
    key_held = true;
    key_decide = true;
  }
  return released || key_decide;
}

bool decide_key_down(const DIApplication& input) {
  // DirectInput sets the high bit of a key's or button's byte while it is down.
  if ((input.keys[kEnterKey] & 0x80) != 0 || (input.keys[kKeypadEnterKey] & 0x80) != 0) return true;
  for (const uint32_t button : kDecidePadButtons) {
    if ((input.padState.rgbButtons[button] & 0x80) != 0) return true;
  }
  return false;
}

bool left_button_down(const DIApplication& input) {
  return (input.mouseState.rgbButtons[0] & 0x80) != 0;
}

}  // namespace orvane::usual
