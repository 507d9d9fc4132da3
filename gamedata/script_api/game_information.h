// The game and unit information codes: one item of the current player's data, of the game tables
// or of the settings (a GINF code), or of one player character (a UINF code), read and written by
// code and index as a script value.
#pragma once

#include <cstdint>

#include "script/script_value.h"

namespace orvane {

// Nothing found (an unknown code, an index the code does not list, a missing record or player
// character, a thrown exception, which is logged) reads as the signed integer 0 without text.
script_value_t read_game_information(int32_t code, int32_t index);
// False, and nothing changed, for a code or index that takes no write; false after a logged
// exception.
bool write_game_information(int32_t code, int32_t index, const script_value_t& value);

script_value_t read_unit_information(int32_t race, int32_t code, int32_t index);
bool write_unit_information(int32_t race, int32_t code, int32_t index, const script_value_t& value);

// A number truncated toward zero to 64 bits: NaN gives 0, numbers beyond the range its ends.
int64_t truncated_int64(double value);

}  // namespace orvane
