// The slot table, filled once per run, and the automatic-save rotation's starting point.
#include "saveload/slot_table.h"

#include "platform/fs/file.h"
#include "saveload/save_file.h"
#include "saveload/work_journal.h"

namespace {

bool& TableFilled() {
  static bool filled = false;
  return filled;
}

}  // namespace

std::array<SaveSlotInfo, kSlotCount>& SlotTable() {
  static std::array<SaveSlotInfo, kSlotCount> table;
  return table;
}

int32_t& LastAutoSlot() {
  static int32_t slot = -1;
  return slot;
}

bool ReadSaveSlotInfo(const std::string& path, SaveSlotInfo* entry) {
  *entry = SaveSlotInfo{};
  platform::FileFacts facts;
  if (!platform::GetFileFacts(path, &facts)) return false;
  SaveData save;
  if (!ReadSaveFile(path, &save) || save.header.size == 0) return false;
  entry->header = save.header;
  entry->time = facts.last_write_time;
  entry->exists = true;
  return true;
}

void LoadSlotHeaders() {
  if (TableFilled()) return;
  TableFilled() = true;
  RollBackKeptSlotWork();
  auto& table = SlotTable();
  for (int32_t slot = 0; slot < kSlotCount; ++slot)
    ReadSaveSlotInfo(SlotSavePath(slot), &table[slot]);
}

void RereadSlotEntry(int32_t slot) {
  if (IsSlot(slot)) ReadSaveSlotInfo(SlotSavePath(slot), &SlotTable()[slot]);
}

void FindNewestAutoSlot() {
  LastAutoSlot() = kLastAutoSlot;
  LoadSlotHeaders();
  const auto& table = SlotTable();
  int32_t candidate = -1;
  uint64_t newest = 0;
  for (int32_t slot = kFirstAutoSlot; slot <= kLastAutoSlot; ++slot) {
    if (!table[slot].exists || table[slot].time < newest) continue;
    newest = table[slot].time;
    candidate = slot;
  }
  if (candidate < 0) return;
  // The newest saves may wrap round from 109 to 100: the run of equal times from 100 on ends later.
  for (int32_t slot = kFirstAutoSlot; slot <= kLastAutoSlot; ++slot) {
    if (!table[slot].exists) continue;
    if (table[slot].time != newest) break;
    candidate = slot;
  }
  LastAutoSlot() = candidate;
}

int32_t NewestSlotIn(int32_t first, int32_t last) {
  const auto& table = SlotTable();
  int32_t newest = -1;
  for (int32_t slot = first; slot <= last; ++slot) {
    if (table[slot].exists && (newest < 0 || table[slot].time > table[newest].time)) newest = slot;
  }
  return newest;
}

bool IsSlotFileReadable(int32_t slot) {
  SaveData save;
  return ReadSaveFile(SlotSavePath(slot), &save) && IsKnownSaveVersion(save.header.version);
}

void ForgetSlotTable() {
  TableFilled() = false;
  SlotTable().fill(SaveSlotInfo{});
  LastAutoSlot() = -1;
}
