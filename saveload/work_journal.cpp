// Slot-operation journals and rolling back the work they name.
#include "saveload/work_journal.h"

#include <cstring>

#include "core/whole_file.h"
#include "platform/fs/file.h"
#include "saveload/slot_exchange.h"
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
  return true;
}

bool WorkJournalExists(const std::string& path) {
  platform::FileFacts facts;
  return !path.empty() && platform::GetFileFacts(path, &facts);
}

// Each is tried even when another is still kept.
bool RollBackKeptSlotWork() {
  bool whole = RollBackInterruptedCopy();
  whole &= RollBackInterruptedExchange();
  whole &= RollBackInterruptedExport();
  return whole;
}
