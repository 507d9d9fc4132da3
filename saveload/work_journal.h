// Journals of the slot operations that replace files through backups: a small file naming the
// slots being changed, written before the first of their files changes and deleted once they are
// whole again. While one is there, its backups may be all that is left of those slots.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "core/path_table.h"

// Writes the slot numbers as the journal (a new file renamed into place); false when not written.
bool WriteWorkJournal(const std::string& path, std::span<const int32_t> slots);

// Fills every slot number from the journal; false when it is missing, of another size or names a
// number that is no ordinary slot.
bool ReadWorkJournal(const std::string& path, std::span<int32_t> slots);

bool WorkJournalExists(const std::string& path);

// The first set of work files (kWorkFileSets) whose journal is not there; set 0 when every one is,
// which the caller has ruled out through IsHeldByKeptWork.
int FreeWorkSet(std::string (*journalPath)(int set));
// Rolls back the work of every set of one kind, each even when another is still kept; false while
// one is.
bool RollBackEverySet(bool (*rollBackSet)(int set));

// Rolls back what a copy, exchange or export left half done, each from its backups, so that every
// slot holds what it held before that operation. True when no journal is left; false while one is
// (a failing disk), when the slots it names must not be read or written until a later call rolls
// it back.
bool RollBackKeptSlotWork();

// The operations whose journal and backups can be kept.
enum class SlotWork { kNone, kCopy, kExchange, kExport };

// A slot of this game's folder (PathKey::kSave) or of the earlier game's (PathKey::kEarlierSave).
struct SlotRef {
  PathKey key;
  int32_t slot;
};

// Gives back what it can of work left half done, then answers whether what is still kept names one
// of the slots, or, for an operation of the kind `kind`, holds the backups that operation would
// write over. A journal that cannot be read holds every slot of its folder. The first refusal of
// the run tells the player what is held and how to free it; every refusal is logged.
bool IsHeldByKeptWork(std::initializer_list<SlotRef> slots, SlotWork kind = SlotWork::kNone);
