// The typed debug words of the battle's input step: they force the battle's end (won, lost or
// escaped), make the next field's redirect or encounter certain, take the nearest link, and restore
// the player; in debug mode a digit held and typed restores the player at once.
#include <array>

#include "battle/hud/hud.h"
#include "battle/hud/hud_calls.h"
#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "core/shell_state.h"
#include "media/input/input.h"
#include "modes/interface_sound.h"
#include "platform/dinput/dik_codes.h"
#include "services/shell.h"

namespace orvane::battle {

namespace {

constexpr int32_t kResultLose = -1;
constexpr int32_t kResultEscape = 0;
constexpr float kCertainChance = 1.1f;
constexpr int32_t kFirstCuredStatus = 9, kLastCuredStatus = 15;
constexpr int32_t kItemSlots = 5;
constexpr char kShortcutDigit[] = "1";
constexpr uint8_t kShortcutKey = DIK_1;

bool typed(const char* word) { return ShellServices().MatchTypedWord(word); }

void accept() { orvane::system::play_interface_sound("se001"); }

void end_battle(system_t& battle, int32_t state) {
  // An outcome already reached, at `state_won` or a higher value, is not replaced.
  if (battle.battle_state < system_t::state_won) battle.battle_state = state;
}

void force_win(system_t& battle) {
  end_battle(battle, system_t::state_won);
  // The state is set before settling, and the end is requested only after it. `result` is not
  // written here, unlike in `force_end`.
  battle.settle(true);
  battle.running = false;
  battle.end_request = true;
}

void force_end(system_t& battle, int32_t state, int32_t result) {
  end_battle(battle, state);
  battle.result = result;
  // The panels are hidden before the battle stops running.
  hide_hud_panels(battle);
  battle.running = false;
  battle.end_request = true;
}

void make_certain(const system_t& battle, odds_t& odds) {
  // With the odds switched off, nothing is changed.
  if (battle.odds.enabled == 0) return;
  odds.base_chance = kCertainChance;
  // The current chance is recomputed at once from the new base, and the factors still apply: with
  // both at 1 it becomes 1.1.
  odds.current_chance = odds.base_chance * odds.oracle_factor * odds.continue_factor;
}

void cure(unit_t& player) {
  player.set_hp(player.max_hp);
  // Both ends are included, so status 12, which blocks the command bar's slots, is cleared too.
  for (int32_t status = kFirstCuredStatus; status <= kLastCuredStatus; ++status)
    player.clear_status(status);
}

void refill(system_t& battle, unit_t& player) {
  player.set_gauge(player.gauge_max);
  player.set_float_gauge(player.fgauge_max);
  for (auto& [slot, entry] : battle.player_control.slot_entries()) {
    // Only the five item slots are refilled; other entries keep their counts.
    if (slot < 0 || slot >= kItemSlots) continue;
    // The count is written before the refresh, because the command bar asks the control for the
    // number to show.
    entry.count = entry.starting_count;
    if (battle.hud != nullptr) battle.hud->command_bar.refresh_count(slot);
  }
}

bool shortcut_held() {
  // DirectInput marks a held key with the high bit of its byte. Without an input application the
  // shortcut counts as not held.
  return TheDIApplication != nullptr && (TheDIApplication->keys[kShortcutKey] & 0x80) != 0;
}

bool check_player_words(system_t& battle, unit_t& player) {
  if (typed("xcure")) {
    accept();
    cure(player);
    return true;
  }
  if (typed("xpack")) {
    accept();
    refill(battle, player);
    return true;
  }
  if (typed("unbroken")) {
    // Typing the word again counts as handled but plays no sound, as nothing changes.
    if (player.status.undying) return true;
    player.status.undying = true;
    accept();
    return true;
  }
  // The cheap tests stand first, so the digit is matched as a typed word only in debug mode and
  // with the key held.
  if (DebugMode != 0 && shortcut_held() && typed(kShortcutDigit)) {
    accept();
    cure(player);
    refill(battle, player);
    return true;
  }
  return false;
}

}  // namespace

// Returns true once a word has been handled; the first match ends the check, so at most one word
// acts per call.
bool check_debug_words(system_t& battle) {
  if (typed("xwon")) {
    accept();
    force_win(battle);
    return true;
  }
  if (typed("xfail")) {
    accept();
    force_end(battle, system_t::state_lost, kResultLose);
    return true;
  }
  if (typed("xrun")) {
    accept();
    force_end(battle, system_t::state_escaped, kResultEscape);
    return true;
  }
  if (typed("xghost")) {
    accept();
    make_certain(battle, battle.odds.redirect);
    return true;
  }
  if (typed("xmorphs")) {
    accept();
    make_certain(battle, battle.odds.encounter);
    return true;
  }
  if (typed("xskip")) {
    accept();
    // A link transition already under way is left alone, though the word still counts as handled.
    if (!battle.link_transition) battle.take_nearest_link();
    return true;
  }
  const auto& player = battle.player_control.unit();
  // The remaining words change the player's unit and need a living one, so the cure cannot bring
  // back a dead player.
  if (!player || !player->is_alive()) return false;
  return check_player_words(battle, *player);
}

}  // namespace orvane::battle
