// Interim bodies of the game-mode framework's services: no game mode runs, so there is no battle
// to find or delete, no screen can be opened and none is busy.
#include "services/game_modes.h"

namespace {

game_modes_services GameModesMakeInterim() {
  game_modes_services t{};
  t.FindBattleProcess = []() -> orvane::system::system_t* { return nullptr; };
  t.DestroyBattleProcess = [] { return false; };
  t.CreateQuestResult = [](int32_t) -> CProcess* { return nullptr; };
  t.CreateTimeattackResult = [](int32_t, int32_t) -> CProcess* { return nullptr; };
  t.CreateTimeattackResultHiscore = []() -> CProcess* { return nullptr; };
  t.CreateHarvestResult = [](bool) -> CProcess* { return nullptr; };
  t.CreateTitleSelector = [](bool, int32_t) -> CProcess* { return nullptr; };
  t.GameModeBusyCount = [] { return 0; };
  return t;
}

}  // namespace

game_modes_services& GameModesServices() {
  static game_modes_services table = GameModesMakeInterim();
  return table;
}
