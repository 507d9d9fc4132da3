// Writes an input where the game reads it, as plain bytes: no temporary file and no flush to the
// disk, since a harness writes thousands of files a second and reads each back at once. The last
// input's file is removed rather than cut short: some file systems flush a file cut to nothing as
// it closes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/path_table.h"
#include "platform/fs/paths.h"

namespace fuzz {

// Gives false when the game has no path for `name` under `key`.
inline bool write_game_file(PathKey key, const char* name, const void* bytes, size_t size) {
  const char* gamePath = BuildPath(key, name);
  if (gamePath == nullptr) return false;
  const std::filesystem::path path = platform::ToDiskPath(gamePath);
  std::filesystem::create_directories(path.parent_path());
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  std::ofstream file(path, std::ios::binary);
  file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  return static_cast<bool>(file);
}

}  // namespace fuzz
