// Fuzzes the table file reader: the first byte chooses a header or not, the next four the record
// size, the rest is the file. The span always lies inside the file, and an accepted header
// describes exactly the span it gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/log.h"
#include "gamedata/table_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  if (size < 5 || size - 5 > UINT32_MAX) return 0;
  const bool has_header = data[0] & 1;
  uint32_t record_size;
  std::memcpy(&record_size, data + 1, 4);
  const uint32_t file_size = static_cast<uint32_t>(size - 5);
  FileBlock buffer = AllocateBlock(file_size);
  if (file_size != 0) std::memcpy(buffer.get(), data + 5, file_size);

  const orvane::table_file_t file =
      orvane::take_table_file(std::move(buffer), file_size, "fuzz", has_header, record_size);
  const unsigned char* start = file.buffer.get();
  if (file.first == nullptr) {
    if (!has_header || file.last != nullptr) std::abort();
    return 0;
  }
  const size_t offset = static_cast<size_t>(file.first - start);
  const size_t span = static_cast<size_t>(file.last - file.first);
  if (file.first < start || offset + span != file_size) std::abort();
  if (!has_header) {
    if (offset != 0) std::abort();
    return 0;
  }
  if (offset == 16) {
    uint32_t count;
    std::memcpy(&count, start + 12, 4);
    if (record_size == 0 || count != span / record_size) std::abort();
  } else if (offset != 8 || std::memcmp(start, "FLD0", 4) != 0) {
    std::abort();
  }
  return 0;
}
