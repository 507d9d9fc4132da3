// `battle::player_control_t`: the battle's hold on the player's unit and its item stock (the items
// of the player's five item slots are lent to the battle for its length, their counts spent by the
// command bar and the auto-use rule, and what is left given back at its end), and its steering of
// that unit by direction input, mouse clicks and holds, command keys and item slots.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "battle/field/point.h"
#include "gamedata/item_id.h"
#include "platform/d3dx/d3dx_math.h"
#include "services/game_database.h"

namespace orvane::usual {
class user_t;
class unit_t;
}  // namespace orvane::usual

namespace orvane {
struct actioninf_t;
}

namespace orvane::battle {

class system_t;
class unit_t;
class field_t;

class player_control_t {
 public:
  struct slot_entry_t {
    int32_t item = 0;                  // the item id's bits
    std::array<uint32_t, 4> values{};  // the extra row's stock values
    int32_t count = 0;
    int32_t starting_count = 0;
  };

  player_control_t(std::shared_ptr<usual::user_t> user, system_t* battle);
  ~player_control_t();
  player_control_t(const player_control_t&) = delete;
  player_control_t& operator=(const player_control_t&) = delete;

  // Releases an earlier binding, takes the unit onto its field's list, lends the slots' items.
  void bind(const std::shared_ptr<unit_t>& unit, const std::shared_ptr<usual::unit_t>& record);
  // Gives the unspent items back and lets the unit go.
  void release();
  // Puts the bound unit on another field at the cell and facing.
  void move(int32_t facing, const std::shared_ptr<field_t>& field, point_t cell);
  // Keeps the bound unit's weapon slot as its command record; nothing without a bound unit or for a
  // slot with neither a weapon nor a decoration row.
  void set_command(const item_t& command);

  slot_entry_t slot_entry(int32_t slot) const;
  int32_t slot_count(int32_t slot) const;

  // One input step of steering; true when it ended the step loop.
  bool step(bool allow_input);
  // A battle command; true when it ended the step loop.
  bool command(int32_t id, bool mouse);
  // The mouse button held on the field and the follow orders of a held move.
  bool finish_step(bool allow_input, double step);
  bool click_move();
  struct use_result_t {
    bool handled = false;
    bool started = false;
  };
  // Queue code -1 none, 2 special skill, 3 item skill.
  use_result_t use_action(const actioninf_t* action, bool act, int32_t queue_code);
  // Item slot 0-4; with `flag` a downed player is raised to 1 hit point.
  bool use_slot(int32_t slot, bool flag);
  void tick_cooldowns(double step);
  // The first slot of the auto-use order that still holds items, or -1.
  int32_t first_available() const;
  void select_slot(int32_t slot);
  void decrement_slot_stock(int32_t slot);
  // 0-7 from the player toward the cursor on the screen, -1 when there is no such direction.
  int32_t cursor_direction() const;
  // 0-7 of the direction input, relative to the camera.
  int32_t input_direction() const;
  // Activation: a walk or a held move ends with its deadline and held action.
  void end_hold();
  // The actions of the player's weapon: its main action and the gauge skills by full segments.
  void take_weapon_actions();
  // The gauge skill for the full segments of the skill gauge; none below one segment.
  const actioninf_t* gauge_skill() const;

  // The steering state.
  const actioninf_t* held_action = nullptr;
  bool walking = false;
  double hold_deadline = 0.0;  // on the steering clock; 0 none
  bool busy = false;
  D3DXVECTOR2 last_cursor{0, 0};
  bool hold_move = false;
  double repeat_timer = 0.0;
  int32_t change_counter = 0;  // the input state's, when last seen
  int32_t queued_command = -1;
  const actioninf_t* main_action = nullptr;
  const actioninf_t* item_skill_action = nullptr;
  std::vector<const actioninf_t*> gauge_skills;
  std::map<int32_t, double> cooldowns;  // by slot, seconds left
  // Seconds of input steps taken; the hold deadline is read against it.
  double clock = 0.0;

  const std::shared_ptr<unit_t>& unit() const { return unit_; }
  const std::vector<int32_t>& auto_use_order() const { return auto_use_order_; }
  const item_t& command() const { return command_; }
  // The item rows of the unit's weapon and decoration slots, null for an empty slot.
  const std::array<const iteminf_t*, 2>& equipment() const { return equipment_; }
  std::map<int32_t, slot_entry_t>& slot_entries() { return slot_entries_; }

  // The command slot 0-6 the decide key uses: items 0-4, the skill 5, the bomb 6.
  int32_t selected_slot = 0;

 private:
  void lend_slot(int32_t slot, item_id item, std::multimap<float, int32_t>& auto_use);
  // Steps of `step`.
  void take_input_changes();
  void release_hold_move(bool direction_held);
  void steer_by_direction(bool direction_held);
  void walk_on();
  void turn_to_cursor();
  void stop_at_order_cell();
  std::optional<point_t> cursor_cell() const;
  // Parts of the commands.
  bool attack_under_cursor();
  int32_t other_side() const;
  bool continues_in_reach() const;
  const actioninf_t* slot_action(int32_t slot) const;
  void count_usage(int32_t item_bits);

  std::shared_ptr<usual::user_t> user_;
  system_t* battle_;
  std::shared_ptr<usual::unit_t> record_;
  std::shared_ptr<unit_t> unit_;
  int32_t last_warp_count_ = 0;
  point_t last_cell_;
  item_t command_;
  std::array<const iteminf_t*, 2> equipment_{};
  std::map<int32_t, slot_entry_t> slot_entries_;
  std::vector<int32_t> auto_use_order_;
};

}  // namespace orvane::battle
