#include "platform/d3d9/gl/swap_pace.h"

#include <thread>

void SwapPace::AfterSwap(int blanks, uint32_t refreshRate) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point previous = lastSwap_;
  lastSwap_ = Clock::now();
  if (blanks <= 0 || previous == Clock::time_point{}) return;
  const uint32_t rate = refreshRate != 0 ? refreshRate : kUnstatedRefreshRate;
  const auto refresh =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
  const Clock::time_point earliest = previous + refresh * blanks;
  if (lastSwap_ >= earliest) return;
  std::this_thread::sleep_until(earliest);
  // Measured after the sleep, so that no two swaps are closer than the interval however late the
  // sleep ends.
  lastSwap_ = Clock::now();
}
