// One number of a table row held in place to the range the game can use, with one log line naming
// the table and the field; and the ranges several tables share.
#pragma once

#include <cmath>
#include <cstring>

#include "core/held_number.h"

namespace orvane {

template <typename Number>
void hold(Number& value, const usual::number_range_t& range, const char* file, const char* field) {
  value = static_cast<Number>(usual::held_number(value, range, file, field));
}

template <typename Number, size_t Count>
void hold(Number (&values)[Count], const usual::number_range_t& range, const char* file,
          const char* field) {
  for (Number& value : values) hold(value, range, file, field);
}

// `count` numbers from a byte offset of a row: the doubles of rows packed to 4 bytes lie where no
// reference to a double may point.
template <typename Number>
void hold_at(void* row, size_t offset, size_t count, const usual::number_range_t& range,
             const char* file, const char* field) {
  auto* at = static_cast<unsigned char*>(row) + offset;
  for (size_t i = 0; i < count; ++i, at += sizeof(Number)) {
    Number value;
    std::memcpy(&value, at, sizeof value);
    hold(value, range, file, field);
    std::memcpy(at, &value, sizeof value);
  }
}

// A float whose NaN means "not given" keeps it; anything else is held.
inline void hold_given(float& value, const usual::number_range_t& range, const char* file,
                       const char* field) {
  if (!std::isnan(value)) hold(value, range, file, field);
}

namespace row_range {
// Seconds: an hour at the most.
inline constexpr usual::number_range_t kSeconds{0.0, 3600.0, 0.0};
// Percent.
inline constexpr usual::number_range_t kPercent{0.0, 100.0, 0.0};
// A count of items: a stack of materials at the most.
inline constexpr usual::number_range_t kItemCount{0.0, 9999.0, 0.0};
// A price: the most money a player may hold.
inline constexpr usual::number_range_t kPrice{0.0, 999999999999.0, 0.0};
// A number the tables give with no narrower meaning: finite, and far inside a float.
inline constexpr usual::number_range_t kFinite{-1e6, 1e6, 0.0};
// Cells, world units and pixels: inside the band around the largest battle grid.
inline constexpr usual::number_range_t kDistance{-5120.0, 5120.0, 0.0};
}  // namespace row_range

}  // namespace orvane
