// Fuzzes the take-over summary over any bytes as an earlier game's save file: read, decompressed,
// its variables parsed and summed up without a fault.
#include <cstddef>
#include <cstdint>

#include "saveload/save_file.h"
#include "saveload/takeover.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SaveData save;
  if (!ParseSaveFile(data, size, &save)) return 0;
  const takeover_summary_t summary =
      takeover_summary_of(save, PathKey::kEarlierSave, kEarlierGuildRankThreshold);
  is_takeover_eligible(summary);
  return 0;
}
