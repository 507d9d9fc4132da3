// The block compression of model files: blocks of "CK" and raw deflate data, each inflated with the
// previous block's output as its preset dictionary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::xfile {

// data starts at the 32-bit inflated size that follows the file's 16-byte header. The inflated
// body (without the header) goes to out; false and a reason when any block is malformed or the
// sizes disagree.
bool InflateMsZip(const uint8_t* data, size_t size, std::vector<uint8_t>* out, std::string* error);

}  // namespace platform::xfile
