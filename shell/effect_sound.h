// The shell's own sound effects: a file of the sound folder played once at the effect level.
#pragma once

// Plays "sound\<name>" once; a sound that cannot be made is simply not heard.
void PlayEffectSound(const char* name);
