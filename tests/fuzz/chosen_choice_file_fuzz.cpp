// Fuzzes the chosen-choice record reader: any bytes give whole entries only, never more codes than
// the bytes hold, which write back to bytes that read as the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/log.h"
#include "scenario/read_page_record_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  const std::vector<ChosenChoiceEntry> entries = ParseChosenChoiceFile(data, size, "save901");
  size_t bytes = 4;
  for (const ChosenChoiceEntry& entry : entries) {
    bytes += entry.key.size() + 1 + 4;
    for (const std::vector<int32_t>& list : entry.lists) bytes += 4 + 4 * list.size();
  }
  if (!entries.empty() && bytes > size) std::abort();
  const std::vector<uint8_t> written = SerializeChosenChoiceFile(entries);
  const std::vector<ChosenChoiceEntry> again =
      ParseChosenChoiceFile(written.data(), written.size(), "");
  if (again.size() != entries.size()) std::abort();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (again[i].key != entries[i].key || again[i].lists != entries[i].lists) std::abort();
  }
  return 0;
}
