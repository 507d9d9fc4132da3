// The scenario's sound-effect commands: one-shot sounds, and looping ones kept under a name so that
// scripts can stop or fade them.
#pragma once

#include <cstdint>

// `_playsound`: plays a sound file at `volume` percent of the sound-effect volume, replacing a
// sound of the same name. loop 1 (or below 0 with a name) loops it under the name; anything else
// plays it once. Nothing while sound effects are silent; names that could leave the sound folder
// are refused.
void PlayScenarioSound(const char* file, const char* name, int32_t volume, int32_t loop);
// `_stopsound`: the sound of that name, looping or not; an empty name stops every looping named
// sound and lets one-shot sounds play on.
void StopScenarioSound(const char* name);
// `_fadesound`: fades the sound of that name to `volume` percent of the sound-effect volume.
void FadeScenarioSound(const char* name, int32_t volume, double seconds);

// Stops and drops every looping named sound.
void StopAllSounds();
