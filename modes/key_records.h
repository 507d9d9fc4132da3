// Small records kept as button keys and list-row data; a handler tells their kind by dynamic type.
#pragma once

#include <cstdint>

#include "services/game_modes.h"

namespace orvane::usual {

// The key of a button that carries a plain number.
struct id_virtual_t : virtual_t {
  explicit id_virtual_t(int32_t id) : id(id) {}
  int32_t id = 0;
};

// The base of every group-aware phase and book page.
struct groupable_data_t : virtual_t {
  explicit groupable_data_t(int32_t group) : group(group) {}
  int32_t group = 0;
};

}  // namespace orvane::usual
