// The small volume popup of a voice group: a slider and a number box in step, and the group's voice
// played while the slider is dragged.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

// Opens the popup over the page for the group of the button; on OK the chosen percentage is in
// `volume` and the result is true.
bool RunVolumePopup(HWND page, int button, int32_t group, int32_t* volume);

// The test voice's volume: `VoiceLevel` - 10000, scaled in linear terms by a percentage below 100.
int32_t PopupTestVolume(int32_t voiceLevel, int32_t percentage);
