// The movie queries. No movie back end exists yet, so no movie is ever open.
#include "media/movie.h"

DSMovie9* TheMovie = nullptr;

bool DSMovie9::IsPlaying() { return TheMovie != nullptr && TheMovie->playing; }

void DSMovie9::Destroy() {
  delete TheMovie;
  TheMovie = nullptr;
}
