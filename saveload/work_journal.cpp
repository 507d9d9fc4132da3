// Slot-operation journals and rolling back the work they name.
#include "saveload/work_journal.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/log.h"
#include "core/whole_file.h"
#include "platform/fs/file.h"
#include "saveload/kept_work_notice.h"
#include "saveload/slot_exchange.h"
#include "saveload/slot_files.h"
#include "saveload/slot_operations.h"
#include "saveload/takeover.h"

bool WriteWorkJournal(const std::string& path, std::span<const int32_t> slots) {
  return WriteWholeFile(path.c_str(), slots.data(), static_cast<uint32_t>(slots.size_bytes()));
}

bool ReadWorkJournal(const std::string& path, std::span<int32_t> slots) {
  uint32_t size = 0;
  const FileBlock block = ReadWholeFile(0, path.c_str(), &size);
  if (!block || size != slots.size_bytes()) return false;
  std::memcpy(slots.data(), block.get(), size);
  // Every journal names ordinary slots; any other number is a damaged file, not a slot to give back.
  return std::all_of(slots.begin(), slots.end(), IsOrdinarySlot);
}

bool WorkJournalExists(const std::string& path) {
  platform::FileFacts facts;
  return !path.empty() && platform::GetFileFacts(path, &facts);
}

int FreeWorkSet(std::string (*journalPath)(int set)) {
  for (int set = 0; set < kWorkFileSets; ++set)
    if (!WorkJournalExists(journalPath(set))) return set;
  return 0;
}

bool RollBackEverySet(bool (*rollBackSet)(int set)) {
  bool whole = true;
  for (int set = 0; set < kWorkFileSets; ++set) whole &= rollBackSet(set);
  return whole;
}

namespace {

// A journal an operation keeps: its kind, the folder of its slots, its file and how many slots it
// names.
struct KeptJournal {
  SlotWork kind;
  PathKey key;
  std::string path;
  size_t slotCount;
};

std::vector<KeptJournal> Journals() {
  std::vector<KeptJournal> journals;
  for (int set = 0; set < kWorkFileSets; ++set) {
    journals.push_back({SlotWork::kCopy, PathKey::kSave, CopyJournalPath(set), 1});
    journals.push_back({SlotWork::kExchange, PathKey::kSave, ExchangeJournalPath(set), 2});
    journals.push_back({SlotWork::kExport, PathKey::kEarlierSave, ExportJournalPath(set), 1});
  }
  return journals;
}

// Whether every set of work files of the kind is kept, so that an operation of that kind has none
// to write without overwriting backups.
bool AllSetsKept(SlotWork kind) {
  bool any = false;
  for (const KeptJournal& journal : Journals()) {
    if (journal.kind != kind) continue;
    if (!WorkJournalExists(journal.path)) return false;
    any = true;
  }
  return any;
}

bool Names(const std::vector<int32_t>& named, const SlotRef& ref, PathKey key) {
  return ref.key == key &&
         (named.empty() || std::find(named.begin(), named.end(), ref.slot) != named.end());
}

// Whether the kept journal stands in the operation's way; its slots (none when unreadable: all).
bool StandsInTheWay(const KeptJournal& journal, std::initializer_list<SlotRef> slots, SlotWork kind,
                    std::vector<int32_t>* named) {
  named->assign(journal.slotCount, -1);
  if (!ReadWorkJournal(journal.path, *named)) named->clear();
  if (journal.kind == kind && AllSetsKept(kind)) return true;
  for (const SlotRef& ref : slots)
    if (Names(*named, ref, journal.key)) return true;
  return false;
}

}  // namespace

// Each is tried even when another is still kept.
bool RollBackKeptSlotWork() {
  bool whole = RollBackInterruptedCopy();
  whole &= RollBackInterruptedExchange();
  whole &= RollBackInterruptedExport();
  if (whole) ForgetToldKeptWork();
  return whole;
}

bool IsHeldByKeptWork(std::initializer_list<SlotRef> slots, SlotWork kind) {
  if (RollBackKeptSlotWork()) return false;
  for (const KeptJournal& journal : Journals()) {
    std::vector<int32_t> named;
    if (!WorkJournalExists(journal.path) || !StandsInTheWay(journal, slots, kind, &named)) continue;
    LogPrintf("%s:%s: error. refused while %s holds what it could not give back", "saveload",
              "KeptSlotWork", journal.path.c_str());
    TellOfKeptWork(journal.key, named);
    return true;
  }
  return false;
}
