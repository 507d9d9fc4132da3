/*
 * Reads fixed-size values one after another from an object's bytes, which it points into without
 * copying, so the object must outlive the loader.
 */
#include "battle/field/xfile_data_loader.h"

#include <cstring>
#include <stdexcept>

namespace orvane::field {

xfile_data_loader_t::xfile_data_loader_t(const platform::xfile::XDataObject& object)
    : cursor_(object.data.data()), end_(object.data.data() + object.data.size()) {}

namespace {
[[noreturn]] void out_of_range() { throw std::out_of_range("xfile_data_loader_t: out of range"); }
}  // namespace

void xfile_data_loader_t::require(uint32_t count, size_t size) const {
  // Dividing the bytes left avoids the overflow that count * size could have: with 10 bytes left
  // and a size of 4, a count of 2 passes and 3 throws. `size` must not be 0.
  if (count > remaining() / size) out_of_range();
}

void xfile_data_loader_t::take(void* out, size_t size) {
  if (size > remaining()) out_of_range();
  std::memcpy(out, cursor_, size);
  cursor_ += size;
}

uint32_t xfile_data_loader_t::read_dword() {
  uint32_t value = 0;
  take(&value, sizeof value);
  return value;
}

float xfile_data_loader_t::read_float() {
  float value = 0;
  take(&value, sizeof value);
  return value;
}

}  // namespace orvane::field
