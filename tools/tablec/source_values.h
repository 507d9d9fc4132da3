// One value of a table source written into a record's bytes by its field type.
#pragma once

#include <string>
#include <string_view>

#include "gamedata/record_layout.h"

namespace tablec {

// Writes `value` as one element of type `type` at `at` (`text_size` bytes for a text); false with
// the reason in `error` when it does not fit.
bool write_value(orvane::field_type type, std::string_view value, unsigned char* at,
                 size_t text_size, std::string& error);

// The byte size of one element of a field type (texts: 1).
size_t element_size(orvane::field_type type);

}  // namespace tablec
