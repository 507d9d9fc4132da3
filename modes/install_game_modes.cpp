// The game-mode services answered by the live game modes.
#include "modes/install_game_modes.h"

#include "modes/harvest_result.h"
#include "modes/quest_result.h"
#include "modes/system.h"
#include "modes/timeattack_result.h"
#include "modes/title_selector.h"
#include "services/game_modes.h"

// Assigns the entries of the one shared service table; a second call merely assigns the same
// bodies again.
void InstallGameModeServices() {
  using orvane::system::system_t;
  game_modes_services& t = GameModesServices();
  // The battle is looked up afresh on each call, and the end iterator becomes null because it must
  // not be dereferenced.
  t.FindBattleProcess = []() -> system_t* {
    const auto battle = system_t::find_live_battle();
    return battle == orvane::system::live_systems().end() ? nullptr : *battle;
  };
  t.DestroyBattleProcess = [] { return system_t::destroy_live_battle(); };
  // Reads the counter at the time of the call, so callers see the current count.
  t.GameModeBusyCount = [] { return orvane::system::mode_busy_count; };
  // The notices live on the process stack, which deletes them when they close.
  using namespace orvane::usual;
  t.CreateQuestResult = [](int32_t race) -> CProcess* { return new quest_result_t(race); };
  t.CreateTimeattackResult = [](int32_t race, int32_t rank) -> CProcess* {
    return new timeattack_result_t(race, rank);
  };
  // The empty tag argument picks a different constructor from the one taking race and rank.
  t.CreateTimeattackResultHiscore = []() -> CProcess* {
    return new timeattack_result_t(timeattack_result_t::best_record_t{});
  };
  // Creating this notice already settles the crops or discards the lacks, in its phase's
  // constructor.
  t.CreateHarvestResult = [](bool harvest) -> CProcess* { return new harvest_result_t(harvest); };
  t.CreateTitleSelector = [](bool flag, int32_t n) -> CProcess* {
    return new title_selector_t(flag, n);
  };
}
