// Slot copies through backups of the destination, and slot deletion.
#include "saveload/slot_operations.h"

#include <string>

#include "core/log.h"
#include "saveload/save_file_ops.h"
#include "saveload/slot_table.h"
#include "saveload/thumbnail_files.h"
#include "saveload/work_journal.h"

namespace {

// The backups of the destination, the renumbered thumbnail and the journal naming the destination
// while its files are replaced; all deleted at the end unless the backups are all that is left of
// the destination.
struct CopyFiles {
  explicit CopyFiles(int set)
      : journal(CopyJournalPath(set)),
        bodyBackup(WorkFilePath(".body.bak", set)),
        snapBackup(WorkFilePath(".snap.bak", set)),
        snapWork(WorkFilePath(".snap.wrk", set)) {}

  std::string journal;
  std::string bodyBackup;
  std::string snapBackup;
  std::string snapWork;
  bool keepBackups = false;

  ~CopyFiles() {
    DeleteFileRetry(snapWork);
    if (keepBackups) return;
    // The journal goes first: without it the backups are never read again.
    if (DeleteFileRetry(journal) != 0) return;
    DeleteFileRetry(bodyBackup);
    DeleteFileRetry(snapBackup);
  }
  // Every step runs even when one fails, so that as much as possible is back.
  bool Restore(int32_t dst) const {
    bool restored = CopyOrClear(bodyBackup, SlotSavePath(dst));
    restored &= CopyOrClear(snapBackup, SlotThumbnailPath(dst));
    return restored;
  }
};

// Gives back the destination one set's journal names; false when its files are kept.
bool RollBackCopySet(int set) {
  CopyFiles files(set);
  if (!WorkJournalExists(files.journal)) return true;
  int32_t journal[1] = {};
  if (ReadWorkJournal(files.journal, journal) && IsOrdinarySlot(journal[0])) {
    const int32_t dst = journal[0];
    if (!files.Restore(dst)) {
      files.keepBackups = true;
      LogPrintf("%s:%s: error. copy onto %d not rolled back", "saveload", "LoadSlotHeaders", dst);
      return false;
    }
    LogPrintf("%s:%s: copy onto %d rolled back", "saveload", "LoadSlotHeaders", dst);
    RereadSlotEntry(dst);
  }
  return DeleteFileRetry(files.journal) == 0;
}

}  // namespace

std::string CopyJournalPath(int set) { return WorkFilePath(".copy.wrk", set); }

bool CopySaveSlot(int32_t dst, int32_t src) {
  LoadSlotHeaders();
  auto& table = SlotTable();
  if (!IsSlot(src) || !table[src].exists || !IsOrdinarySlot(dst)) return false;
  if (dst == src) return true;
  // Backups an earlier copy could not give back would be overwritten by this one's.
  if (IsHeldByKeptWork({{PathKey::kSave, dst}, {PathKey::kSave, src}}, SlotWork::kCopy))
    return false;
  CopyFiles files(FreeWorkSet(CopyJournalPath));
  if (!CopyOrClear(SlotSavePath(dst), files.bodyBackup) ||
      !CopyOrClear(SlotThumbnailPath(dst), files.snapBackup)) {
    return false;
  }
  if (!CopyOrClear(SlotThumbnailPath(src), files.snapWork) ||
      !RenumberThumbnail(files.snapWork, dst, src)) {
    return false;
  }
  const int32_t journal[1] = {dst};
  if (!WriteWorkJournal(files.journal, journal)) return false;
  if (CopyFileRetry(SlotSavePath(dst), SlotSavePath(src)) != 0 ||
      !CopyOrClear(files.snapWork, SlotThumbnailPath(dst))) {
    if (!files.Restore(dst)) {
      // The journal and the backups stay until the slot is whole again; meanwhile the table shows
      // what the slot holds.
      files.keepBackups = true;
      LogPrintf("%s:%s: error. copy onto %d not rolled back", "saveload", "CopySaveSlot", dst);
      RereadSlotEntry(dst);
    }
    return false;
  }
  table[dst] = table[src];
  return true;
}

bool RollBackInterruptedCopy() { return RollBackEverySet(RollBackCopySet); }

bool DeleteSaveSlot(int32_t slot) {
  if (!IsOrdinarySlot(slot)) return false;
  LoadSlotHeaders();
  if (IsHeldByKeptWork({{PathKey::kSave, slot}})) return false;
  if (DeleteFileRetry(SlotSavePath(slot)) != 0) return false;
  DeleteSlotThumbnail(slot);
  SlotTable()[slot].exists = false;
  return true;
}
