// The tables the compiler knows: each source "<name>.txt" becomes "<name>.dat" in its form.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "gamedata/record_layout.h"

namespace tablec {

enum class table_form { fld1, raw, numbers, texts };

struct table_kind_t {
  const char* name;
  table_form form;
  std::span<const orvane::field_layout_t> layout;  // records only
  size_t record_size;
};

// The kind of the table named `name`, or null; every "btlSkin<skin name>" is a skin table.
const table_kind_t* find_table_kind(std::string_view name);

// The file of the table from its source; false with "line N: ..." in `error`.
bool compile_table(const table_kind_t& kind, std::string_view source, std::string& out,
                   std::string& error);

}  // namespace tablec
