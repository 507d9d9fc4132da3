// One information code as a table entry: how it reads and how it takes a write on its subject (the
// player, or one of the player's characters).
#pragma once

#include <cstddef>
#include <cstdint>

#include "script/script_value.h"

namespace orvane {

template <class Subject>
struct information_code_t {
  script_value_t (*read)(Subject& subject, int32_t index) = nullptr;  // null: reads as nothing
  // Null: takes no write.
  bool (*write)(Subject& subject, int32_t index, const script_value_t& value) = nullptr;
};

// The entry of the code, null outside the table.
template <class Subject, size_t N>
const information_code_t<Subject>* find_information_code(
    const information_code_t<Subject> (&codes)[N], int32_t code) {
  return code >= 0 && static_cast<size_t>(code) < N ? &codes[code] : nullptr;
}

}  // namespace orvane
