// Fuzzes the cursor table reader: any bytes give whole records only, each text bounded by its field.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "shell/cursor/cursor_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<CursorRecord> records = ParseCursorTable(data, size);
  if (records.size() != size / kCursorRecordSize) std::abort();
  for (const CursorRecord& record : records) {
    if (record.name.size() > 64 || record.image.size() > 32) std::abort();
  }
  return 0;
}
