/*
 * Helpers for widgets: pointer and window queries, the pulsing wave, and thin wrappers for balloon
 * requests and the hover flag.
 */
#include "menu2/widget_utilities.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "core/pointer_state.h"
#include "core/settings.h"
#include "core/shell_state.h"
#include "menu2/input_event.h"
#include "menu2/ui_pointer.h"
#include "menu2/widget_tree.h"
#include "platform/win32/window.h"

namespace orvane {

namespace {

constexpr double kWaveStep = 1.0 / 30.0;
constexpr float kNearZero = 0.1f;

float wave_value(const wave_t& wave) {
  // The absolute value folds the wave into 0 to 1, so one pulse takes pi radians, not two pi.
  return static_cast<float>(std::fabs(wave.sine ? std::sin(wave.phase) : std::cos(wave.phase)));
}

// One step of a stopping wave; true when it came to rest.
bool step_to_rest(wave_t& wave, double step) {
  wave.phase += step;
  wave.value = wave_value(wave);
  if (wave.value > kNearZero) return false;
  wave.value = 0.0f;
  return true;
}

}  // namespace

// GetActiveWindow may return null, which would equal a main window not yet made.
bool IsMainWindowActive() { return MainWindow != nullptr && GetActiveWindow() == MainWindow; }

POINT get_mouse_position() {
  POINT at{INT_MIN, INT_MIN};
  if (!UiPointer.position(&at)) at = POINT{INT_MIN, INT_MIN};
  // A target with x of 0 or more wins even when the pointer query failed; a negative x means none
  // is set.
  if (Settings.CursorAutoMove != 0 && CursorTarget.x >= 0) return CursorTarget;
  return at;
}

void advance_wave(double t, wave_t& wave) {
  double d = wave.rate * t;
  if (wave.continuous) {
    wave.phase += d;
    wave.value = wave_value(wave);
  } else {
    // At rate 6 and t 0.5, 3 radians are walked in about 90 steps, each far narrower than the
    // near-zero band of about 0.2 radians.
    for (; d > kWaveStep; d -= kWaveStep) {
      if (step_to_rest(wave, kWaveStep)) return;
    }
    if (step_to_rest(wave, d)) return;
  }
  if (wave.value <= 0.0f) wave.value = FLT_MIN;
}

uint32_t request_button_balloon(const BalloonFactory& factory, float x, float y) {
  return menu2::GetMenuRoot()->RequestBalloon(factory, x, y);
}

uint32_t add_hover_bit(uint32_t flags, bool condition) {
  return condition ? flags | menu2::kInputHover : flags;
}

}  // namespace orvane
