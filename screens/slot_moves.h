// The rules of moving battle items between the status panel's five slots and its owned-item grid:
// what a carried entry would do over a target, what a decide does, the move itself, and when the
// decide keys and the left button count as a decide.
#pragma once

#include <cstdint>

#include "screens/status_show.h"

class DIApplication;

namespace orvane::usual {

// What the move rules need of the status page.
class slot_move_page_t {
 public:
  virtual ~slot_move_page_t() = default;
  virtual status_show_t& panel() = 0;
  virtual user_t& player() = 0;
  // The hover frame goes to the entry under the pointer.
  virtual void hover_under_pointer() = 0;
  // The slots changed: their balloons and the save image follow.
  virtual void slots_changed() = 0;
  // The running pick ends without a sound.
  virtual void end_pick() = 0;
  // "se003", the selection cleared and the pick ended.
  virtual void fail_pick() = 0;
  virtual void play(const char* sound) = 0;
};

using entry_ref = status_show_t::entry_ref;
inline constexpr entry_ref kNoEntry{0, -1};

// What releasing the carried entry over a target would do.
inline constexpr int32_t kDropNothing = 0;  // the no-drop mark
inline constexpr int32_t kDropEmpty = 1;    // the carried slot would be emptied: the remove mark
inline constexpr int32_t kDropMove = 2;     // a move would be tried

int32_t classify_target(const status_show_t& panel, const status_show_t::food_t& carried,
                        entry_ref target_ref, const status_show_t::food_t* target);

// The move of an entry onto a target; returns false when it stopped with the pick still running.
bool drop_entry(slot_move_page_t& page, entry_ref from, const status_show_t::food_t& target);

// The decide of a pick over the entry under the pointer (the panel's hover entry).
void decide_pick(slot_move_page_t& page, const status_show_t::food_t& carried);

// The left button and the decide keys of a running pick. A key already down when the pick starts
// decides only once it was let go and pressed again.
struct decide_watch_t {
  bool button_held = false;
  bool key_held = true;

  // Whether this poll decides: the button released after being held, or a decide key newly down.
  bool poll(bool button_down, bool key_down);
};

// Enter, keypad Enter, or pad button 0 or 3 down in the current poll.
bool decide_key_down(const DIApplication& input);
bool left_button_down(const DIApplication& input);

}  // namespace orvane::usual
