// Every kind of table the game reads, noted as its reader is made: the file it comes from and
// whether its rows pass through a `hold_row` (found beside the record type) as they are read.
#pragma once

#include <string>
#include <vector>

namespace orvane {

template <typename Record>
concept row_with_hold = requires(Record& row) {
  hold_row(row, "");
};

struct table_kind_t {
  std::string file;
  bool holds_rows;
};

void note_table_kind(const char* file, bool holds_rows);
// In the order they were noted; a file read by several readers is listed once for each.
std::vector<table_kind_t> table_kinds();

}  // namespace orvane
