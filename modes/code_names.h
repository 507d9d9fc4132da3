// The names of the input codes of one device: files "btlCfg<page>" in the data folder, a sequence
// of 16-byte fields, field i the zero-terminated name of code i.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orvane::usual {

inline constexpr size_t kCodeNameField = 16;

// One name per whole field; a trailing partial field is ignored. A field without a terminator ends
// at its sixteenth byte.
std::vector<std::string> parse_code_names(const unsigned char* bytes, size_t size);

// The names of the page's file ("mouse", "key" or "pad"); none when the file is missing.
std::vector<std::string> read_code_names(const char* page_name);

}  // namespace orvane::usual
