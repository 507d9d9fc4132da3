// Writing one of this game's saves into the earlier game's save folder. Only the destination slot's
// save and thumbnail and the number-111 work files are written there, each whole through a new
// file renamed into place; the destination's files are backed up first and given back on failure,
// and a journal names the destination while its files are replaced.
#include <string>

#include "core/log.h"
#include "core/whole_file.h"
#include "platform/fs/file.h"
#include "platform/text/sjis_text.h"
#include "saveload/save_file.h"
#include "saveload/save_file_ops.h"
#include "saveload/slot_files.h"
#include "saveload/slot_table.h"
#include "saveload/takeover.h"
#include "saveload/thumbnail_files.h"
#include "saveload/work_journal.h"

namespace {

constexpr const char* kExportThumbnailPicture = "thumbnail_veyrith.bmp";

bool CopyWhole(const std::string& source, const std::string& target) {
  uint32_t size = 0;
  const FileBlock bytes = ReadWholeFile(0, source.c_str(), &size);
  return bytes && WriteWholeFile(target.c_str(), bytes.get(), size);
}

// One file of the destination slot and its backup. A file that was not there is backed up as
// "absent", and giving it back deletes what the export wrote.
struct Backup {
  std::string target;
  std::string copy;
  bool existed = false;

  bool Make() {
    platform::FileFacts facts;
    existed = platform::GetFileFacts(target, &facts);
    return existed ? CopyWhole(target, copy) : DeleteFileRetry(copy) == 0;
  }
  bool Restore() const { return existed ? CopyWhole(copy, target) : DeleteFileRetry(target) == 0; }
};

std::string EarlierWorkFile(const char* extension, int set) {
  return WorkSetFileName(PathKey::kEarlierSave, extension, set);
}

// The files of one export through one set of work files, in the earlier game's folder. The work
// files go at the end; the journal and the backups too, unless giving them back failed, when they
// are all that is left of the destination.
struct ExportFiles {
  Backup save;
  Backup thumbnail;
  std::string saveWork;
  std::string thumbnailWork;
  std::string journal;
  bool keepBackups = false;

  ExportFiles(int32_t dst, int set)
      : save{SlotFileName(PathKey::kEarlierSave, dst), EarlierWorkFile(".body.bak", set)},
        thumbnail{SlotFileName(PathKey::kEarlierSave, dst, ".bmp"),
                  EarlierWorkFile(".snap.bak", set)},
        saveWork(EarlierWorkFile(".body.wrk", set)),
        thumbnailWork(EarlierWorkFile(".snap.wrk", set)),
        journal(ExportJournalPath(set)) {}
  ~ExportFiles() {
    DeleteFileRetry(saveWork);
    DeleteFileRetry(thumbnailWork);
    if (keepBackups) return;
    // The journal goes first: without it the backups are never read again.
    if (DeleteFileRetry(journal) != 0) return;
    DeleteFileRetry(save.copy);
    DeleteFileRetry(thumbnail.copy);
  }
  bool IsComplete() const {
    return !save.target.empty() && !save.copy.empty() && !thumbnail.target.empty() &&
           !thumbnail.copy.empty() && !saveWork.empty() && !thumbnailWork.empty() &&
           !journal.empty();
  }
  // Giving back what a failed or interrupted export left, the existence of each backup telling
  // whether its file was there.
  bool RollBackLater() const {
    const bool saveBack = CopyOrClear(save.copy, save.target);
    const bool thumbnailBack = CopyOrClear(thumbnail.copy, thumbnail.target);
    return saveBack && thumbnailBack;
  }
};

// The export picture with a check chunk for the destination slot; false when the picture is
// missing or the file was not written.
bool WriteExportThumbnail(const std::string& path, int32_t dst, const std::string& label) {
  const char* picturePath = BuildPath(PathKey::kBitmap, kExportThumbnailPicture);
  if (picturePath == nullptr) return false;
  uint32_t size = 0;
  const FileBlock picture = ReadWholeFile(0, picturePath, &size);
  return picture && WriteThumbnailFile(label, path, dst, picture.get(), size);
}

// The source's save, marked to start the earlier game's "start" module at "transfer", then the
// thumbnail, or without one the destination's old thumbnail removed.
bool WriteExport(const ExportFiles& files, int32_t dst, int32_t src, const std::string& label) {
  if (!CopyWhole(SlotSavePath(src), files.saveWork)) return false;
  const bool hasThumbnail = WriteExportThumbnail(files.thumbnailWork, dst, label);
  SaveData save;
  if (!ReadSaveFile(files.saveWork, &save)) return false;
  SetHeaderText(save.header.label,
                !hasThumbnail && !label.empty() ? label.c_str() : SjisText("引き継ぎデータ"));
  SetHeaderText(save.header.script, "start");
  SetHeaderText(save.header.title, "transfer");
  if (!WriteSaveFile(files.saveWork, save) || !CopyWhole(files.saveWork, files.save.target))
    return false;
  if (!hasThumbnail) return DeleteFileRetry(files.thumbnail.target) == 0;
  return CopyWhole(files.thumbnailWork, files.thumbnail.target);
}

// Both files are given back even when one fails.
bool RollBack(const ExportFiles& files) {
  const bool saveBack = files.save.Restore();
  const bool thumbnailBack = files.thumbnail.Restore();
  return saveBack && thumbnailBack;
}

// Gives back the destination one set's journal names; false when its files are kept.
bool RollBackExportSet(int set) {
  const std::string path = ExportJournalPath(set);
  if (!WorkJournalExists(path)) return true;
  int32_t journal[1] = {};
  if (!ReadWorkJournal(path, journal) || !IsOrdinarySlot(journal[0])) {
    return DeleteFileRetry(path) == 0;
  }
  ExportFiles files(journal[0], set);
  if (!files.RollBackLater()) {
    files.keepBackups = true;
    LogPrintf("%s:%s: error. Slot %d not restored; its backups are kept.", "saveload",
              "ExportSaveToEarlierGame", journal[0]);
    return false;
  }
  LogPrintf("%s:%s: export to %d rolled back", "saveload", "ExportSaveToEarlierGame", journal[0]);
  return true;
}

}  // namespace

std::string ExportJournalPath(int set) { return EarlierWorkFile(".export.wrk", set); }

bool ExportSaveToEarlierGame(int32_t dst, int32_t src, const std::string& label) {
  // The slots are checked before any name in the earlier game's folder is made from them.
  if (!IsSlot(src) || !IsOrdinarySlot(dst)) return false;
  // Backups an earlier export could not give back would be overwritten by this one's.
  if (IsHeldByKeptWork({{PathKey::kEarlierSave, dst}, {PathKey::kSave, src}}, SlotWork::kExport) ||
      !IsSlotFileReadable(src))
    return false;
  ExportFiles files(dst, FreeWorkSet(ExportJournalPath));
  if (!files.IsComplete()) return false;
  // Until both backups stand nothing of the destination has changed, so nothing is given back.
  if (!files.save.Make() || !files.thumbnail.Make()) {
    LogPrintf("%s:%s: error. No backup of slot %d.", "saveload", "ExportSaveToEarlierGame", dst);
    return false;
  }
  const int32_t journal[1] = {dst};
  if (!WriteWorkJournal(files.journal, journal)) return false;
  if (WriteExport(files, dst, src, label)) return true;
  LogPrintf("%s:%s: error. Slot %d not written.", "saveload", "ExportSaveToEarlierGame", dst);
  if (!RollBack(files)) {
    files.keepBackups = true;
    LogPrintf("%s:%s: error. Slot %d not restored; its backups are kept.", "saveload",
              "ExportSaveToEarlierGame", dst);
  }
  return false;
}

bool RollBackInterruptedExport() { return RollBackEverySet(RollBackExportSet); }
