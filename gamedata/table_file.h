// The one reader of table files: a whole file read by its bare table name, its FLD0 or FLD1 header
// checked when the table expects one, and the span of fixed-size records inside the buffer.
#pragma once

#include <cstdint>

#include "core/file_block.h"
#include "core/whole_file.h"

namespace orvane {

// The file buffer and the record span inside it; a bad header keeps the buffer but no span.
struct table_file_t {
  FileBlock buffer;
  const unsigned char* first = nullptr;
  const unsigned char* last = nullptr;
};

// Reads "data\<name>.dat" whole. Never throws; a missing file gives an empty result, a bad header
// a logged line and no span. Raw files (has_header clear) are records from byte 0.
table_file_t load_table_file(const char* name, bool has_header, uint32_t record_size);

// A table file found but not read yet, and the bytes a whole read of it gives.
struct found_table_file_t {
  FoundWholeFile file;
  uint32_t size = 0;
};

// Finds "data\<name>.dat" for a read into a buffer of the caller's; false when it is missing.
bool find_table_file(const char* name, found_table_file_t* found);

// Reads the found file into `into`, which holds at least `found.size` bytes, and gives the record
// span there; the result owns no buffer. A failed read or a bad header gives no span.
table_file_t read_table_file_into(const found_table_file_t& found, unsigned char* into,
                                  const char* name, bool has_header, uint32_t record_size);

// The span of a file already read whole (`size` bytes): what `load_table_file` does after reading.
table_file_t take_table_file(FileBlock buffer, uint32_t size, const char* name, bool has_header,
                             uint32_t record_size);

// Checks an FLD0 or FLD1 header against the file's size; on success gives the first record and
// replaces `size` by the data size, else logs the failed step and gives null.
const unsigned char* check_table_header(const unsigned char* start, uint32_t& size,
                                        const char* name, uint32_t record_size);

}  // namespace orvane
