// The music player: a hidden "MUSIC" window that takes play, stop, pause, volume and elapsed-time
// messages and streams WAVE files through a looping sound buffer from a worker thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "media/sound/music_stream.h"
#include "platform/win32/types.h"

// Messages of the music window.
inline constexpr UINT WM_MUSIC_PLAY = 0x400;  // wParam mode, lParam the file name
inline constexpr UINT WM_MUSIC_STOP = 0x401;
inline constexpr UINT WM_MUSIC_PAUSE = 0x402;    // wParam non-zero pauses, 0 resumes
inline constexpr UINT WM_MUSIC_VOLUME = 0x403;   // wParam 0..10000
inline constexpr UINT WM_MUSIC_ELAPSED = 0x404;  // the result: milliseconds of the current piece
inline constexpr UINT_PTR kMusicFadeTimer = 2;

// The music window; null when there is none (music calls then do nothing).
extern HWND MusicWindow;
// Linear volumes 0..10000: the current one, the fade target (also the volume a stop restores) and
// the ceiling the window disguise lowers.
extern std::atomic<int32_t> MusicCurrentVolume;
extern int32_t MusicTargetVolume;
extern int32_t MusicVolumeCeiling;

// Makes the window of the back end "MusicDevice" chooses: 1 the file back end; any other value
// (2, audio CD, has no counterpart here) none. Needs the sound manager.
bool CreateMusicWindow();
// Stops the music, ends its worker threads and destroys the window.
void DestroyMusicWindow();
// Starts a piece paused: the caller sets the volume and then resumes it.
void PlayMusic(const char* fileName, int mode, int track);
void StopMusic();
void PauseMusic(bool pause);
// A linear walk of the volume to the target in 50 ms steps.
void FadeMusic(int32_t target, uint32_t timeMs);
// Milliseconds since the current piece started; 0 while paused or when nothing plays.
uint32_t GetMusicElapsed();

// The millisecond clock the player measures with (the system timer unless replaced).
using MusicClock = uint32_t (*)();
void SetMusicClock(MusicClock clock);
