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
// the destination. Set 0 has the names copies always had; set 1 serves while set 0 is kept.
struct CopyFiles {
  explicit CopyFiles(int set)
      : journal(CopyJournalPath(set)),
        bodyBackup(WorkFilePath(set == 0 ? ".body.bak" : ".body2.bak")),
        snapBackup(WorkFilePath(set == 0 ? ".snap.bak" : ".snap2.bak")),
        snapWork(WorkFilePath(set == 0 ? ".snap.wrk" : ".snap2.wrk")) {}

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

// The first set whose journal is not kept; set 0 when both are (the caller has made sure not).
int FreeCopySet() {
  for (int set = 0; set < kCopyWorkSets; ++set)
    if (!WorkJournalExists(CopyJournalPath(set))) return set;
  return 0;
}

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

std::string CopyJournalPath(int set) { return WorkFilePath(set == 0 ? ".copy.wrk" : ".copy2.wrk"); }

bool CopySaveSlot(int32_t dst, int32_t src) {
  LoadSlotHeaders();
  auto& table = SlotTable();
  if (!IsSlot(src) || !table[src].exists || !IsOrdinarySlot(dst)) return false;
  if (dst == src) return true;
  // Backups an earlier copy could not give back would be overwritten by this one's.
  if (IsHeldByKeptWork({{PathKey::kSave, dst}, {PathKey::kSave, src}}, SlotWork::kCopy))
    return false;
  CopyFiles files(FreeCopySet());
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

bool RollBackInterruptedCopy() {
  bool whole = true;
  for (int set = 0; set < kCopyWorkSets; ++set) whole &= RollBackCopySet(set);
  return whole;
}

bool DeleteSaveSlot(int32_t slot) {
  if (!IsOrdinarySlot(slot)) return false;
  LoadSlotHeaders();
  if (IsHeldByKeptWork({{PathKey::kSave, slot}})) return false;
  if (DeleteFileRetry(SlotSavePath(slot)) != 0) return false;
  DeleteSlotThumbnail(slot);
  SlotTable()[slot].exists = false;
  return true;
}
