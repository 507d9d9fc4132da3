// Readable table sources: one record a line of name=value fields, laid out by a record layout;
// the configuration numbers one a line; the interface texts one a line. Sources are UTF-8, the
// records' texts Shift-JIS.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "gamedata/record_layout.h"

namespace tablec {

// The bytes of the records of `source`, fields not named left 0. Values: integers (decimal or
// 0x hex), numbers ("nan" allowed), texts (quoted when they hold spaces), item ids as
// number/style/plus, item counts as number/style/plus:count, arrays as values joined by commas.
// False with "line N: ..." in `error` for a field the layout lacks, a value outside its type or a
// text that does not fit its field with its terminator.
bool compile_records(std::string_view source, std::span<const orvane::field_layout_t> layout,
                     size_t record_size, std::string& out, std::string& error);

// One record's name=value fields (the same values) written into `record` at their offsets; false
// with the reason in `error`.
bool compile_record_line(std::string_view line, std::span<const orvane::field_layout_t> layout,
                         unsigned char* record, std::string& error);

// Little-endian floats, one a line ("nan" for the markers).
bool compile_numbers(std::string_view source, std::string& out, std::string& error);

// 64-byte records, one text a line (an empty line is an empty text), at most 63 bytes each.
bool compile_texts(std::string_view source, size_t record_size, std::string& out,
                   std::string& error);

}  // namespace tablec
