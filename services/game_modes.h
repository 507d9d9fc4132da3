// What the script host, the shell, the toolkit and the scenario call of the game-mode framework: the
// running battle's process, the result notices and selectors that scripts open, and the busy count.
#pragma once

#include <cstdint>

class CProcess;
namespace orvane::system {
class system_t;
}

namespace orvane {
// The base of objects kept and deleted through base pointers (item icons among them).
class virtual_t {
 public:
  virtual ~virtual_t() = default;
};
}  // namespace orvane

struct game_modes_services {
  // The first live game-mode process named "battle" (names compared as texts); null when none.
  orvane::system::system_t* (*FindBattleProcess)();
  // Deletes that process; false when there is none.
  bool (*DestroyBattleProcess)();

  // Each opens its screen as a named process on the process stack and returns it (the stack holds
  // it; the pointer is not a reference); null when it could not be made.
  CProcess* (*CreateQuestResult)(int32_t race);               // kind 6, "quest_result"
  CProcess* (*CreateTimeattackResult)(int32_t a, int32_t b);  // kind 11, "timeattack_result"
  CProcess* (*CreateTimeattackResultHiscore)();               // the stored best record
  CProcess* (*CreateHarvestResult)(bool harvest);          // kind 7 (true) or 10, "harvest_result"
  CProcess* (*CreateTitleSelector)(bool flag, int32_t n);  // kind 9, "title_selector"

  // How many game modes are alive (the battle start counts as one). It does not hold the script;
  // the scenario reads it for its calm test and the thumbnail capture.
  int32_t (*GameModeBusyCount)();
};

// The one table; interim bodies until the framework installs its own.
game_modes_services& GameModesServices();
