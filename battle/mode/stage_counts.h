// Counts of things a stage record asks for as a real number: the whole part placed for sure, the
// fraction as the chance of one more.
#pragma once

namespace orvane::battle {

// The largest count a record may ask for; a count from the file may be anything.
inline constexpr float kLargestStageCount = 4096.0f;

// A count that is not finite is 0; one above the largest is cut to it with a warning naming what
// was counted.
float bounded_stage_count(float count, const char* what);

// Whether one more is placed while `left` are still asked for: for sure from 1 on, below that when
// one draw in [0, 1) falls under it.
bool place_one_more(float left);

}  // namespace orvane::battle
