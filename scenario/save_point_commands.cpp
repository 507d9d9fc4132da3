// Slot commands from scripts.
#include "scenario/save_point_commands.h"

#include "core/log.h"
#include "core/path_table.h"
#include "core/shell_state.h"
#include "core/whole_file.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "scenario/replay.h"
#include "scenario/scenario_state.h"
#include "services/save_menus.h"

namespace {

constexpr uint32_t kAskFirst = 0x7F00;
constexpr uint32_t kAskOtherwise = 0x7F01;
constexpr int32_t kSlotUnreadable = 1;  // a load's result for a missing or unreadable file

bool IsSlot(int32_t slot) { return slot >= 0 && slot < kSaveSlotCount; }

// Slot n is kept in file number n + 1.
bool SlotHasFile(int32_t slot) {
  const char* path = BuildPath(PathKey::kSave, slot + 1);
  return path != nullptr && FileExists(nullptr, path, nullptr);
}

// A replay runs the script again from its save point: a save or load it passes on the way was
// done when the script first ran, and doing it again would overwrite a slot or load a game.
bool RefusedDuringReplay(const char* command, int32_t slot) {
  if (!IsReplaying()) return false;
  LogPrintf("%s:%s: warning. slot %d passed in a replay", "scenario", command, slot);
  return true;
}

void PostSlotCommand(int32_t firstCommand, int32_t slot, int32_t ask) {
  if (MainWindow == nullptr) return;
  PostMessageA(MainWindow, WM_COMMAND, SlotCommandWord(firstCommand, slot, ask), 0);
}

}  // namespace

uint32_t SlotCommandWord(int32_t firstCommand, int32_t slot, int32_t ask) {
  const uint32_t id = IsSlot(slot) ? static_cast<uint32_t>(firstCommand + slot) : 0u;
  const uint32_t high = ask < 0 ? kAskOtherwise : ask > 0 ? kAskFirst : 0u;
  return high << 16 | (id & 0xFFFF);
}

void PostSaveCommand(int32_t slot, int32_t ask) {
  if (RefusedDuringReplay("_SaveGameFile", slot)) return;
  PostSlotCommand(kFirstSaveCommand, slot, ask);
}

void PostLoadCommand(int32_t slot, int32_t ask) {
  if (RefusedDuringReplay("_LoadGameFile", slot)) return;
  PostSlotCommand(kFirstLoadCommand, slot, ask);
}

void LoadSlotNow(int32_t slot, bool flag) {
  if (RefusedDuringReplay("_LoadGameData", slot)) return;
  if (slot < 0) slot = SaveMenusServices().NewestSaveSlot();
  if (!IsSlot(slot)) return;
  TheScenarioState.pendingLoadSlot = slot;
  TheScenarioState.pendingLoadInteractive = flag ? 1 : 0;
}

void RunPendingLoad() {
  ScenarioState& s = TheScenarioState;
  const int32_t slot = s.pendingLoadSlot;
  if (slot < 0) return;
  s.pendingLoadSlot = -1;
  const int32_t result =
      SaveMenusServices().LoadGameData(0, kFirstLoadCommand + slot, s.pendingLoadInteractive != 0);
  if (result == 0) return;
  // A slot nobody saved into yet is what a fresh game meets, not a fault.
  if (result == kSlotUnreadable && !SlotHasFile(slot))
    LogPrintf("%s:%s: slot %d holds no save", "scenario", "LoadGameData", slot);
  else
    LogPrintf("%s:%s: error. slot %d did not load (%d)", "scenario", "LoadGameData", slot, result);
}
