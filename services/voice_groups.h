// The voice groups' interim bodies: their state words kept here and read from and set in section
// "voice", so that the voice settings page works before the scenario engine is installed.
#pragma once

#include <cstdint>

namespace interim_voice {

// kVoiceGroupCount + 1 words, group 10 (no group) last and always 0.
uint32_t* VoiceGroupState();
// Reads "male" and "female" (1 when absent) and every group's word; a group whose value is absent
// keeps 0. Bit 17 follows the group's sex switch.
void LoadVoiceTable();
// The row with that button gets MakeVoiceGroupWord of the volume, the flag and its sex switch as
// section "voice" holds it now; nothing is written.
void SetVoiceGroupVolume(int32_t volume, int32_t button, bool enabled);

}  // namespace interim_voice
