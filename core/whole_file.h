// Whole-file access by game path: disk beside the program first, then the mounted packs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/file_block.h"
#include "core/file_info.h"

namespace platform {
class File;
}

// Disk first, then the packs; fills the record and the in-pack flag (either may be null).
bool FileExists(FileInfo* info, const char* path, int* inPack);

// The file whole, or its first `limit` bytes (0 = no limit); null when missing or unreadable.
FileBlock ReadWholeFile(uint32_t limit, const char* path, uint32_t* size);

// A file found for reading whole, so that its caller can size the buffer it is read into.
struct FoundWholeFile {
  std::string path;
  FileInfo info;
  int inPack = 0;
};

// Finds the file as ReadWholeFile does; a miss is reported to the debugger.
bool FindWholeFile(const char* path, FoundWholeFile* file);

// The bytes a read of the found file gives: the whole file, or its first `limit` (0 = no limit);
// false for a whole file beyond 4 GiB - 1 bytes, which no block holds.
bool WholeFileReadSize(const FoundWholeFile& file, uint32_t limit, uint32_t* n);

// Reads the first n bytes (n from WholeFileReadSize) of the found file into the buffer; the count
// read, or false when the file cannot be read whole.
bool ReadFoundWholeFile(const FoundWholeFile& file, unsigned char* buffer, uint32_t n,
                        uint32_t* count);

// The whole of a file just opened for reading, for a caller that opens it without a look-up of its
// path; false when it cannot be read, or is beyond 4 GiB - 1 bytes as WholeFileReadSize refuses.
bool ReadOpenedWholeFile(platform::File& file, std::vector<uint8_t>* bytes);

// Writes the bytes (none: an empty file) to a new file renamed over the old one; folders are made.
bool WriteWholeFile(const char* path, const void* data, uint32_t size);
