// Loudness as a linear factor (0..1) and as an attenuation in hundredths of a decibel
// (-10000 silent .. 0 full), the two forms the sound settings and the mixer use.
#pragma once

#include <cstdint>

// trunc(3320 x log10(linear)); -10000 at or below 0 and for results at or below -10000, 0 at or
// above 1.
int32_t LinearToVolume(double linear);

// 10^(volume / 100 / 33.2); 0 at -10000 and below, 1 at 0 and above.
double VolumeToLinear(int32_t volume);

// The music's level as an attenuation: -10000 while the master or the music sound is muted, else
// MusicVolume x MasterVolume / 10000 of the settings. Movies play their sound at it.
int32_t MusicAttenuation();
