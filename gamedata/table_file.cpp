// Table files: FLD0 (magic, file size), FLD1 (magic, file size, record size, record count) or raw.
#include "gamedata/table_file.h"

#include <cstring>
#include <ostream>
#include <utility>

#include "core/log.h"
#include "core/path_table.h"

namespace orvane {
namespace {

constexpr uint32_t kFld0HeaderSize = 8;
constexpr uint32_t kFld1HeaderSize = 16;

// Copies the bytes instead of casting the pointer, so `at` needs no alignment; the value is taken
// in the machine's byte order.
uint32_t read_u32(const unsigned char* at) {
  uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// Always gives null, so a check can log and fail in one return statement.
const unsigned char* refuse_format(const char* name) {
  GetLogStream() << "error: unknown file format. " << name << "\r" << std::endl;
  return nullptr;
}

}  // namespace

const unsigned char* check_table_header(const unsigned char* start, uint32_t& size,
                                        const char* name, uint32_t record_size) {
  // The magic and the file size fill the first 8 bytes, so this must pass before either is read.
  if (size < kFld0HeaderSize) return refuse_format(name);
  const bool fld0 = std::memcmp(start, "FLD0", 4) == 0;
  const bool fld1 = std::memcmp(start, "FLD1", 4) == 0;
  if (!fld0 && !fld1) return refuse_format(name);
  // An FLD1 file shorter than its header is refused: its header would be read past the file and
  // its data size would wrap around.
  if (fld1 && size < kFld1HeaderSize) return refuse_format(name);

  const uint32_t header_size = read_u32(start + 4);
  // The stored size counts the header too: an FLD1 file with three 12-byte records must say 52.
  if (header_size != size) {
    GetLogStream() << "error: file size error. " << name << " S:" << size << " H:" << header_size
                   << "\r" << std::endl;
    return nullptr;
  }
  // FLD0 stores no record size or count, so `record_size` goes unchecked for it. A file of just 8
  // bytes passes with a data size of 0.
  if (fld0) {
    size -= kFld0HeaderSize;
    return start + kFld0HeaderSize;
  }

  // Can't wrap, as an FLD1 file under 16 bytes was refused above.
  const uint32_t data_size = size - kFld1HeaderSize;
  const uint32_t header_record_size = read_u32(start + 8);
  // No record has size 0: the count below divides by it.
  if (header_record_size != record_size || record_size == 0) {
    GetLogStream() << "error: element size error. " << name << " S:" << data_size
                   << " E:" << record_size << " R:" << header_record_size << "\r" << std::endl;
    return nullptr;
  }
  const uint32_t header_count = read_u32(start + 12);
  const uint32_t whole_records = data_size / record_size;
  // In the 52-byte example, 36 data bytes over 12 give 3, which the header must repeat; a file
  // with only a header must say 0.
  if (header_count != whole_records) {
    GetLogStream() << "error: element count error. " << name << " S:" << data_size
                   << " E:" << whole_records << " R:" << header_count << "\r" << std::endl;
    return nullptr;
  }
  // Set only once each check has passed; after a failure `size` still holds the file size.
  size = data_size;
  return start + kFld1HeaderSize;
}

namespace {

// The record span of `size` bytes read at `start`.
table_file_t records_of(const unsigned char* start, uint32_t size, const char* name,
                        bool has_header, uint32_t record_size) {
  // `size` is this function's own copy, cut down by the check, so the end below is counted from
  // the first record: 16 + 36 is byte 52, the end of the file.
  if (has_header) start = check_table_header(start, size, name, record_size);
  if (start == nullptr) return {};
  // The buffer is left null because the span only points into memory owned elsewhere; callers that
  // own the block add it afterwards.
  return {nullptr, start, start + size};
}

}  // namespace

table_file_t take_table_file(FileBlock buffer, uint32_t size, const char* name, bool has_header,
                             uint32_t record_size) {
  // The span is worked out before the move, while `buffer` still gives the address.
  table_file_t file = records_of(buffer.get(), size, name, has_header, record_size);
  file.buffer = std::move(buffer);
  return file;
}

bool find_table_file(const char* name, found_table_file_t* found) {
  // Each step needs the one before it: no path, no search; no file found, no size.
  const char* path = BuildPath(PathKey::kData, name);
  return path != nullptr && FindWholeFile(path, &found->file) &&
         WholeFileReadSize(found->file, 0, &found->size);
}

table_file_t read_table_file_into(const found_table_file_t& found, unsigned char* into,
                                  const char* name, bool has_header, uint32_t record_size) {
  uint32_t size = 0;
  if (!ReadFoundWholeFile(found.file, into, found.size, &size)) return {};
  // The span uses the size the read reported, not the one found earlier.
  return records_of(into, size, name, has_header, record_size);
}

table_file_t load_table_file(const char* name, bool has_header, uint32_t record_size) {
  found_table_file_t found;
  if (!find_table_file(name, &found)) return {};
  FileBlock buffer = AllocateBlock(found.size);
  if (!buffer) return {};
  table_file_t file = read_table_file_into(found, buffer.get(), name, has_header, record_size);
  // Attached even when the read or the header check failed, so callers must test `first`, not
  // `buffer`, to know whether there are records.
  file.buffer = std::move(buffer);
  return file;
}

}  // namespace orvane
