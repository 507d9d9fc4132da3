// What a file search finds, on disk or in a pack: name, size, attributes, times, and where a
// wildcard search in the pack goes on.
#pragma once

#include <cstdint>
#include <string>

struct PackDirectory;
struct PackEntry;

struct FileInfo {
  std::string name;
  uint64_t size = 0;
  uint32_t attributes = 0;
  uint64_t creation_time = 0;  // 100 ns units since 1601-01-01
  uint64_t last_access_time = 0;
  uint64_t last_write_time = 0;
  // The pack search: its pattern, directory and the position after the last match.
  std::string pattern;
  const PackDirectory* search_directory = nullptr;
  size_t search_position = 0;
  // The pack entry found (null for a file on disk), which a read of it takes over while the
  // packs stay mounted.
  const PackEntry* pack_entry = nullptr;
};
