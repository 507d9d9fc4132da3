// Reading the staff roll's records from the bytes of its file.
#include "scenario/staff_roll_records.h"

#include <cstring>

#include "core/log.h"
#include "platform/fs/little_endian.h"

namespace {

// A text without its zero byte ends with the field: the next record is not read as part of it.
std::string ReadText(const uint8_t* field) {
  const auto* text = reinterpret_cast<const char*>(field);
  return std::string(text, strnlen(text, kStaffTextSize));
}

}  // namespace

std::optional<std::vector<StaffRecord>> ReadStaffRecords(const uint8_t* data, size_t size) {
  if (data == nullptr || size == 0 || size % kStaffRecordSize != 0) {
    LogPrintf("SSRData load error(size:%lu %lu)", static_cast<unsigned long>(size),
              static_cast<unsigned long>(kStaffRecordSize));
    return std::nullopt;
  }
  std::vector<StaffRecord> records(size / kStaffRecordSize);
  for (size_t i = 0; i < records.size(); ++i) {
    const uint8_t* bytes = data + i * kStaffRecordSize;
    StaffRecord& record = records[i];
    record.command = LittleEndianWord(bytes);
    record.value = static_cast<int32_t>(LittleEndianWord(bytes + 4));
    record.alignment = static_cast<char>(bytes[8]);
    record.text = ReadText(bytes + 9);
  }
  return records;
}
