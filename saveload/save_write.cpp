// Slot writes, with the boxes of an interactive save.
#include "saveload/save_write.h"

#include <cstdio>
#include <string>

#include "core/log.h"
#include "platform/fs/file_time.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/message_box.h"
#include "saveload/save_boxes.h"
#include "saveload/save_capture.h"
#include "saveload/save_data.h"
#include "saveload/save_file.h"
#include "saveload/save_file_ops.h"
#include "saveload/slot_table.h"
#include "saveload/work_journal.h"
#include "scenario/replay.h"
#include "scenario/thumbnail_capture.h"
#include "services/guild_hall.h"

namespace {

constexpr int32_t kSaved = 0;
constexpr int32_t kWriteFailed = 2;
constexpr int32_t kSaveWriteNoSlot = 4;
constexpr int32_t kSaveWriteRefused = 5;

bool MayOverwrite(int32_t slot, bool interactive) {
  if (!interactive) return false;
  char text[512];
  std::snprintf(text, sizeof text,
                SjisText("   『%s』を\r\n%03d『%s』に\r\n上書き保存します。よろしいですか？"),
                CurrentSaveData().header.label, SlotFileNumber(slot),
                SlotTable()[slot].header.label);
  return ShowSaveBox(text, SjisText("確認"), MB_OKCANCEL | MB_DEFBUTTON2) == IDOK;
}

// The global save file mirrors the newest automatic save.
void RefreshGlobalSave(const std::string& slotFile) {
  const std::string global = SlotSavePath(kGlobalSaveNumber);
  if (CopyFileRetry(global, slotFile) == 0 || WriteSaveFile(global, CurrentSaveData())) return;
  LogPrintf("%s:%s: error. Global game data save error.", "saveload", "SaveGameData");
}

void RecordSavedSlot(int32_t slot) {
  SaveSlotInfo& entry = SlotTable()[slot];
  entry.header = CurrentSaveData().header;
  entry.time = platform::SystemTimeAsFileTime();
  entry.exists = true;
}

}  // namespace

SaveData& CaptureSaveNow() {
  SaveData& current = CurrentSaveData();
  // In the guild hall the player's spot and camera move with every step, and no screen takes them
  // again: the save takes the hall, the player and the script's variables as they are now.
  if (GuildHallServices().IsOwnHallBuilt()) CaptureOwnHallNow();
  current.replay.clear();
  WriteReplayBlock(current.replay);
  return current;
}

int32_t SaveGameData(int32_t saveCommand, bool interactive, bool force) {
  const int32_t slot = SlotOfSaveCommand(saveCommand);
  if (slot < 0) return kSaveWriteNoSlot;
  SaveData& current = CurrentSaveData();
  // A save without a save point could not be loaded, and would replace a good one.
  if (current.header.size == 0) {
    LogPrintf("%s:%s: error. No save point.", "saveload", "SaveGameData");
    return kWriteFailed;
  }
  LoadSlotHeaders();
  const bool automatic = IsAutoSlot(slot);
  if (!force && !automatic && SlotTable()[slot].exists && !MayOverwrite(slot, interactive))
    return kSaveWriteRefused;
  // A save made over the hall alone (the File menu's) takes the hall's picture.
  if (GuildHallServices().IsOwnHallBuilt()) TakeOwnHallThumbnail(0);
  CaptureSaveNow();
  const std::string path = SlotSavePath(slot);
  // Work left half done is given back first: its backups may be all that is left of the slot.
  if (IsHeldByKeptWork({{PathKey::kSave, slot}}) || !WriteSaveFile(path, current)) {
    LogPrintf("%s:%s: error. %s game data save error.", "saveload", "SaveGameData",
              automatic ? "Auto" : "Normal");
    if (!automatic && interactive)
      ShowSaveBox(SjisText("ゲームデータの保存に失敗しました。"), SjisText("警告！"), MB_OK);
    return kWriteFailed;
  }
  if (automatic) {
    RefreshGlobalSave(path);
    QueueAutoSaveThumbnail(slot);
  } else {
    WriteSlotThumbnail(slot);
  }
  RecordSavedSlot(slot);
  if (!automatic && interactive)
    ShowSaveBox(SjisText("ゲームデータを保存しました。"), SjisText("お知らせ"), MB_OK);
  return kSaved;
}
