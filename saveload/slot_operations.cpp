// Slot copies through backups of the destination, and slot deletion.
#include "saveload/slot_operations.h"

#include <string>

#include "saveload/save_file_ops.h"
#include "saveload/slot_table.h"
#include "saveload/thumbnail_files.h"

namespace {

// The backups of the destination and the renumbered thumbnail, deleted whatever happened.
struct CopyFiles {
  std::string bodyBackup = WorkFilePath(".body.bak");
  std::string snapBackup = WorkFilePath(".snap.bak");
  std::string snapWork = WorkFilePath(".snap.wrk");
  ~CopyFiles() {
    DeleteFileRetry(bodyBackup);
    DeleteFileRetry(snapBackup);
    DeleteFileRetry(snapWork);
  }
};

}  // namespace

bool CopySaveSlot(int32_t dst, int32_t src) {
  LoadSlotHeaders();
  auto& table = SlotTable();
  if (!IsSlot(src) || !table[src].exists || !IsOrdinarySlot(dst)) return false;
  if (dst == src) return true;
  const CopyFiles files;
  if (!CopyOrClear(SlotSavePath(dst), files.bodyBackup) ||
      !CopyOrClear(SlotThumbnailPath(dst), files.snapBackup)) {
    return false;
  }
  if (!CopyOrClear(SlotThumbnailPath(src), files.snapWork) ||
      !RenumberThumbnail(files.snapWork, dst, src)) {
    return false;
  }
  if (CopyFileRetry(SlotSavePath(dst), SlotSavePath(src)) != 0 ||
      !CopyOrClear(files.snapWork, SlotThumbnailPath(dst))) {
    CopyOrClear(files.bodyBackup, SlotSavePath(dst));
    CopyOrClear(files.snapBackup, SlotThumbnailPath(dst));
    return false;
  }
  table[dst] = table[src];
  return true;
}

bool DeleteSaveSlot(int32_t slot) {
  if (!IsOrdinarySlot(slot)) return false;
  LoadSlotHeaders();
  if (DeleteFileRetry(SlotSavePath(slot)) != 0) return false;
  DeleteSlotThumbnail(slot);
  SlotTable()[slot].exists = false;
  return true;
}
