// Journals of the slot operations that replace files through backups: a small file naming the
// slots being changed, written before the first of their files changes and deleted once they are
// whole again. While one is there, its backups may be all that is left of those slots.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Writes the slot numbers as the journal (a new file renamed into place); false when not written.
bool WriteWorkJournal(const std::string& path, std::span<const int32_t> slots);

// Fills every slot number from the journal; false when it is missing or of another size.
bool ReadWorkJournal(const std::string& path, std::span<int32_t> slots);

bool WorkJournalExists(const std::string& path);

// Rolls back what a copy, exchange or export left half done, each from its backups, so that every
// slot holds what it held before that operation. True when no journal is left; false while one is,
// when no slot may be read or written until a later call rolls it back (a failing disk).
bool RollBackKeptSlotWork();
