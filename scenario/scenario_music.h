// The scenario's music commands: one numbered track at a time, its number kept in the script
// variable "MusicNo" so that saves remember it. During a replay the commands are only remembered,
// and the last one is carried out when the replay ends.
#pragma once

#include <cstdint>

// `_playmusic`: track 0 stops; a track already playing keeps playing unless a save was loaded
// since. The player's volume is `volume` percent of the music volume.
void PlayScenarioMusic(int32_t track, int32_t mode, int32_t volume);
// `_stopmusic`.
void StopScenarioMusic();
// `_volume`: fades the music to `volume` percent of the music volume (at once while skipping).
void FadeScenarioMusic(int32_t volume, double seconds);

// After a save's variables are loaded: the next `_playmusic` starts its track even when "MusicNo"
// already names it.
void RequestMusicRestart();
// The end of a replay: the music it asked for last is played, or the music stopped.
void FinishReplayedMusic();
