// Small pieces the game's own widgets share: whether the game window is the active one, where the
// pointer is (the glide target counts), the oscillator behind pulsing highlights, the balloon request
// of a button, owned-slot replacement and the hover bit of input results.
#pragma once

#include <cstdint>
#include <memory>

#include "menu2/balloon.h"
#include "platform/win32/types.h"

namespace orvane {

// The active window is the game's main window.
bool IsMainWindowActive();

// The pointer in client coordinates of the main window, or the smallest integer on both axes while
// another window is active; while "CursorAutoMove" is on and a glide target is set, the target.
POINT get_mouse_position();

// A pulsing value from 0 to 1.
struct wave_t {
  bool continuous = true;  // false: stops at the next point where the wave is near 0
  bool sine = false;       // the value follows the sine of the phase, else the cosine
  double rate = 0.0;       // radians per second
  double phase = 0.0;      // radians
  float value = 0.0f;
};

// Advances the phase by rate x t. A running wave never reads exactly 0; a stopping one comes to rest
// at 0 at its next near-zero point, found in steps of 1/30 radian so that a long frame cannot jump
// over it.
void advance_wave(double t, wave_t& wave);

// Hands a copy of the factory to the widget tree's balloon request at the point; the request's
// token (0 when refused).
uint32_t request_button_balloon(const BalloonFactory& factory, float x, float y);

// The slot takes the object unless it holds it already; what it held before is freed.
template <typename T>
void reset_owned(T* object, std::unique_ptr<T>& slot) {
  if (slot.get() != object) slot.reset(object);
}

// The flags with the hover bit added when the condition holds.
uint32_t add_hover_bit(uint32_t flags, bool condition);

}  // namespace orvane
