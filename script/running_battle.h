// The running battle as script functions and effects reach it: found through the game-mode
// framework, a fixed log line when there is none, and the hooks the effect engine and the skill
// effects call into it, each inside the game natives' exception frame.
#pragma once

#include <cstdint>

#include "script/script_binder.h"
#include "services/battle.h"

// The live game mode registered as "battle" when it is a battle; null otherwise.
orvane::battle::system_t* current_battle_system();

// "error: Battle doesn't do boot." to the log, flushed.
void LogBattleNotRunning();

// The running-battle rule: without a running battle the line above and `failure`; otherwise the
// work on the battle inside the exception frame (`failure` after a logged exception).
template <class R, class F>
R RunOnRunningBattle(R failure, F&& work) noexcept {
  orvane::battle::system_t* battle = current_battle_system();
  if (battle == nullptr) {
    LogBattleNotRunning();
    return failure;
  }
  return RunGameNative(failure, [&] { return work(*battle); });
}

// A hold of the battle camera taken (true) or released; false without a running battle or after a
// logged exception.
bool hold_battle_camera(bool hold);
// The shake handed to the battle camera; its answer, false after a logged exception.
bool effect_battle_hook_apply(const battle_shake_t& shake, orvane::battle::system_t& battle);
// Mode 0: an item-box light arrived; mode 1: a drain arrived; other modes do nothing. Always 0.
int32_t effect_battle_hook_mode(int32_t mode, orvane::battle::system_t& battle);
