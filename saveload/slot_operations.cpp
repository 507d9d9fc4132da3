// Slot copies through backups of the destination, and slot deletion.
#include "saveload/slot_operations.h"

#include <string>

#include "saveload/save_file_ops.h"
#include "saveload/slot_table.h"
#include "saveload/thumbnail_files.h"

namespace {

std::string SaveFilePath(int32_t slot) { return SlotFileName(PathKey::kSave, slot); }
std::string ThumbnailPath(int32_t slot) { return SlotFileName(PathKey::kSave, slot, ".bmp"); }
std::string WorkFile(const char* extension) {
  return SlotFileName(PathKey::kSave, kWorkFileNumber, extension);
}

// The backups of the destination and the renumbered thumbnail, deleted whatever happened.
struct CopyFiles {
  std::string bodyBackup = WorkFile(".body.bak");
  std::string snapBackup = WorkFile(".snap.bak");
  std::string snapWork = WorkFile(".snap.wrk");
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
  if (!CopyOrClear(SaveFilePath(dst), files.bodyBackup) ||
      !CopyOrClear(ThumbnailPath(dst), files.snapBackup)) {
    return false;
  }
  if (!CopyOrClear(ThumbnailPath(src), files.snapWork) ||
      !RenumberThumbnail(files.snapWork, dst, src)) {
    return false;
  }
  if (CopyFileRetry(SaveFilePath(dst), SaveFilePath(src)) != 0 ||
      !CopyOrClear(files.snapWork, ThumbnailPath(dst))) {
    CopyOrClear(files.bodyBackup, SaveFilePath(dst));
    CopyOrClear(files.snapBackup, ThumbnailPath(dst));
    return false;
  }
  table[dst] = table[src];
  return true;
}

bool DeleteSaveSlot(int32_t slot) {
  if (!IsOrdinarySlot(slot)) return false;
  LoadSlotHeaders();
  if (DeleteFileRetry(SaveFilePath(slot)) != 0) return false;
  DeleteSlotThumbnail(slot);
  SlotTable()[slot].exists = false;
  return true;
}
