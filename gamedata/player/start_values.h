// The money and reliability a new player starts with, from the configuration numbers.
#pragma once

#include <cstdint>

namespace orvane::usual {

// Configuration number 1 truncated, 0 when missing, within 0..999999999999.
int64_t start_money();
// Configuration number 0 truncated, 0 when missing, within 0..99999999.
int32_t start_reliability();

}  // namespace orvane::usual
