// Slot exchanges: backups of both slots, renumbered thumbnails, a work file naming the two slots
// while their files are replaced, and the rollback from the backups.
#include "saveload/slot_exchange.h"

#include <string>
#include <utility>

#include "core/log.h"
#include "saveload/save_file_ops.h"
#include "saveload/slot_table.h"
#include "saveload/thumbnail_files.h"
#include "saveload/work_journal.h"

namespace {

// One set of an exchange's files. The "a" files hold the second slot's save for the first, the "b"
// files the first's for the second.
struct ExchangeFiles {
  explicit ExchangeFiles(int set)
      : journal(ExchangeJournalPath(set)),
        aBody(WorkFilePath(".a.body.bak", set)),
        aSnap(WorkFilePath(".a.snap.bak", set)),
        bBody(WorkFilePath(".b.body.bak", set)),
        bSnap(WorkFilePath(".b.snap.bak", set)),
        aSnapWork(WorkFilePath(".a.snap.wrk", set)),
        bSnapWork(WorkFilePath(".b.snap.wrk", set)) {}

  std::string journal;
  std::string aBody;
  std::string aSnap;
  std::string bBody;
  std::string bSnap;
  std::string aSnapWork;
  std::string bSnapWork;

  // The journal goes first: without it the backups are never read again.
  bool DeleteAll() const {
    if (DeleteFileRetry(journal) != 0) return false;
    for (const std::string* file : {&aBody, &aSnap, &bBody, &bSnap, &aSnapWork, &bSnapWork})
      DeleteFileRetry(*file);
    return true;
  }
};

bool MakeBackups(const ExchangeFiles& files, int32_t first, int32_t second) {
  return CopyOrClear(SlotSavePath(first), files.bBody) &&
         CopyOrClear(SlotSavePath(second), files.aBody) &&
         CopyOrClear(SlotThumbnailPath(first), files.bSnap) &&
         CopyOrClear(SlotThumbnailPath(second), files.aSnap) &&
         CopyOrClear(files.aSnap, files.aSnapWork) && CopyOrClear(files.bSnap, files.bSnapWork) &&
         RenumberThumbnail(files.aSnapWork, first, second) &&
         RenumberThumbnail(files.bSnapWork, second, first);
}

bool ReplaceBoth(const ExchangeFiles& files, int32_t first, int32_t second) {
  return CopyOrClear(files.aBody, SlotSavePath(first)) &&
         CopyOrClear(files.bBody, SlotSavePath(second)) &&
         CopyOrClear(files.aSnapWork, SlotThumbnailPath(first)) &&
         CopyOrClear(files.bSnapWork, SlotThumbnailPath(second));
}

// Every step runs even when one fails, so that as much as possible is back.
bool RestoreBoth(const ExchangeFiles& files, int32_t first, int32_t second) {
  bool restored = CopyOrClear(files.bBody, SlotSavePath(first));
  restored &= CopyOrClear(files.aBody, SlotSavePath(second));
  restored &= CopyOrClear(files.bSnap, SlotThumbnailPath(first));
  restored &= CopyOrClear(files.aSnap, SlotThumbnailPath(second));
  return restored;
}

// The two slots the journal names, when it names two ordinary slots.
bool ReadJournal(const std::string& path, int32_t* first, int32_t* second) {
  int32_t slots[2] = {};
  if (!ReadWorkJournal(path, slots)) return false;
  *first = slots[0];
  *second = slots[1];
  return IsOrdinarySlot(*first) && IsOrdinarySlot(*second) && *first != *second;
}

// Gives both slots one set's journal names back; false when its files are kept.
bool RollBackExchangeSet(int set) {
  const ExchangeFiles files(set);
  if (!WorkJournalExists(files.journal)) return true;
  int32_t first = 0;
  int32_t second = 0;
  if (ReadJournal(files.journal, &first, &second)) {
    if (!RestoreBoth(files, first, second)) {
      LogPrintf("%s:%s: error. exchange of %d and %d not rolled back", "saveload",
                "LoadSlotHeaders", first, second);
      return false;
    }
    LogPrintf("%s:%s: exchange of %d and %d rolled back", "saveload", "LoadSlotHeaders", first,
              second);
    RereadSlotEntry(first);
    RereadSlotEntry(second);
  }
  return files.DeleteAll();
}

}  // namespace

std::string ExchangeJournalPath(int set) { return WorkFilePath(".exchange.wrk", set); }

bool ExchangeSaveSlots(int32_t first, int32_t second) {
  if (!IsOrdinarySlot(first) || !IsOrdinarySlot(second)) return false;
  LoadSlotHeaders();
  // Backups an earlier exchange could not give back would be overwritten by this one's.
  if (IsHeldByKeptWork({{PathKey::kSave, first}, {PathKey::kSave, second}}, SlotWork::kExchange))
    return false;
  auto& table = SlotTable();
  if (!table[first].exists && !table[second].exists) return false;
  if (first == second) return true;
  const ExchangeFiles files(FreeWorkSet(ExchangeJournalPath));
  const int32_t slots[2] = {first, second};
  if (!MakeBackups(files, first, second) || !WriteWorkJournal(files.journal, slots)) {
    files.DeleteAll();
    return false;
  }
  if (!ReplaceBoth(files, first, second)) {
    if (RestoreBoth(files, first, second)) {
      files.DeleteAll();
      return false;
    }
    // The journal and the backups stay until the slots are whole again; meanwhile the table shows
    // what the slots hold.
    LogPrintf("%s:%s: error. exchange of %d and %d not rolled back", "saveload",
              "ExchangeSaveSlots", first, second);
    RereadSlotEntry(first);
    RereadSlotEntry(second);
    return false;
  }
  std::swap(table[first], table[second]);
  files.DeleteAll();
  return true;
}

bool RollBackInterruptedExchange() { return RollBackEverySet(RollBackExchangeSet); }
