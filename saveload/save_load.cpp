// Staged loading: read, decode and check everything first; then adopt, reset, restore, restart.
#include "saveload/save_load.h"

#include <optional>
#include <string>
#include <string_view>

#include "core/log.h"
#include "platform/text/cp932.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/message_box.h"
#include "saveload/global_flags.h"
#include "saveload/save_body.h"
#include "saveload/save_boxes.h"
#include "saveload/save_data.h"
#include "saveload/save_file.h"
#include "saveload/save_write.h"
#include "saveload/slot_files.h"
#include "saveload/work_journal.h"
#include "scenario/replay.h"
#include "scenario/scenario_process.h"
#include "scenario/switches.h"
#include "script/script_call_state.h"
#include "script/script_entry_check.h"
#include "script/script_stack.h"
#include "script/script_vars.h"
#include "services/guild_hall.h"

namespace {

constexpr int32_t kLoaded = 0;
constexpr int32_t kSaveLoadUnreadable = 1;
constexpr int32_t kNotRestored = 3;
constexpr int32_t kNoSlot = 4;
constexpr int32_t kRefused = 5;
constexpr int32_t kLiveSaveSwitch = 1;

// Everything a load applies, read and checked before the game changes.
struct StagedLoad {
  SaveData save;
  DecodedBody decoded;
  bool replays = false;
};

bool IsTakeoverPair(const SaveHeader& header) {
  return lstrcmpiA(header.title, "transfer") == 0 && lstrcmpiA(header.script, "start") == 0;
}

// The saved module must be one the stack can enter by the very name the save gives.
bool IsStartableScript(const SaveHeader& header) {
  if (CanEnterScript(header.script)) return true;
  LogPrintf("%s:%s: error. script \"%s\" cannot be started", "saveload", "LoadGameData",
            header.script);
  return false;
}

int32_t ReadSlot(bool takeover, int32_t slot, SaveData* save) {
  const PathKey key = takeover ? PathKey::kEarlierSave : PathKey::kSave;
  // Work left half done is given back first: until then the slot may hold another's files.
  if (!IsHeldByKeptWork({{key, slot}}) && ReadSaveFile(SlotFileName(key, slot), save))
    return kLoaded;
  return kSaveLoadUnreadable;
}

int32_t CheckSave(const SaveData& save, bool replays, DecodedBody* decoded) {
  const int32_t body = DecodeSaveBody(save.body, decoded);
  if (body != kLoaded) return body;
  if (replays && !save.replay.empty() && !IsWholeReplayRecord(save.replay))
    return kSaveLoadUnreadable;
  return IsStartableScript(save.header) ? kLoaded : kNotRestored;
}

// Whether the save replays its pages, and its blocks decoded and checked.
int32_t Prepare(bool takeover, StagedLoad* load) {
  const SaveHeader& header = load->save.header;
  load->replays = !takeover && !IsTakeoverPair(header) && header.version >= kFirstReplayVersion;
  return CheckSave(load->save, load->replays, &load->decoded);
}

int32_t Stage(bool takeover, int32_t slot, StagedLoad* load) {
  SaveData& save = load->save;
  if (const int32_t read = ReadSlot(takeover, slot, &save); read != kLoaded) return read;
  // A form this game never saw is not guessed at: its blocks could mean anything.
  if (!IsKnownSaveVersion(save.header.version)) {
    LogPrintf("%s:%s: error. slot %d holds a save of version %u, which this game cannot read",
              "saveload", "LoadGameData", slot, save.header.version);
    return kSaveLoadUnreadable;
  }
  if (takeover) {
    SetHeaderText(save.header.label, SjisText("引き継ぎデータ"));
    SetHeaderText(save.header.script, "start");
    SetHeaderText(save.header.title, "transfer");
  }
  return Prepare(takeover, load);
}

// The game the player had, as a save made now would hold it: the way back when a load cannot reach
// its saved page. None where nothing may be saved now (the title, a fight) or no save point was
// passed: the title is then the way back.
std::optional<StagedLoad> StageLiveGame() {
  if (CurrentSaveData().header.size == 0 || !GetSystemFlag(kLiveSaveSwitch)) return std::nullopt;
  StagedLoad live;
  live.save = CaptureSaveNow();
  if (Prepare(false, &live) != kLoaded) return std::nullopt;
  return live;
}

void RestoreBody(const SaveData& save, DecodedBody decoded) {
  const uint8_t* const end = save.body.data() + save.body.size();
  // The block's own restore runs for its sound and switches; the variables are the decoded ones,
  // which reading the players may have completed.
  LoadScriptData(save.body.data(), decoded.scriptBlockSize);
  ScriptVariables().swap(decoded.variables);
  // The players first: furniture the guild's maps no longer hold gives its copy back to their stock.
  InstallPlayers(std::move(decoded.players));
  const guild_hall_services& guild = GuildHallServices();
  guild.LoadGuildScene(guild.LoadGuildLayout(save.body.data() + decoded.scriptBlockSize, end), end);
}

// From here on the game is the save's; only a script that fails inside its own jump, or a replay
// that cannot reach the saved page, can still keep it from starting (false, logged).
bool Apply(StagedLoad load) {
  const SaveData& save = load.save;
  AdoptSaveData(save);
  ResetScenario();
  RestoreBody(save, std::move(load.decoded));
  RestoreGlobalFlags();
  const SaveHeader& header = save.header;
  if (!ExecScript(header.script, header.title)) {
    LogPrintf("%s:%s: error. script \"%s\" did not start at \"%s\"", "saveload", "LoadGameData",
              header.script, header.title);
    return false;
  }
  if (!load.replays || save.replay.empty()) return true;
  ReadReplayBlock(save.replay.data(), save.replay.size());
  if (LoadReplay()) return true;
  LogPrintf("%s:%s: error. the pages saved after \"%s\" at \"%s\" cannot be shown again",
            "saveload", "LoadGameData", header.script, header.title);
  return false;
}

// A save that fails after the reset (one an earlier build made on the title, over pages the title
// showed, whose replay gives up) would leave the game where it stopped, deaf and drawing what no
// page asked for: the game the player had comes back instead, replayed to the page he was on, or
// the title where he had none, and the load is told as failed.
int32_t ApplyOrGoBack(StagedLoad load, std::optional<StagedLoad> wayBack) {
  if (Apply(std::move(load))) return kLoaded;
  LogPrintf("%s:%s: back to %s", "saveload", "LoadGameData",
            wayBack ? "the game the load was asked from" : "the title");
  if (!wayBack || !Apply(std::move(*wayBack))) {
    ResetScenario();
    ExecScript("start", "restart");
  }
  return kNotRestored;
}

}  // namespace

int32_t LoadGameData(bool takeover, int32_t loadCommand, bool interactive) {
  const int32_t slot = SlotOfLoadCommand(loadCommand);
  if (slot < 0) return kNoSlot;
  // The reset replaces the script manager: from inside a running script it would close the state
  // under the call that asked for the load.
  if (IsInsideScriptCall()) {
    LogPrintf("%s:%s: error. No load from inside a running script.", "saveload", "LoadGameData");
    return kRefused;
  }
  StagedLoad load;
  int32_t result = Stage(takeover, slot, &load);
  if (result == kLoaded) result = ApplyOrGoBack(std::move(load), StageLiveGame());
  if (result != kLoaded && interactive)
    ShowSaveBox(SjisText("ゲームデータのロードに失敗しました。"), SjisText("警告！"), MB_OK);
  return result;
}
