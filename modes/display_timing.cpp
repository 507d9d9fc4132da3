// The display's refresh rate and the fixed-step choice, cached until the windowed state changes.
#include <optional>

#include "media/device/d3d_application.h"
#include "modes/system.h"

namespace orvane::system {

namespace {

// Both bounds are inclusive: 45 and 75 still allow a variable step, 44 and 76 do not.
constexpr uint32_t kLowestVariableRate = 45;
constexpr uint32_t kHighestVariableRate = 75;

bool windowed() {
  // No application counts as windowed, which is why `measure_refresh_rate` may use the pointer
  // unchecked once this is false.
  return TheD3DApplication == nullptr || TheD3DApplication->presentParameters.Windowed != 0;
}

// The desktop's vertical refresh, which the adapter's current display mode reports.
uint32_t desktop_refresh_rate() {
  if (TheD3DApplication == nullptr || TheD3DApplication->direct3d == nullptr) return 0;
  D3DDISPLAYMODE mode{};
  if (FAILED(TheD3DApplication->direct3d->GetAdapterDisplayMode(TheD3DApplication->adapter, &mode)))
    return 0;
  return mode.RefreshRate;
}

uint32_t measure_refresh_rate() {
  if (!windowed()) {
    const uint32_t full_screen = TheD3DApplication->presentParameters.FullScreen_RefreshRateInHz;
    // Direct3D takes 0 here as the default rate, so the desktop's mode is asked instead.
    if (full_screen != 0) return full_screen;
  }
  return desktop_refresh_rate();
}

struct refresh_cache_t {
  bool windowed = false;
  uint32_t rate = 0;
};

struct fixed_step_cache_t {
  std::optional<bool> windowed;
  bool fixed = true;
};

}  // namespace

uint32_t system_t::get_refresh_rate() {
  static refresh_cache_t cache;
  const bool now_windowed = windowed();
  // A rate of 0 means not known and is never kept as an answer: the next call measures again.
  if (cache.rate == 0 || cache.windowed != now_windowed) {
    cache.windowed = now_windowed;
    cache.rate = measure_refresh_rate();
  }
  return cache.rate;
}

bool system_t::uses_fixed_step() {
  static fixed_step_cache_t cache;
  const bool now_windowed = windowed();
  // The empty optional equals neither true nor false, so the first call always decides.
  if (cache.windowed != now_windowed) {
    cache.windowed = now_windowed;
    const uint32_t rate = get_refresh_rate();
    // An unknown rate of 0 falls below the lowest bound and gives the fixed step. With a device
    // and interval 0, 60 Hz gives a variable step and 144 Hz a fixed one.
    cache.fixed = TheD3DApplication == nullptr || TheD3DApplication->device == nullptr ||
                  TheD3DApplication->presentParameters.PresentationInterval != 0 ||
                  rate < kLowestVariableRate || rate > kHighestVariableRate;
  }
  return cache.fixed;
}

}  // namespace orvane::system
