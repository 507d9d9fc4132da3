// Fuzzes the save-file reader: a "ZF" block whose image holds a header, a body and a replay record.
// An accepted file's parts lie inside its image and its header texts end in a zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "saveload/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SaveData save;
  if (!ParseSaveFile(data, size, &save)) {
    if (!save.body.empty() || !save.replay.empty()) std::abort();
    return 0;
  }
  if (memchr(save.header.label, 0, sizeof save.header.label) == nullptr ||
      memchr(save.header.script, 0, sizeof save.header.script) == nullptr ||
      memchr(save.header.title, 0, sizeof save.header.title) == nullptr) {
    std::abort();
  }
  const std::vector<uint8_t> image = BuildSaveImage(save);
  SaveData again;
  if (!ParseSaveImage(image.data(), image.size(), &again) || again.body != save.body ||
      again.replay != save.replay) {
    std::abort();
  }
  return 0;
}
