// Scenario movie: the state of the media layer's movie player.
#include "scenario/scenario_movie.h"

#include "media/movie/movie.h"

bool IsScenarioMoviePlaying() { return DSMovie9::IsPlaying(); }

void CloseScenarioMovie() { DSMovie9::Destroy(); }
