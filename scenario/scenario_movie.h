// Scenario movie, as the scenario process and the scenario reset reach it: the media
// layer's one movie player (`TheMovie`).
#pragma once

// A movie exists and plays.
bool IsScenarioMoviePlaying();
// Stops, closes and deletes the movie when one exists.
void CloseScenarioMovie();
