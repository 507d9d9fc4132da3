/*
 * Looks the battle up afresh at each use, so no pointer to it is kept between calls. The camera
 * hold goes through that lookup and fails without a battle, while the two effect hooks are handed
 * theirs by the caller.
 */
#include "script/running_battle.h"

#include <ostream>

#include "core/log.h"
#include "services/game_modes.h"

orvane::battle::system_t* current_battle_system() {
  orvane::system::system_t* process = GameModesServices().FindBattleProcess();
  return process != nullptr ? BattleServices().AsBattle(process) : nullptr;
}

void LogBattleNotRunning() {
  // RunOnRunningBattle is noexcept and calls this outside the exception frame, so an exception
  // leaving here would end the program.
  try {
    orvane::GetLogStream() << "error: Battle doesn't do boot.\r" << std::endl;
  } catch (...) {
    // A log that cannot take the line loses it; the caller still gives its failure value.
  }
}

bool hold_battle_camera(bool hold) {
  return RunOnRunningBattle(false, [hold](orvane::battle::system_t& battle) {
    if (hold) {
      BattleServices().TakeCameraHold(&battle);
    } else {
      BattleServices().ReleaseCameraHold(&battle);
    }
    // True means that a battle took the call, so a release answers true as well.
    return true;
  });
}

bool effect_battle_hook_apply(const battle_shake_t& shake, orvane::battle::system_t& battle) {
  return RunGameNative(false, [&] { return BattleServices().ShakeCamera(&battle, shake); });
}

int32_t effect_battle_hook_mode(int32_t mode, orvane::battle::system_t& battle) {
  enum : int32_t { kItemBoxLight = 0, kDrain = 1 };
  // 0 is result and failure value alike: a logged exception looks the same to the caller as work
  // done.
  return RunGameNative(0, [&] {
    if (mode == kItemBoxLight) BattleServices().OnItemBoxLight(&battle);
    if (mode == kDrain) BattleServices().ApplyQueuedDrain(&battle);
    return 0;
  });
}
