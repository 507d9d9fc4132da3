// The game-mode services answered by the live game modes.
#include "modes/install_game_modes.h"

#include "modes/system.h"
#include "services/game_modes.h"

void InstallGameModeServices() {
  using orvane::system::system_t;
  game_modes_services& t = GameModesServices();
  t.FindBattleProcess = []() -> system_t* {
    const auto battle = system_t::find_live_battle();
    return battle == orvane::system::live_systems().end() ? nullptr : *battle;
  };
  t.DestroyBattleProcess = [] { return system_t::destroy_live_battle(); };
  t.GameModeBusyCount = [] { return orvane::system::mode_busy_count; };
}
