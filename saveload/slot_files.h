// Save slots and the files that hold them: slots 0-99 are the player's, 100-109 the automatic ones;
// a slot's file number is the slot + 1, and numbers from 111 up name themselves.
#pragma once

#include <cstdint>
#include <string>

#include "core/path_table.h"

inline constexpr int32_t kOrdinarySlotCount = 100;
inline constexpr int32_t kFirstAutoSlot = 100;
inline constexpr int32_t kLastAutoSlot = 109;
inline constexpr int32_t kSlotCount = 110;
// The global save file (a copy of the newest automatic save).
inline constexpr int32_t kGlobalSaveNumber = 980;
// Work and backup files of copies, exchanges and exports; no slot reaches this number.
inline constexpr int32_t kWorkFileNumber = 111;

inline bool IsSlot(int32_t slot) { return slot >= 0 && slot < kSlotCount; }
inline bool IsOrdinarySlot(int32_t slot) { return slot >= 0 && slot < kOrdinarySlotCount; }
inline bool IsAutoSlot(int32_t slot) { return slot >= kFirstAutoSlot && slot <= kLastAutoSlot; }

// Slot n is file n + 1 up to 110; from 111 on the number is the file's own.
int32_t SlotFileNumber(int32_t slot);

// The path of the slot's file under the key ("save\save%03d" in the user's or the earlier game's
// folder), its extension replaced when one is given; empty when the path cannot be built.
std::string SlotFileName(PathKey key, int32_t slot, const char* extension = nullptr);

// The slot's save file and its thumbnail in the user's save folder.
inline std::string SlotSavePath(int32_t slot) { return SlotFileName(PathKey::kSave, slot); }
inline std::string SlotThumbnailPath(int32_t slot) {
  return SlotFileName(PathKey::kSave, slot, ".bmp");
}

// Copies, exchanges and exports each have two sets of work files, so that one of a kind still runs
// while the other set is kept for slots a failing disk would not give back.
inline constexpr int kWorkFileSets = 2;
// A work or backup file of the set in the key's folder: set 0 has the extension as given, the names
// earlier versions left; set 1 has "2" before its last dot (".a.body.bak" gives ".a.body2.bak").
std::string WorkSetFileName(PathKey key, const char* extension, int set);
// A work or backup file of the set in the user's save folder.
inline std::string WorkFilePath(const char* extension, int set = 0) {
  return WorkSetFileName(PathKey::kSave, extension, set);
}

// The slot a save command (40400 + slot) or a load command (40200 + slot) names; -1 for none.
int32_t SlotOfSaveCommand(int32_t command);
int32_t SlotOfLoadCommand(int32_t command);
