// Copying and deleting slots for the save and load menus: files, thumbnails and table entries
// change together, and a failed copy leaves the destination as it was.
#pragma once

#include <cstdint>
#include <string>

// dst an ordinary slot, src any slot holding a save; true when copied (also when they are equal).
bool CopySaveSlot(int32_t dst, int32_t src);

// When the journal of an interrupted or failed copy is there, the destination gets its files (and
// table entry) back from the backups, and the journal and backups are deleted; false when that
// failed and they are kept for the next try.
bool RollBackInterruptedCopy();
// The journal a copy of the set (kWorkFileSets) keeps while the destination's files are replaced: the
// destination's number.
std::string CopyJournalPath(int set);

// An ordinary slot; true when its file is gone (also when it was already).
bool DeleteSaveSlot(int32_t slot);
