// Readable value documents: one value in the JSON form (null, true, false, numbers, texts, arrays
// and objects), its texts UTF-8 in the source and Shift-JIS in the document.
#pragma once

#include <string>
#include <string_view>

#include "core/value.h"

namespace valuec {

// The value of the source; false with "line N: ..." in `error` where the source is not one value.
bool parse_value_source(std::string_view source, orvane::j2b::value_t& out, std::string& error);

}  // namespace valuec
