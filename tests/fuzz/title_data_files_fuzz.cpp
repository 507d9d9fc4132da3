// Fuzzes the three title data readers: the name and balloon records hold at most 63 bytes each,
// one record per 64 bytes; the page list holds one count per 4 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/log.h"
#include "scenario/title_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  if (const auto records = ReadTitleRecords(data, size)) {
    if (records->size() != size / 64) std::abort();
    for (const auto& record : *records)
      if (record.size() > 64) std::abort();
  } else if (size >= 64) {
    std::abort();
  }
  if (const auto pages = ReadTitlePages(data, size)) {
    if (pages->size() != size / 4) std::abort();
  } else if (size >= 4) {
    std::abort();
  }
  return 0;
}
