// The player's control of the guild hall: one interactive step per frame that turns the mouse,
// keyboard and pad into walking, grabbing and carrying furniture, clicking fixtures, the menu,
// the camera and the typed debug words, and hands the script what it must answer.
#pragma once

#include <cstdint>

namespace pellix {

class CGuild;

// Writes "GldResult", "GldParam" and "GldParam2", raises "Script" and holds the hall until the
// input is released.
void RaiseGuildResult(CGuild& scene, int32_t result, int32_t param = 0, int32_t param2 = 0);

// The four typed debug words, from the settings of section "main" with defaults of their own.
const char* GuildDebugWord(int index);

}  // namespace pellix
