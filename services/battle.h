// What the script host, the scenario and the effects call of the battle system: the battle behind a
// game mode, its camera, the hooks of two effects, and clearing its data.
#pragma once

namespace orvane::system {
class system_t;
}
namespace orvane::battle {
class system_t;
}

struct battle_services {
  // The battle behind a game-mode process (from find_live_battle); null when it is none.
  orvane::battle::system_t* (*AsBattle)(orvane::system::system_t* process);

  // The camera hold is a count: taking one raises it, releasing lowers it and restores the camera
  // saved during the hold when it reaches 0.
  void (*TakeCameraHold)(orvane::battle::system_t* battle);
  void (*ReleaseCameraHold)(orvane::battle::system_t* battle);
  // Starts a shake when duration and amplitude are above 0; the two directions weigh the vertical
  // and the horizontal swing.
  void (*ShakeCamera)(orvane::battle::system_t* battle, double duration, double amplitude,
                      double decay, double directionX, double directionZ);

  // Hooks fired by the item-box light and drain effects.
  void (*OnItemBoxLight)(orvane::battle::system_t* battle);
  void (*ApplyQueuedDrain)(orvane::battle::system_t* battle);

  // Deletes every live game mode (battles and dialogs alike), then clears the battle, unit and
  // skin caches and switches the memory pool off.
  void (*clear_all_battle_data)();
  // Purges the cached resources and clears the battle's own caches; true.
  bool (*clear_battle_caches)();
};

// The one table; interim bodies until the battle system installs its own.
battle_services& BattleServices();
