// Interim bodies of the battle system's services: no battle can be made, so operations on one do
// nothing and the battle's own caches are empty; the direction clamp is the battle's own rule.
#include "services/battle.h"

#include "services/shell.h"

using orvane::battle::system_t;

namespace {

int32_t ClampDirection(int32_t direction) {
  if (direction < 0) return -1;
  if (direction > 7) return 8;
  return direction;
}

void InstallRunning(battle_services& t) {
  t.CreateBattle = [](const char*) -> system_t* { return nullptr; };
  t.AsBattle = [](orvane::system::system_t*) -> system_t* { return nullptr; };
  t.LoadStage = [](system_t*, int32_t) {};
  t.LoadQuest = [](system_t*, int32_t) {};
  t.EndInit = [](system_t*) {};
  t.Start = [](system_t*) {};
  t.ChangeField = [](int32_t, system_t*, int32_t, int32_t, int32_t) {};
  t.clamp_direction = ClampDirection;
  t.AddEnterRectEvent = [](system_t*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {};
  t.HasEvent = [](int32_t, system_t*, int32_t) { return false; };
  t.RemoveEvent = [](system_t*, int32_t, int32_t) {};
  t.HasEventAllFields = [](system_t*, int32_t) { return false; };
  t.RemoveEventAllFields = [](system_t*, int32_t) {};
  t.ActivateBoss = [](int32_t, system_t*) {};
  t.Settle = [](system_t*, int32_t) {};
}

void InstallEndingAndCamera(battle_services& t) {
  t.CurrentFieldId = [](system_t*) -> int32_t { return 0; };
  t.SetEndResult = [](system_t*, int32_t) {};
  t.SetEndRequest = [](system_t*) {};
  t.SetMayTakeInput = [](system_t*, bool) {};
  t.SetHudPanelsShown = [](system_t*, bool) {};
  t.TakeCameraHold = [](system_t*) {};
  t.ReleaseCameraHold = [](system_t*) {};
  t.ShakeCamera = [](system_t*, double, double, double, double, double) {};
  t.OnItemBoxLight = [](system_t*) {};
  t.ApplyQueuedDrain = [](system_t*) {};
  t.clear_all_battle_data = [] {};
  // The cached resources are purged whether or not a battle ever filled the battle's caches.
  t.clear_battle_caches = [] {
    ShellServices().PurgeAllCaches();
    return true;
  };
}

battle_services MakeInterim() {
  battle_services t{};
  InstallRunning(t);
  InstallEndingAndCamera(t);
  return t;
}

}  // namespace

battle_services& BattleServices() {
  static battle_services table = MakeInterim();
  return table;
}
