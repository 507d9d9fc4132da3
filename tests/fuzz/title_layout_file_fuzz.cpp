// Fuzzes the reader of the title's layout files: any bytes give one record per whole 252 bytes,
// with picture, script and label names of at most 32 bytes and no zero inside.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "scenario/title_item_files.h"

namespace {

void CheckName(const std::string& name) {
  if (name.size() > 32 || name.find('\0') != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<TitleLayoutRecord> records = ReadTitleLayoutRecords(data, size, "fuzz");
  if (records.size() != size / kTitleLayoutRecordSize) std::abort();
  for (const TitleLayoutRecord& record : records) {
    for (const std::string& picture : record.pictures) CheckName(picture);
    CheckName(record.script);
    CheckName(record.label);
  }
  return 0;
}
