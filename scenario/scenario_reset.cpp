// The full reset of the scenario: menus, script manager and variables, pictures, backlog, text,
// processes, effects, game data, older windows, the engine's values, movie, music, voices and
// sounds; then the script manager again with the global variables, and the replay state.
#include "core/process.h"
#include "core/settings.h"
#include "core/shell_state.h"
#include "media/sound/music.h"
#include "scenario/backlog.h"
#include "scenario/engine_switches.h"
#include "scenario/message_state.h"
#include "scenario/message_text.h"
#include "scenario/message_window_state.h"
#include "scenario/older_windows.h"
#include "scenario/pictures.h"
#include "scenario/read_page_records.h"
#include "scenario/replay.h"
#include "scenario/scenario_movie.h"
#include "scenario/scenario_process.h"
#include "scenario/scenario_state.h"
#include "scenario/sound_commands.h"
#include "scenario/thumbnail_capture.h"
#include "scenario/voices.h"
#include "script/lua_scripter.h"
#include "script/script_chance.h"
#include "script/script_stack.h"
#include "script/script_vars.h"
#include "services/battle.h"
#include "services/game_database.h"
#include "services/guild_hall.h"
#include "services/save_menus.h"
#include "services/scene_renderer.h"
#include "services/shell.h"

namespace {

// Steps 7 and 12: the battle data cleared with every cache purged, the player data released.
void ClearGameData() {
  BattleServices().clear_all_battle_data();
  ShellServices().PurgeAllCaches();
}

}  // namespace

void ResetScenario() {
  ScenarioState& s = TheScenarioState;
  MessageState& m = TheMessageState;
  MessageWindowState& w = TheMessageWindow;
  EngineSwitches& sw = TheEngineSwitches;

  // 1, 2.
  s.restartRequested = 0;
  s.pendingLoadSlot = -1;
  SaveMenusServices().CloseSystemLayerMenus();
  // 3.
  DestroyScriptManager();
  ClearScriptVars();
  // 4.
  ReleaseScenarioPictures();
  ResetThumbnailState();
  // 5.
  ResetBacklog();
  // 6.
  ResetMessageText();
  w.cursorEnabled = true;
  w.cursorFollowsText = false;
  w.cursorBuiltInMark = false;
  // 7.
  ReleaseAllProcesses();
  SceneRendererServices().ClearAllEffects();
  ClearGameData();
  ClearGameData();
  GameDatabaseServices().clear_users();
  GuildHallServices().GuildBackupLayout().clear();
  DestroyOlderWindows();
  // 8.
  ScenarioBackgroundColor = 0xFF000000;
  sw[kLoadAllowed] = 1;
  sw[kSaveAllowed] = 1;
  sw[kTitleAllowed] = 1;
  w.skipLatched = false;
  sw[kSkipForbidden] = 0;
  QuitFlag = 0;
  sw[kInputLocked] = 0;
  m.pageWaiting = false;
  for (const EngineSwitch off :
       {kBacklogForbidden, kBacklogRecordingOff, kPositionFrozen, kChoiceSkipForbidden})
    sw[off] = 0;
  sw.linkWait = 0;
  sw.linkCancellable = 0;
  w.buttonShowRatio = Settings.MsgBtnAutoHide != 0 ? 0.0 : 1.0;
  m.autoDeadlineMs = 0;
  m.lineCount = -1;
  s.pendingWaits = 0;
  m.speakerName.fill(0);
  s.wheelAccumulator = WheelResetValue();
  s.waitSeconds = 0.0;
  s.curtainMode = 0;
  sw[kPostingAllowed] = 0;
  // 9, 10.
  CloseScenarioMovie();
  StopMusic();
  StopAllVoices();
  StopAllSounds();
  // 11; the lottery list goes with the game it was filled for.
  CreateScriptManager();
  ClearScriptVars();
  ClearLottery();
  SaveMenusServices().RestoreGlobalFlags();
  // 12.
  ClearGameData();
  GameDatabaseServices().clear_users();
  GuildHallServices().reload_guild_tables();
  // 13.
  ClearReadPageMarks();
  s.waitSeconds = 0.0;
  s.curtainMode = 0;
  // 14, 15.
  ResetReplayState();
  ScenarioReady = 1;
}
