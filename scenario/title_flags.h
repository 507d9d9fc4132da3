// The gallery's unlock flags: marking an entry's alternative as seen, asking whether it is, and
// the gallery flag file, a scrambled list of the names seen, read at start-up and written anew on
// every change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Scrambles (or unscrambles: the routine is its own inverse) the names part of a flag file:
// 32-bit little-endian words XORed with a running key; a tail of fewer than 4 bytes stays plain.
// Mode 0 leaves the block plain.
void ScrambleTitleFlags(uint8_t* block, size_t size, uint32_t mode, uint32_t key);

// The names a flag file holds, unscrambled, in order; none for an unknown mode. A last name
// without its zero byte is dropped and logged.
std::optional<std::vector<std::string>> ReadTitleFlagNames(const uint8_t* data, size_t size);

// Marks the alternative of that name as seen (letter case aside); `save` writes the file. False
// when no entry has it.
bool SetMeFlag(const char* name, bool save);
// Whether the alternative of that name is unlocked.
bool FindFlag(const char* name);

bool LoadTitleFlags(const char* path);
// Writes the seen names under a new key word; false when there are none or the write fails.
bool SaveTitleFlags();

// An entry's unlock byte; 0 outside the entries.
uint8_t GetUnlockFlags(int32_t index);
// Stores an entry's byte and writes the file, first making the seen names match it so that the
// byte is rebuilt the same at the next start.
void StoreUnlockFlags(int32_t index, int32_t value);
