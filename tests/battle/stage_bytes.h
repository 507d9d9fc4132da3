// Stage records written by a test: 31 words, word 21 the float repeat count.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "gamedata/item_id.h"

namespace battle_test {

using orvane::item_id;

// One 124-byte record: 31 words, word 21 a float.
struct record_t {
  std::array<int32_t, 31> words{};
  record_t& word(size_t at, int32_t value) {
    words[at] = value;
    return *this;
  }
  record_t& repeat(float value) {
    std::memcpy(&words[21], &value, sizeof value);
    return *this;
  }
};

inline record_t Command(int32_t command) { return record_t{}.word(0, command); }
// A drop entry, box or boxes of one item at 100 % with a fixed count.
inline record_t Drop(int32_t command, item_id item, int32_t count) {
  record_t r = Command(command).word(7, static_cast<int32_t>(item.bits())).word(13, 0);
  const float rate = 100.0f, amount = static_cast<float>(count);
  std::memcpy(&r.words[13], &rate, 4);
  std::memcpy(&r.words[19], &amount, 4);
  std::memcpy(&r.words[20], &amount, 4);
  return r;
}

inline std::vector<uint8_t> Bytes(std::initializer_list<record_t> records) {
  std::vector<uint8_t> bytes;
  for (const record_t& r : records) {
    const auto* at = reinterpret_cast<const uint8_t*>(r.words.data());
    bytes.insert(bytes.end(), at, at + 124);
  }
  return bytes;
}

}  // namespace battle_test
