/*
 * Stores the two row getters in the installed script API without calling them, so nothing is bound
 * here.
 */
#include "battle/script_api/install_battle_script_api.h"

#include "battle/script_api/battle_script_functions.h"
#include "script/script_api.h"

void InstallBattleScriptApi() {
  GameScriptApi& api = InstalledGameScriptApi();
  api.battleFunctions = orvane::battle::battle_function_rows;
  api.battleClosingFunctions = orvane::battle::battle_closing_function_rows;
}
