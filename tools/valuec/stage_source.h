// Readable stage sources: one command record a line, the command's word (or number) first, then
// name=value fields: the command's named arguments, or a0 to a5, the payload words p0 to p13, x, y,
// z, n, name, and as treasure contents items, rates, least and most. "random" stands for the cell
// or facing drawn at random. Sources are UTF-8, names Shift-JIS.
#pragma once

#include <string>
#include <string_view>

namespace valuec {

// The stage file's 124-byte records; false with "line N: ..." in `error` for an unknown command, a
// field the command lacks or a value that does not fit.
bool compile_stage_source(std::string_view source, std::string& out, std::string& error);

}  // namespace valuec
