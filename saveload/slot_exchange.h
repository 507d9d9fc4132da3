// Exchanging two ordinary slots (moving a save into an empty slot is such an exchange), guarded by
// a work file so that an exchange a crash interrupted is rolled back at the next start.
#pragma once

#include <cstdint>
#include <string>

// Both ordinary, at least one holding a save; true when exchanged (also when they are equal).
bool ExchangeSaveSlots(int32_t first, int32_t second);

// For each journal of an interrupted or failed exchange, both slots get their files (and table
// entries) back from the backups; then the journal and every backup are deleted. A rollback that
// fails keeps its files for the next try and gives false.
bool RollBackInterruptedExchange();
// The journal an exchange of the set (kWorkFileSets) keeps while the two slots' files are
// replaced: their two numbers.
std::string ExchangeJournalPath(int set);
