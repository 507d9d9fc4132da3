// `xfile_data_loader_t`: a reading cursor over the bytes of one model-file data object, every read
// checked against the bytes left.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/d3dx/xfile/x_file.h"

namespace orvane::field {

class xfile_data_loader_t {
 public:
  explicit xfile_data_loader_t(const platform::xfile::XDataObject& object);

  // Throws std::out_of_range with "xfile_data_loader_t: out of range" past the end.
  uint32_t read_dword();
  float read_float();
  // Throws as a read past the end would unless `count` items of `size` bytes are left: a count
  // from the file is checked before anything is reserved for it.
  void require(uint32_t count, size_t size) const;

 private:
  void take(void* out, size_t size);
  size_t remaining() const { return static_cast<size_t>(end_ - cursor_); }

  const uint8_t* cursor_;
  const uint8_t* end_;
};

}  // namespace orvane::field
