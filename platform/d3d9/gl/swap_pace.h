// Keeps a swap interval's promise where the window system does not: a swap that should wait for
// vertical blanks returns no sooner than that many refreshes after the swap before it.
#pragma once

#include <chrono>
#include <cstdint>

class SwapPace {
 public:
  // The display's refresh rate when it does not say one.
  static constexpr uint32_t kUnstatedRefreshRate = 60;

  // After a swap that should have waited for `blanks` vertical blanks (0: none) of a display
  // refreshing `refreshRate` times a second (0: not stated). A swap that already waited, as a
  // driver with vertical sync makes it, waits no longer; an immediate swap never waits.
  void AfterSwap(int blanks, uint32_t refreshRate);

 private:
  std::chrono::steady_clock::time_point lastSwap_{};
};
