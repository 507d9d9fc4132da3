/*
 * Builds the whole notice at construction, so that drawing only replays finished quads. Each
 * dialog constructor pushes one phase; the phase gathers three numbers, turns each into a row of
 * digit quads and picks the rank picture. Showing a finished run has a side effect: gathering its
 * numbers also stores the rank in the current user's battle log. Best-record mode skips that step
 * and takes the default values instead.
 */
#include "modes/timeattack_result.h"

#include <cmath>
#include <memory>

#include "core/utilities.h"
#include "gamedata/player/user.h"
#include "modes/dialog_names.h"
#include "modes/phase_tags.h"

namespace orvane::usual {
namespace {

constexpr std::array<float, 3> kRowY{308.0f, 368.0f, 428.0f};
constexpr float kRankX = 480.0f;
constexpr float kRankY = 200.0f;

// Whole time units, at least 1; a time beyond the digits' range shows the largest.
uint32_t shown_time(double time) {
  // The negated test also catches NaN, which gives 1, so the cast below gets only values a
  // uint32_t can hold: 59.9 shows 59.
  if (!(time >= 1.0)) return 1;
  return time >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(time);
}

// A current user must exist. The rank is stored even when no unit of that race is found; the level
// then counts as 1.
timeattack_values_t record_run(int32_t race, int32_t rank) {
  user_t& user = *current_user();
  const std::shared_ptr<unit_t> unit = user.find_unit(race);
  user.battle_log.rank = rank;
  return {shown_time(user.battle_log.time), unit ? unit->level.level : 1u,
          user.battle_totals.total_kill};
}

}  // namespace

std::vector<image_quad_t> timeattack_digits(uint32_t value, const canvas_placement_t& at,
                                            float row_end, float row_y) {
  std::vector<int32_t> digits;
  append_digits(digits, value);  // least significant first
  const float step = kTimeattackDigitStep * at.scale;
  // The row starts its full width left of its end: at scale 1, with the end at x 491, the number
  // 125 takes 3 x 36 = 108, so its digits stand at 383, 419 and 455.
  float x = RoundHalfEvenF(at.x(row_end) - static_cast<float>(digits.size()) * step);
  const float y = RoundHalfEvenF(at.y(row_y));
  std::vector<image_quad_t> quads;
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit, x += step) {
    quads.emplace_back(find_imageinf(kFirstDigitImage + static_cast<uint32_t>(*digit)),
                       screen_point_t{x, y}, at.scale);
  }
  return quads;
}

timeattack_result_phase_t::timeattack_result_phase_t(dialog_t* owner, int32_t race, int32_t rank,
                                                     bool best_record)
    : battle_result_phase_t(owner, race) {
  const timeattack_values_t values = best_record ? timeattack_values_t{} : record_run(race, rank);
  // Other ranks, such as the 0 of best-record mode, assign no picture; rank 1 takes image 720.
  if (rank >= 1 && rank <= 6) {
    rank_quad.assign_image(find_imageinf(kFirstRankImage + static_cast<uint32_t>(rank)),
                           {placement.x(kRankX), RoundHalfEvenF(placement.y(kRankY))},
                           placement.scale);
  }
  const std::array<uint32_t, 3> shown{values.time, values.level, values.kills};
  for (size_t row = 0; row < shown.size(); ++row)
    digit_rows[row] = timeattack_digits(shown[row], placement, kTimeattackRowEnd, kRowY[row]);
}

void timeattack_result_phase_t::draw_content() {
  rank_quad.draw(false);
  for (std::vector<image_quad_t>& row : digit_rows)
    for (image_quad_t& digit : row) digit.draw(false);
}

timeattack_result_t::timeattack_result_t(int32_t race, int32_t rank)
    : dialog_t(MENUTYPE_TimeAttackResult, dialog_name(MENUTYPE_TimeAttackResult), 16) {
  // The notice tag: Return or the left button close it, as every other notice.
  push_phase(std::make_shared<main_phase_t<notice_phase_tag, timeattack_result_phase_t>>(
      this, race, rank, false));
  constructed = true;
}

timeattack_result_t::timeattack_result_t(best_record_t)
    : dialog_t(MENUTYPE_TimeAttackResult, dialog_name(MENUTYPE_TimeAttackResult), 16) {
  push_phase(std::make_shared<main_phase_t<notice_phase_tag, timeattack_result_phase_t>>(this, 0, 0,
                                                                                         true));
  constructed = true;
}

}  // namespace orvane::usual
