// Puts the battle's script functions into the script API's registration.
#pragma once

void InstallBattleScriptApi();
