// The full reset of the scenario: menus, script manager and variables, pictures, backlog, text,
// processes, effects, game data, the guild's rooms, older windows, the engine's values, movie,
// music, voices and sounds; then the script manager again with the global variables, and the
// replay state.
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

// The battle data cleared with every cache purged, the player data released.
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

  // No restart or load is pending and the system menus close.
  s.restartRequested = 0;
  s.pendingLoadSlot = -1;
  SaveMenusServices().CloseSystemLayerMenus();
  // The script manager and the script variables go.
  DestroyScriptManager();
  ClearScriptVars();
  // The pictures and the thumbnail.
  ReleaseScenarioPictures();
  ResetThumbnailState();
  // The backlog.
  ResetBacklog();
  // The message text and the cursor's defaults.
  ResetMessageText();
  w.cursorEnabled = true;
  w.cursorFollowsText = false;
  w.cursorBuiltInMark = false;
  // Every process, effect, game and player record, the guild layout and older windows.
  ReleaseAllProcesses();
  SceneRendererServices().ClearAllEffects();
  ClearGameData();
  ClearGameData();
  GameDatabaseServices().clear_users();
  // A visited room gives the player's own guild back before the backup goes.
  GuildHallServices().ClearGuildBackup();
  // The rooms go with the player data whose items furnish them: a hall left for a battle is no
  // process to release, and its maps would stand in the next game's hall.
  GuildHallServices().ClearGuildMaps();
  DestroyOlderWindows();
  // The background colour, the switches and the message state back to their defaults.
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
  // The movie, the music, the voices and the sounds stop.
  CloseScenarioMovie();
  StopMusic();
  StopAllVoices();
  StopAllSounds();
  // A new script manager; the lottery list goes with the game it was filled for.
  CreateScriptManager();
  ClearScriptVars();
  ClearLottery();
  SaveMenusServices().RestoreGlobalFlags();
  // The game and player data again, and the guild tables reloaded.
  ClearGameData();
  GameDatabaseServices().clear_users();
  GuildHallServices().reload_guild_tables();
  // The read page marks and the wait.
  ClearReadPageMarks();
  s.waitSeconds = 0.0;
  s.curtainMode = 0;
  // The replay state, and the scenario is ready.
  ResetReplayState();
  ScenarioReady = 1;
}
