// Scenario movie: `_playmovie`, `_waitmovie` and `_stopmovie` on the media layer's one movie player
// (`TheMovie`), the end callback that closes it, and the state the scenario process asks of it.
#pragma once

#include "platform/win32/types.h"

struct scenario_services;

// A movie exists and plays.
bool IsScenarioMoviePlaying();
// Stops, closes and deletes the movie when one exists.
void CloseScenarioMovie();

// `_playmovie`: the face and every scenario picture go first, whether or not the movie plays.
// False during a replay, with "MovieSkip" on, or when the movie cannot be opened; otherwise it
// plays at the music's level and the skip and auto modes end (unless "MsgSkipLowCancel" is on).
bool PlayScenarioMovie(const char* file);
// The player's event callback: the end of the movie closes it and pulses the GDI mode, which puts
// the device and the cursor back. 0 for every code.
LRESULT MovieEnded(LONG code);
// `_waitmovie`: false while "MovieSkip" is on, else whether the movie exists and plays.
bool WaitScenarioMovie();
// `_stopmovie`, and every other stop: the movie is destroyed; when it was playing, the GDI mode is
// pulsed once.
void StopScenarioMovie();

// Puts `PlayScenarioMovie`, `WaitScenarioMovie` and `StopScenarioMovie` into the table.
void InstallMovieServices(scenario_services& services);
