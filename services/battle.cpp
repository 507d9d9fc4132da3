// Interim bodies of the battle system's services: no battle can be made, so operations on one do
// nothing and the battle's own caches are empty.
#include "services/battle.h"

#include "services/shell.h"

using orvane::battle::system_t;

battle_services& BattleServices() {
  static battle_services table{
      .AsBattle = [](orvane::system::system_t*) -> system_t* { return nullptr; },
      .TakeCameraHold = [](system_t*) {},
      .ReleaseCameraHold = [](system_t*) {},
      .ShakeCamera = [](system_t*, const battle_shake_t&) { return false; },
      .OnItemBoxLight = [](system_t*) {},
      .ApplyQueuedDrain = [](system_t*) {},
      .clear_all_battle_data = [] {},
      // The cached resources are purged whether or not a battle ever filled the battle's caches.
      .clear_battle_caches =
          [] {
            ShellServices().PurgeAllCaches();
            return true;
          },
  };
  return table;
}
