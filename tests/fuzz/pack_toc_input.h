// One pack fuzz input end to end: the bytes as a volume (first byte even) or as a table of
// contents wrapped in a valid header (first byte odd, root count in the next two bytes), mounted,
// walked with Find and every file read. Shared by the harness and the test that replays kept inputs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/pack.h"
#include "tools/pak/pak_walk.h"
#include "tools/pak/pak_writer.h"

namespace pack_fuzz {

inline constexpr uint32_t kReadLimit = 1 << 20;

inline std::string VolumeOf(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (size == 0 || (data[0] & 1) == 0) return input.substr(size ? 1 : 0);
  if (size < 3) return {};
  const uint32_t rootCount = data[1] | (data[2] << 8);
  const std::string toc = input.substr(3);
  // The table's own bytes double as the data area, so records can point at real streams.
  return pak::WrapToc(toc, rootCount, toc, 1);
}

// Mounts the volume at the game path and reads everything in it; aborts when the pack contradicts
// itself. False when the volume was refused.
inline bool Exercise(const std::string& gamePath) {
  _CPack pack;
  ManualResetEvent event;
  const bool mounted = pack.Mount(gamePath.c_str(), &event);
  if (!event.Wait(10000)) std::abort();
  if (!mounted) return false;
  std::vector<unsigned char> buffer(kReadLimit);
  uint32_t files = 0;
  pak::WalkPack(pack, [&](const std::string& path, const FileInfo& info) {
    if (info.attributes & 0x10) return;
    ++files;
    // A name holding wildcards, backslashes or the program folder may lead the lookup elsewhere:
    // the read is checked against the entry the path itself finds.
    FileInfo target;
    if (!pack.Find(&target, path.c_str())) return;
    uint32_t count = 0;
    bool whole = false;
    const uint32_t limit = static_cast<uint32_t>(std::min<uint64_t>(target.size, kReadLimit));
    if (pack.Read(path.c_str(), buffer.data(), kReadLimit, &count, &whole) && count != limit)
      std::abort();
  });
  // Every file the walk reaches was counted by the merge.
  if (files > pack.GetFileCount()) std::abort();
  return true;
}

}  // namespace pack_fuzz
