// How a battle ends: the end test (defeat, stage clear, the exit prompt once nothing is left to
// fight), the stage clear that starts the ending, and the ending itself: the win motion, the win
// voice, the boss-clear request and the end 2.5 s after the motion began.
#include <numbers>

#include "battle/facing.h"
#include "battle/hud/hud_calls.h"
#include "battle/mode/battle_system.h"
#include "battle/mode/script_arguments.h"

namespace orvane::battle {

namespace {

constexpr int32_t kEndTestResultLose = -1;
constexpr int32_t kPromptTargets = 2, kPromptEnemies = 1;
constexpr double kVoiceAt = 0.5, kRequestAt = 1.0, kEndAt = 2.5;

}  // namespace

// Tests defeat first, then stage clear, then the exit prompt, and returns true for the first two.
// The early returns above the reset keep end_check_request set, so the test is repeated on the
// next call; once it is reset, a new request is needed.
bool system_t::check_end() {
  const auto& player = player_control.unit();
  if (end_check_request == 0) return false;
  if (player && player->is_alive() && !player->can_act() && !player->victory_pose) return false;
  // A fallen player whose revival runs has no hit points until it ends, but has not lost.
  if (player && player->is_resurrecting()) return false;
  end_check_request = 0;
  if (!party_alive()) {
    // The comparison keeps an outcome that has already been decided from being overwritten.
    if (battle_state <= state_running) battle_state = state_lost;
    lose();
    running = false;
    end_request = true;
    return true;
  }
  // A quest of kind 2 can be cleared with an exit link present; otherwise the clear needs the link
  // to be absent, and offer_exit covers the case with one.
  if ((quest_kind_is_2() || !has_exit_link()) && stage_cleared()) {
    // While script requests are pending the clear is just noted in clear_deferred, yet the result
    // is already true.
    if (script_requests.pending) {
      clear_deferred = true;
    } else {
      begin_clear();
    }
    return true;
  }
  if (end_prompt_flags != 0 && quest_kind_is_not_2() && !boxes_remaining()) offer_exit();
  battle::field_t* field = current_battle_field();
  if (field == nullptr || !field_holds_targets(*field, false)) reveal_links(true);
  return false;
}

// Asks about leaving once the targets named by the flags are gone. Flag 2 looks at targets on all
// fields and takes precedence over flag 1, which looks at the remaining enemies. A placed special
// race skips this test.
void system_t::offer_exit() {
  if (!special_race_placed) {
    const bool targets_left = (end_prompt_flags & kPromptTargets) != 0
                                  ? any_field([this](battle::field_t& field) {
                                      return field_holds_targets(field, false);
                                    })
                                  : enemies_remaining();
    if (targets_left) return;
  }
  if (link_transition) return;
  // Has to exist before ask_exit, which writes the prompting state into it.
  link_transition = std::make_unique<link_transition_t>(link_transition_t::leaving_battle());
  if (!ask_exit()) return;
  // A prompt that was shown uses up its flag. With both flags set (3), the first prompt leaves 1
  // if enemies remain, so a second can follow when they are gone, and 0 if none do.
  if (special_race_placed) {
    end_prompt_flags = 0;
  } else if ((end_prompt_flags & kPromptTargets) != 0) {
    end_prompt_flags &= ~kPromptTargets;
    if (!enemies_remaining()) end_prompt_flags &= ~kPromptEnemies;
  } else {
    end_prompt_flags &= ~kPromptEnemies;
  }
}

void system_t::lose() {
  result = kEndTestResultLose;
  hide_hud_panels(*this);
}

void system_t::begin_clear() {
  hide_hud_panels(*this);
  if (current_units != nullptr) {
    units_iteration_t iteration(*current_units);
    for (const auto& unit : current_units->units())
      if (unit && unit->is_alive() && !unit->is_party && !unit->is_special_race())
        unit->clear_order();
  }
  const auto& player = player_control.unit();
  // Without a living player there is no one to play the win motion, so the battle ends at once.
  if (!player || !player->is_alive()) {
    finish_ending();
    return;
  }
  player->clear_order();
  if (player->battle.warping) ++player->battle.warp_count;
  constexpr float kPi = std::numbers::pi_v<float>;
  // The expression reduces to (camera_yaw - pi) / (pi / 4), the yaw counted in eighths of a turn
  // from pi: a yaw of 3 pi / 2 gives 2.
  player->set_facing(round_direction((kPi / 2 - (3 * kPi / 2 - camera_yaw)) / (kPi / 4)), true);
  ending = std::make_unique<ending_t>();
  if (battle_state <= state_running) battle_state = state_won;
}

void system_t::finish_ending() {
  ending.reset();
  if (battle_state <= state_running) battle_state = state_won;
  settle(false);
  running = false;
  end_request = true;
}

// Runs the ending in steps. Until the player is in the victory pose the timers stand still and the
// motion is asked for whenever the player can act; a player who falls meanwhile ends the battle
// directly.
void system_t::advance_ending(double step) {
  const auto& player = player_control.unit();
  if (!player || !player->is_alive()) {
    finish_ending();
    return;
  }
  if (!player->victory_pose) {
    if (player->can_act()) player->play_win_motion();
    return;
  }
  ending->voice_timer += step;
  ending->request_timer += step;
  // The flags make voice and request happen once each. With steps of 0.6 s the voice comes at 0.6,
  // the request at 1.2 and the end at 3.0, the first step past 2.5.
  if (!ending->voice_played && ending->voice_timer >= kVoiceAt) {
    ending->voice_played = true;
    player->play_voice(quest_kind_is_2() ? 2 : 3, 1.0f);
  }
  if (!ending->request_sent && ending->request_timer >= kRequestAt) {
    ending->request_sent = true;
    if (boss_on_current && quest_kind_is_2())
      queue_battle_request(*this, "battle_clear", {script_value_t::from_int(quest_id())});
  }
  // A script request still pending, such as the one queued above, holds the end back beyond 2.5 s.
  if (ending->request_timer >= kEndAt && !script_requests.pending) finish_ending();
}

}  // namespace orvane::battle
