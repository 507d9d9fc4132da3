// Scenario music and sound commands (Part 5.143). Interim: no named sound exists.
#include "scenario/sound_commands.h"

void StopAllSounds() {}
