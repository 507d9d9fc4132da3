// Fuzzes the pack's table of contents through a volume file mounted, walked and read in full.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "core/log.h"
#include "platform/fs/paths.h"
#include "tests/fuzz/pack_toc_input.h"

namespace {

const std::string& VolumePath();

void RemoveVolume() {
  std::error_code ignored;
  std::filesystem::remove(VolumePath(), ignored);
}

// One file per fuzzing process, so that parallel jobs do not write each other's volumes. It goes
// at exit, before the path itself is destroyed.
const std::string& VolumePath() {
  static const std::string path =
      (std::filesystem::temp_directory_path() /
       ("fuzz_pack_toc_" + std::to_string(std::random_device()()) + ".pak"))
          .string();
  [[maybe_unused]] static const bool removed_at_exit = std::atexit(RemoveVolume) == 0;
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  if (!pak::WriteDiskFile(VolumePath(), pack_fuzz::VolumeOf(data, size))) std::abort();
  pack_fuzz::Exercise(platform::ToGamePath(VolumePath()));
  return 0;
}
