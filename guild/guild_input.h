// The guild hall's reading of the input object: keys, mouse buttons and pad buttons down, pressed
// and released in this poll, the idle tests, the direction input and the pointer.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/d3dx/d3dx_math.h"
#include "platform/win32/types.h"

namespace pellix {

inline constexpr int kLeftButton = 0;
inline constexpr int kRightButton = 1;
inline constexpr int kMiddleButton = 2;
inline constexpr int32_t kStickDeadZone = 500;

// Each false (or 0) without the input object or the device.
bool KeyDown(uint32_t key);
bool KeyPressed(uint32_t key);
bool KeyReleased(uint32_t key);
bool MouseDown(int button);
bool MousePressed(int button);
bool MouseReleased(int button);
bool PadDown(int button);
bool PadPressed(int button);
bool PadReleased(int button);
// Wheel units of this poll, 120 a notch; toward the user is negative.
int32_t WheelDelta();

bool ShiftHeld();
bool ControlHeld();
bool AltHeld();
bool ArrowKeyDown();
bool StickOutsideDeadZone();

// True when the device is absent or idle.
bool IsMouseIdle();
bool IsKeyboardIdle();
bool IsPadIdle();

// The pad's axes outside the dead zone plus 1000 per direction key; none when both are 0.
std::optional<D3DXVECTOR2> ReadMoveInput();

// The pointer in client pixels; false before it was seen.
bool GuildCursor(POINT* client);

}  // namespace pellix
