// The slot table: one entry per slot with its header, the last-write time of its file and whether
// a save is there; filled from disk once per run and then kept in step by every slot operation.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "saveload/save_image.h"
#include "saveload/slot_files.h"

struct SaveSlotInfo {
  SaveHeader header = EmptySlotHeader();
  uint64_t time = 0;  // last write, UTC, 100 ns units since 1601
  bool exists = false;
};

std::array<SaveSlotInfo, kSlotCount>& SlotTable();

// The entry of a save file: its header, its last-write time and exists; false (the entry empty)
// when the file is missing or unreadable.
bool ReadSaveSlotInfo(const std::string& path, SaveSlotInfo* entry);

// Fills the table from disk on its first call of the run; work a crash or a failing disk left half
// done is rolled back first.
void LoadSlotHeaders();

// The slot's entry read again from its file, after an operation left it other than the table says.
void RereadSlotEntry(int32_t slot);

// The slot an automatic save last went to (100-109), -1 before the first.
int32_t& LastAutoSlot();
// Sets the last automatic slot from the table: the end of the newest run of equal times, 109 when
// no automatic save exists (so that the next goes to 100).
void FindNewestAutoSlot();
// The existing slot of first..last with the latest time, the lower one on equal times; -1 for none.
int32_t NewestSlotIn(int32_t first, int32_t last);

// The slot's file exists and reads as a save of a version this game knows.
bool IsSlotFileReadable(int32_t slot);

// Forgets the table and the last automatic slot, so that the next fill reads the disk (tests).
void ForgetSlotTable();
