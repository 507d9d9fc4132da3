// The keyboard's translation from SDL's scancodes (physical key positions) to key codes.
#pragma once

#include <cstdint>

// The key code of an SDL scancode; 0 (no key) for scancodes without one or out of range.
uint8_t DikFromSdlScancode(int scancode);
