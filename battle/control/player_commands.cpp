// The player's commands: the main action, the gauge skills and the item skill, attacks on the units
// under the cursor, click moves, and the five item slots with their stock and cooldowns.
#include <algorithm>
#include <cmath>

#include "battle/control/steering_checks.h"
#include "battle/hud/hud_calls.h"
#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "gamedata/action_records.h"
#include "gamedata/action_tables.h"
#include "gamedata/item_effects.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "modes/interface_sound.h"
#include "services/battle_units.h"

namespace orvane::battle {

namespace {

constexpr int32_t kPlayerCommandsSlotCount = 5;
constexpr float kGaugeSegment = 20.0f;
constexpr uint32_t kChainable = 0x100000;
constexpr uint32_t kSlotBlocked = 0x1;
constexpr uint32_t kSlotDuringAction = 0x2;
constexpr uint32_t kUsageMask = 0xFFFFFF;
constexpr int32_t kStopThenAct = 5;
constexpr int32_t kClickCommand = 18;

bool chain_window_open(const unit_t& unit) { return unit.skill.elapsed >= unit.skill.lock_time; }

// An action may break off another only once the running one has passed its lock time.
bool may_break_off(const unit_t& unit) { return unit.skill.elapsed >= unit.skill.lock_time; }

void play_action_sound(const actioninf_t& action) {
  const std::string name = BattleUnitsServices().action_sound_name(&action);
  if (name.empty()) return;
  orvane::system::play_interface_sound(name == "*" ? "se001" : name.c_str());
}

}  // namespace

void player_control_t::take_weapon_actions() {
  main_action = unit_ ? unit_->path.normal_attack : nullptr;
  gauge_skills.clear();
  if (!unit_) return;
  // Entry 0 is left out. The list ends at the first id without a record, so later entries are
  // dropped even if they have one.
  for (size_t i = 1; i < unit_->path.attack_pattern.size(); ++i) {
    const actioninf_t* skill = find_actioninf(unit_->path.attack_pattern[i]);
    if (skill == nullptr) break;
    gauge_skills.push_back(skill);
  }
}

// Each full 20 of the gauge reaches one skill further, and the last skill serves for anything
// beyond. With three skills, a gauge of 45 makes 2 segments and gives the second skill, 100 makes
// 5 and gives the third, and 19 gives null. The unit must be set, as it is not checked here.
const actioninf_t* player_control_t::gauge_skill() const {
  const auto segments = static_cast<int32_t>(unit_->fgauge / kGaugeSegment);
  if (segments < 1 || gauge_skills.empty()) return nullptr;
  const auto count = static_cast<int32_t>(gauge_skills.size());
  return gauge_skills[static_cast<size_t>(std::min(segments, count) - 1)];
}

// A true result makes input_step return at once, without reading further events or calling
// finish_step. input_step passes the event's repeat flag as mouse; when it is set, the skills and
// the item slots are refused, while the main action still goes through.
bool player_control_t::command(int32_t id, bool mouse) {
  if (!unit_ || !battle_->running || transition_running(*battle_)) return false;
  switch (id) {
    case 1: return main_action != nullptr && use_action(main_action, true, -1).handled;
    case 2: {
      const actioninf_t* skill = mouse ? nullptr : gauge_skill();
      return skill != nullptr && use_action(skill, true, 2).handled;
    }
    case 3:
      if (mouse || item_skill_action == nullptr || unit_->battle.item_skill_stock <= 0)
        return false;
      return use_action(item_skill_action, true, 3).handled;
    case 12: return attack_under_cursor();
    case kClickCommand: return click_move();
    default:
      if (id < 24 || id > 28 || mouse || !unit_->is_alive()) return false;
      // Commands 24 to 28 are slots 0 to 4, so 26 uses slot 2.
      return use_slot(id - 24, false);
  }
}

bool player_control_t::attack_under_cursor() {
  // Flag 0x400 on the main action makes the click look for units of the player's own side.
  const bool own_side = main_action != nullptr && (main_action->flags & 0x400) != 0;
  const std::vector<unit_t*> picked = battle_->pick_units(own_side ? unit_->side : other_side());
  if (queued_command != -1) return false;
  if (continues_in_reach()) return use_action(main_action, true, -1).handled;
  if (picked.empty()) return false;
  unit_t& first = *picked.front();
  // The clicked unit is struck with the main action once the player stands within its reach: the
  // target alone would walk the player up and leave him idle beside the enemy.
  unit_->order_attack(std::static_pointer_cast<unit_t>(first.shared_from_this()), main_action, 0);
  auto& events = battle_->input.events;
  // A click command still in the queue would reach click_move and order a walk right after the
  // attack order. The false result lets input_step go on with the other events.
  std::erase_if(events, [](const input::input_event_t& e) { return e.command == kClickCommand; });
  return false;
}

int32_t player_control_t::other_side() const { return unit_->side == 1 ? 2 : 1; }

// The running action chains and the main action would hit someone from where the player stands:
// a click then continues the action rather than sending the player after the clicked unit.
bool player_control_t::continues_in_reach() const {
  return unit_->skill.action != nullptr && (unit_->skill.action->flags & kChainable) != 0 &&
         main_action != nullptr && unit_->find_action_targets(*main_action) != nullptr;
}

// Tries to run the action now, and otherwise leaves it for later in one of two ways: as a code in
// queued_command, which step takes up, or in held_action, which steer_by_direction starts. A
// queue_code of -1 means a refused action is not remembered. In the result, handled says the
// request was taken, while started is true only if start_action succeeded in this call.
player_control_t::use_result_t player_control_t::use_action(const actioninf_t* action, bool act,
                                                            int32_t queue_code) {
  use_result_t result;
  if (!unit_ || action == nullptr) return result;
  if (unit_->skill.action != nullptr) {
    // A chain starts nothing new: it adds a request to the running action. It is tried before the
    // break-off below, which would cancel that action at the same lock time.
    if (queued_command == -1 && (action->flags & kChainable) != 0 && chain_window_open(*unit_)) {
      ++unit_->skill.combo_requests;
      result.handled = true;
      return result;
    }
    if (!may_break_off(*unit_)) {
      if (queue_code != -1) queued_command = queue_code;
      return result;
    }
    unit_->cancel_action(false);
  }
  if (unit_->in_forced_move()) {
    // A skill code already queued, such as 2 or 3, keeps its place during a forced move; only an
    // empty queue or the codes 1 and 12 give way.
    if (queue_code != -1 && (queued_command == -1 || queued_command == 1 || queued_command == 12))
      queued_command = queue_code;
    return result;
  }
  if (!unit_->can_act()) return result;
  queued_command = -1;
  // Steering has to end here, or walk_on and finish_step would go on ordering walks over the
  // action.
  walking = hold_move = false;
  hold_deadline = 0.0;
  // The cell and the moving state are read before clear_order, so the choice below rests on the
  // order as it stood.
  const point_t order_cell = unit_->path.active ? unit_->path.cell : unit_->cell;
  const bool moving = unit_->is_moving();
  unit_->clear_order();
  result.handled = true;
  if (!moving) {
    held_action = nullptr;
    unit_->set_facing(unit_->facing, true);
    result.started = unit_->start_action(action->id, 0);
  } else if (act) {
    // A moving player is ordered to the cell it was heading for, and the action waits in
    // held_action until can_act allows it.
    held_action = action;
    unit_->order_move(order_cell, kStopThenAct);
  }
  return result;
}

// Gives null for a slot with no entry or no stock left, which is how use_slot refuses an empty
// slot.
const actioninf_t* player_control_t::slot_action(int32_t slot) const {
  const auto found = slot_entries_.find(slot);
  if (found == slot_entries_.end() || found->second.count <= 0) return nullptr;
  return find_actioninf(static_cast<int32_t>(found->second.values[1]));
}

bool player_control_t::use_slot(int32_t slot, bool flag) {
  if (!unit_) return false;
  const actioninf_t* action = slot_action(slot);
  if (action == nullptr || (action->flags & kSlotBlocked) != 0 || cooldowns.contains(slot))
    return false;
  // While another action runs, only items whose action carries flag 0x2 can be used.
  if (unit_->skill.action != nullptr && (action->flags & kSlotDuringAction) == 0) return false;
  battle_units_services& units = BattleUnitsServices();
  const int32_t voice = units.action_voice_category(action);
  // The action sound is a fallback, played when the action has no voice category or play_voice
  // returns false.
  if (voice == 0 || !unit_->play_voice(voice, 1.0f)) play_action_sound(*action);
  // The item's avails go to the player inside one record of its own; a confused player may turn.
  const int32_t item = slot_entries_[slot].item;
  units.use_item(*unit_, avails(resolve_item(item_id::from_bits(static_cast<uint32_t>(item)))),
                 flag);
  count_usage(item);
  decrement_slot_stock(slot);
  const double cooldown = units.action_cooldown(action);
  if (cooldown > 0.0) {
    // A slot without a cooldown gets an entry of 0 from the subscript, so the maximum is then the
    // new cooldown; a longer one already there is kept.
    cooldowns[slot] = std::max(cooldown, cooldowns[slot]);
    set_command_slot_ready(*battle_, slot, false);
  }
  // With the flag set, a use that leaves the player under 1 hp brings it back to 1.
  if (flag && unit_->hp < 1.0f) unit_->set_hp(1.0f);
  return true;
}

void player_control_t::count_usage(int32_t item_bits) {
  if (battle_->battle_log == nullptr) return;
  const item_id item = item_id::from_bits(static_cast<uint32_t>(item_bits));
  uint32_t& word = battle_->battle_log->foods[item.id];
  // The count fills the low 24 bits and stops when they are full, since one more would carry into
  // the upper eight bits of the word.
  if ((word & kUsageMask) != kUsageMask) ++word;
}

// An entry lasts only while time remains, because use_slot takes the mere presence of a key as a
// running cooldown.
void player_control_t::tick_cooldowns(double step) {
  for (auto it = cooldowns.begin(); it != cooldowns.end();) {
    it->second -= step;
    if (it->second > 0.0) {
      ++it;
      continue;
    }
    if (it->first >= 0 && it->first < kPlayerCommandsSlotCount)
      set_command_slot_ready(*battle_, it->first, true);
    // erase already returns the following entry, so the loop has no increment of its own.
    it = cooldowns.erase(it);
  }
}

// Follows auto_use_order_ rather than slot numbers, and does not look at cooldowns.
int32_t player_control_t::first_available() const {
  for (const int32_t slot : auto_use_order_)
    if (slot_count(slot) > 0) return slot;
  return -1;
}

void player_control_t::select_slot(int32_t slot) {
  // Wraps both ways over seven positions: -1 becomes 6 and 7 becomes 0. The second remainder is
  // needed because % keeps the sign of a negative slot.
  const int32_t wrapped = ((slot % 7) + 7) % 7;
  if (wrapped == selected_slot) return;
  selected_slot = wrapped;
  battle_->after_slot_selection();
}

void player_control_t::decrement_slot_stock(int32_t slot) {
  const auto found = slot_entries_.find(slot);
  if (found == slot_entries_.end()) return;
  slot_entry_t& entry = found->second;
  // starting_count must not be negative, since std::clamp needs its lower bound at or below the
  // upper one.
  entry.count = std::clamp(entry.count - 1, 0, entry.starting_count);
  refresh_command_count(*battle_, slot);
}

}  // namespace orvane::battle
