// The record classes and the game functions that the script API's registration installs from the
// game data, the player data's functions first, then the pending rewards'.
#include "gamedata/script_api/install_game_script_api.h"

#include <vector>

#include "gamedata/script_api/game_script_functions.h"
#include "gamedata/script_api/script_records.h"
#include "script/script_api.h"

namespace {

std::span<const ScriptRow> game_function_rows() {
  static const std::vector<ScriptRow> rows = [] {
    std::vector<ScriptRow> all;
    for (auto family : {orvane::player_data_function_rows, orvane::reward_function_rows,
                        orvane::screen_state_function_rows}) {
      const std::span<const ScriptRow> part = family();
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  }();
  return rows;
}

}  // namespace

void InstallGameScriptApi() {
  GameScriptApi& api = InstalledGameScriptApi();
  api.recordClasses = orvane::register_script_records;
  api.gameFunctions = game_function_rows;
}
