// What the script host, the scenario and the effects call of the battle system: the battle behind a
// game mode, its camera, the hooks of two effects, and clearing its data.
#pragma once

namespace orvane::system {
class system_t;
}
namespace orvane::battle {
class system_t;
}

// A shake of the battle camera that an effect asks for; the first weight swings it vertically,
// the second horizontally.
struct battle_shake_t {
  double duration = 0;  // seconds
  float amplitude = 0;
  float decay = 0;
  float first_weight = 0;
  float second_weight = 0;
};

struct battle_services {
  // The battle behind a game-mode process (from find_live_battle); null when it is none.
  orvane::battle::system_t* (*AsBattle)(orvane::system::system_t* process);

  // The camera hold is a count: taking one raises it, releasing lowers it and restores the camera
  // saved during the hold when it reaches 0.
  void (*TakeCameraHold)(orvane::battle::system_t* battle);
  void (*ReleaseCameraHold)(orvane::battle::system_t* battle);
  // Starts a shake; false when refused (duration or amplitude not above 0, decay below 0, both
  // weights 0).
  bool (*ShakeCamera)(orvane::battle::system_t* battle, const battle_shake_t& shake);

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
