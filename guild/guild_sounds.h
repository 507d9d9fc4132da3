// The guild hall's sound effects: played once at the sound-effect volume through one hook that
// tests can record, at once or after a delay counted by the scene's frames.
#pragma once

namespace pellix {

using GuildSoundFn = void (*)(const char* name);
// The player of every guild sound; the scenario's sound effect by default.
GuildSoundFn& GuildSoundHook();

void PlayGuildSound(const char* name);
void PlayGuildSoundAfter(double delay, const char* name);
// Plays the delayed sounds whose time has come.
void AdvanceGuildSounds(double step);
void ClearGuildSounds();

}  // namespace pellix
