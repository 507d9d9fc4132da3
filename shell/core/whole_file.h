// Whole-file access by game path: disk beside the program first, then the mounted packs.
#pragma once

#include <cstdint>

#include "shell/core/file_block.h"
#include "shell/core/file_info.h"

// Disk first, then the packs; fills the record and the in-pack flag (either may be null).
bool FileExists(FileInfo* info, const char* path, int* inPack);

// The file whole, or its first `limit` bytes (0 = no limit); null when missing or unreadable.
FileBlock ReadWholeFile(uint32_t limit, const char* path, uint32_t* size);

// Writes the bytes (none: an empty file) to a new file renamed over the old one; folders are made.
bool WriteWholeFile(const char* path, const void* data, uint32_t size);
