// Fuzzes the value document reader; whatever it reads must write and read back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t consumed = 0;
  const orvane::j2b::value_t value = orvane::j2b::read_document(data, data + size, &consumed);
  if (consumed == 0) {
    if (!value.is_null()) std::abort();
    return 0;
  }
  if (consumed > size || data[consumed - 1] != 2) std::abort();

  const std::vector<unsigned char> written = orvane::j2b::write_document(value);
  size_t again = 0;
  const orvane::j2b::value_t back =
      orvane::j2b::read_document(written.data(), written.data() + written.size(), &again);
  if (again != written.size() || !(back == value)) std::abort();
  return 0;
}
