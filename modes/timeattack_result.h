// `orvane::usual::timeattack_result_t`: the notice after a time-attack run (time, level, kills and
// a rank picture), which records the rank in the latest battle; or, in best-record mode, the frame
// and portrait with the rows 1, 0, 0.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "modes/battle_result_phase.h"
#include "modes/dialog.h"

namespace orvane::usual {

inline constexpr uint32_t kFirstRankImage = 719;    // plus the rank 1 to 6
inline constexpr uint32_t kFirstDigitImage = 200;   // the digits 0 to 9
inline constexpr float kTimeattackRowEnd = 491.0f;  // canvas units
inline constexpr float kTimeattackDigitStep = 36.0f;

// The three numbers shown: time in whole units, the character's level and the kills.
struct timeattack_values_t {
  uint32_t time = 1;
  uint32_t level = 0;
  uint32_t kills = 0;
};

class timeattack_result_phase_t : public battle_result_phase_t {
 public:
  // With `best_record` the rows show 1, 0, 0 and nothing is written; otherwise the values come from
  // the current player and the rank is written into the latest battle.
  timeattack_result_phase_t(dialog_t* owner, int32_t race, int32_t rank, bool best_record);

  void draw_content() override;

  image_quad_t rank_quad;
  std::array<std::vector<image_quad_t>, 3> digit_rows;
};

class timeattack_result_t : public dialog_t {
 public:
  struct best_record_t {};

  timeattack_result_t(int32_t race, int32_t rank);
  explicit timeattack_result_t(best_record_t);
};

// The digit quads of a number ending at the canvas x `row_end`, at the canvas y `row_y`.
std::vector<image_quad_t> timeattack_digits(uint32_t value, const canvas_placement_t& at,
                                            float row_end, float row_y);

}  // namespace orvane::usual
