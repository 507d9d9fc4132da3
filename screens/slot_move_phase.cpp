// The item moves as sub-phases of the status page, and the page's side of the move rules.
#include "screens/slot_move_phase.h"

#include "gamedata/player/user.h"
#include "media/input/input.h"
#include "modes/interface_sound.h"
#include "screens/status_menu.h"

namespace orvane::usual {
namespace {

// What the move rules ask of the status page.
class page_moves_t final : public slot_move_page_t {
 public:
  explicit page_moves_t(status_menu_phase_t& page) : page_(page) {}

  status_show_t& panel() override { return page_.panel; }
  user_t& player() override { return *user_; }
  void hover_under_pointer() override { page_.hover_under_pointer(); }
  void slots_changed() override {
    // The menu rebinds the slot buttons and refreshes the save image.
    if (auto* menu = dynamic_cast<status_menu_t*>(page_.owner))
      menu->notify_slots_changed();
    else
      page_.rebind_slot_buttons();
  }
  void end_pick() override {
    // drop_entry can also run without a carried entry, from the page overload below; then there is
    // no sub-phase to end.
    if (page_.sub_phase) page_.cancel_pick(false);
  }
  void fail_pick() override { page_.fail_pick(); }
  void play(const char* sound) override { system::play_interface_sound(sound); }

  // Must be asked before player(), which dereferences the pointer unchecked.
  bool has_player() const { return user_ != nullptr; }

 private:
  status_menu_phase_t& page_;
  // Locked once and held for the life of this object, so the player cannot go away in the middle
  // of a move.
  std::shared_ptr<user_t> user_ = page_.player.lock();
};

}  // namespace

cnc_phase_t::cnc_phase_t(status_menu_phase_t& page, status_show_t::food_t& entry)
    : sub_phase_t(page), pick(page.panel, entry, scale) {}

void cnc_phase_t::finish(bool, buttons_t&) { pick.panel.set_selection(kNoEntry, false); }

void cnc_phase_t::update(double) {
  pick.follow(pick_pointer());
  const DIApplication* input = TheDIApplication;
  // Without an input device nothing counts as pressed.
  const bool button = input != nullptr && left_button_down(*input);
  const bool key = input != nullptr && decide_key_down(*input);
  // The watch is polled before the page is checked, so its record of what is held down stays
  // current even when no decision can be made.
  if (!pick.watch.poll(button, key) || page == nullptr) return;
  // The page may let this phase go while it decides.
  const std::shared_ptr<cnc_phase_t> self = shared_from_this();
  page_moves_t moves(*page);
  if (!moves.has_player()) return;
  decide_pick(moves, *pick.carried);
}

void cnc_phase_t::draw() { pick.draw(); }

int32_t cnc_phase_t::classify_target(entry_ref ref, const status_show_t::food_t* target) const {
  // Qualified because the member of the same name hides the free function.
  return orvane::usual::classify_target(pick.panel, *pick.carried, ref, target);
}

void cnc_phase_t::update_marks(entry_ref ref, const status_show_t::food_t* target) {
  // Goes through the virtual member, so a derived phase can change which mark is shown.
  pick.show_marks(classify_target(ref, target));
}

std::shared_ptr<status_menu_phase_t::sub_phase_t> make_move_phase(status_menu_phase_t& page,
                                                                  status_show_t::food_t& entry,
                                                                  bool drag) {
  if (drag) return std::make_shared<dnd_phase_t>(page, entry);
  return std::make_shared<cnc_phase_t>(page, entry);
}

// True for a drag as well, since dnd_phase_t derives from cnc_phase_t. Use is_drag_phase to tell
// them apart.
bool is_move_phase(const status_menu_phase_t::sub_phase_t* phase) {
  return dynamic_cast<const cnc_phase_t*>(phase) != nullptr;
}

bool is_drag_phase(const status_menu_phase_t::sub_phase_t* phase) {
  return dynamic_cast<const dnd_phase_t*>(phase) != nullptr;
}

void update_move_marks(status_menu_phase_t::sub_phase_t& phase, status_show_t::entry_ref ref,
                       status_show_t::food_t* entry) {
  // A sub-phase of another type has no marks and is left alone.
  if (auto* move = dynamic_cast<cnc_phase_t*>(&phase)) move->update_marks(ref, entry);
}

// Carries out a move directly from two known entries, with no pick in progress. Without a player
// nothing happens, and a refused move is not reported to the caller.
void drop_entry(status_menu_phase_t& page, status_show_t::entry_ref from,
                status_show_t::food_t& target) {
  page_moves_t moves(page);
  if (moves.has_player()) drop_entry(moves, from, target);
}

}  // namespace orvane::usual
