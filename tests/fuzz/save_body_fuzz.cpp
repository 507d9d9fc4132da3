// Fuzzes the staged decode of a save body: the variable block, both guild blocks and the player
// section, each read within the body's end, and the replay record's check.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/log.h"
#include "saveload/save_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  const std::vector<uint8_t> body(data, data + size);
  DecodedBody decoded;
  const int32_t result = DecodeSaveBody(body, &decoded);
  if (result != 0 && result != 1 && result != 3) std::abort();
  if (result == 0 && (decoded.scriptBlockSize < 12 || decoded.scriptBlockSize > size)) std::abort();
  IsWholeReplayRecord(body);
  return 0;
}
