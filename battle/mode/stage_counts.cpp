/*
 * Bounds a real-number count and decides item by item whether another is placed: 2.3 left passes
 * without a draw, 0.3 only when the draw is lower.
 */
#include "battle/mode/stage_counts.h"

#include <cmath>
#include <ostream>

#include "core/log.h"
#include "core/random.h"

namespace orvane::battle {

float bounded_stage_count(float count, const char* what) {
  if (!std::isfinite(count)) return 0.0f;
  if (count <= kLargestStageCount) return count;
  GetLogStream() << "warning: " << what << " count " << count << " is cut to " << kLargestStageCount
                 << "." << std::endl;
  return kLargestStageCount;
}

bool place_one_more(float left) { return left >= 1.0f || left > RandomFloat(); }

}  // namespace orvane::battle
