// Fuzzes the read-page record reader: any bytes give whole entries only, which write back to bytes
// that read as the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/log.h"
#include "scenario/read_page_record_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  const std::vector<ReadPageEntry> entries = ParseReadPageFile(data, size, "save900");
  size_t bytes = 4;
  for (const ReadPageEntry& entry : entries) bytes += entry.key.size() + 1 + 4 + entry.bits.size();
  if (!entries.empty() && bytes > size) std::abort();
  const std::vector<uint8_t> written = SerializeReadPageFile(entries);
  const std::vector<ReadPageEntry> again = ParseReadPageFile(written.data(), written.size(), "");
  if (again.size() != entries.size()) std::abort();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (again[i].key != entries[i].key || again[i].bits != entries[i].bits) std::abort();
  }
  return 0;
}
