// The program: reads the arguments, makes what exists before `WinMain` (the list of static values,
// with the cache registry's purge thread and the random seed), starts the event feed, installs every
// subsystem's services, runs `WinMain` and stops what it started.
#include "app/main.h"

#include <cstdio>
#include <utility>

#include "app/static_values.h"

#include "battle/install_battle_services.h"
#include "battle/script_api/install_battle_script_api.h"
#include "battle/units/install_battle_units.h"
#include "core/cache_registry.h"
#include "core/heap_ahead.h"
#include "core/pack.h"
#include "efEffect/install_skill_effects.h"
#include "gamedata/install_game_database.h"
#include "gamedata/script_api/install_game_script_api.h"
#include "guild/install_guild.h"
#include "menu2/install_menu_tree.h"
#include "menu2/install_widget_toolkit.h"
#include "modes/install_game_modes.h"
#include "online/install_online.h"
#include "platform/win32/sdl_events.h"
#include "platform/wininet/wininet.h"
#include "saveload/install_saveload_services.h"
#include "scenario/scenario_process.h"
#include "scene/install_scene_renderer.h"
#include "screens/install_game_screens.h"
#include "shell/command_line.h"
#include "shell/install_shell_services.h"
#include "shell/startup.h"

namespace {

std::function<void()> winMainEntryHook;

// Each subsystem puts its bodies into the service tables here as it lands.
void InstallServices() {
  InstallScenarioServices();
  InstallGameDatabaseServices();
  InstallGameScriptApi();
  InstallSaveLoadServices();
  InstallGameModeServices();
  InstallGameScreenServices();
  InstallBattleServices();
  InstallBattleScriptApi();
  InstallBattleUnitServices();
  InstallSkillEffectServices();
  InstallGuildServices();
  InstallGuildScriptApi();
  InstallWidgetToolkitServices();
  InstallMenuTreeServices();
  InstallOnlineServices();
  InstallShellServices();
  InstallSceneRendererServices();
}

}  // namespace

int RunProgram(int argc, char** argv) {
  const CommandLineAnswer arguments = ReadCommandLine(argc, argv);
  std::fputs(arguments.standardError.c_str(), stderr);
  if (arguments.exit) {
    std::fputs(arguments.standardOutput.c_str(), stdout);
    return 0;
  }
  KeepLargeBlocksInHeap();
  MakeStaticValues();
  StartSdlEvents();
  InstallServices();
  if (winMainEntryHook) winMainEntryHook();
  const int code = WinMain(nullptr, nullptr, argc > 1 ? argv[1] : nullptr, 1);
  InternetCancelRequests();
  StopSdlEvents();
  ThePack().UnmountAll();
  CloseMountEvents();
  StopCacheRegistry();
  return code;
}

void SetWinMainEntryHook(std::function<void()> hook) { winMainEntryHook = std::move(hook); }
