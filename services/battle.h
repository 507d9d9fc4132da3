// What the script host and the shell call of the battle system: making and running the battle
// process, its fields and events, ending and settling it, its camera, and clearing its data.
#pragma once

#include <cstdint>

namespace orvane::system {
class system_t;
}
namespace orvane::battle {
class system_t;
}

struct battle_services {
  // The battle process: a live game-mode process "battle" whose end result goes to "BtlResult".
  // May throw; null when there is no battle system.
  orvane::battle::system_t* (*CreateBattle)(const char* name);
  // The battle behind a game-mode process (from FindBattleProcess); null when it is none.
  orvane::battle::system_t* (*AsBattle)(orvane::system::system_t* process);

  // The stage file "btl%05d"; throws on load failures.
  void (*LoadStage)(orvane::battle::system_t* battle, int32_t stage);
  // The stage of a battle quest (ids -1 and -2 load none); throws "quest not battle. %d" or
  // "quest load failure. %d".
  void (*LoadQuest)(orvane::battle::system_t* battle, int32_t quest);
  // Both throw "Field is not loaded." without a field.
  void (*EndInit)(orvane::battle::system_t* battle);
  void (*Start)(orvane::battle::system_t* battle);
  // Throws "field not found. field:%d".
  void (*ChangeField)(int32_t field, orvane::battle::system_t* battle, int32_t facing, int32_t x,
                      int32_t y);
  // Below 0 gives -1, above 7 gives 8, else the direction itself.
  int32_t (*clamp_direction)(int32_t direction);

  void (*AddEnterRectEvent)(orvane::battle::system_t* battle, int32_t field, int32_t x0, int32_t y0,
                            int32_t x1, int32_t y1, int32_t event);
  bool (*HasEvent)(int32_t event, orvane::battle::system_t* battle, int32_t field);
  void (*RemoveEvent)(orvane::battle::system_t* battle, int32_t event, int32_t field);
  bool (*HasEventAllFields)(orvane::battle::system_t* battle, int32_t event);
  void (*RemoveEventAllFields)(orvane::battle::system_t* battle, int32_t event);
  void (*ActivateBoss)(int32_t event, orvane::battle::system_t* battle);
  // End-of-battle settlement: end result 1, the panels hidden, treasure and rewards handed out.
  void (*Settle)(orvane::battle::system_t* battle, int32_t flag);

  // The fields an ending script touches.
  int32_t (*CurrentFieldId)(orvane::battle::system_t* battle);
  void (*SetEndResult)(orvane::battle::system_t* battle, int32_t result);
  void (*SetEndRequest)(orvane::battle::system_t* battle);
  void (*SetMayTakeInput)(orvane::battle::system_t* battle, bool may);
  void (*SetHudPanelsShown)(orvane::battle::system_t* battle, bool shown);  // all eight panels

  // The camera hold is a count: taking one raises it, releasing lowers it and restores the camera
  // saved during the hold when it reaches 0.
  void (*TakeCameraHold)(orvane::battle::system_t* battle);
  void (*ReleaseCameraHold)(orvane::battle::system_t* battle);
  // Starts a shake when duration and amplitude are above 0.
  void (*ShakeCamera)(orvane::battle::system_t* battle, double duration, double amplitude,
                      double decay, double directionX, double directionZ);

  // Hooks fired by the item-box light and drain effects.
  void (*OnItemBoxLight)(orvane::battle::system_t* battle);
  void (*ApplyQueuedDrain)(orvane::battle::system_t* battle);

  // Deletes every live "battle" process, then clears the battle, unit and skin caches, two hashed
  // caches and the pooled memory.
  void (*clear_all_battle_data)();
  // Clears the AI and bound-shape caches and purges cached resources; true.
  bool (*clear_battle_caches)();
};

// The one table; interim bodies until the battle system installs its own.
battle_services& BattleServices();
