// Scenario movie: opening a movie of the movie folder for a script, its end, its stop, and the
// questions the scenario process asks of the player.
#include "scenario/scenario_movie.h"

#include "core/path_table.h"
#include "core/settings.h"
#include "core/volume.h"
#include "media/movie/movie.h"
#include "platform/dshow/dshow.h"
#include "scenario/engine_switches.h"
#include "scenario/face_picture.h"
#include "scenario/message_window_state.h"
#include "scenario/picture_paths.h"
#include "scenario/pictures.h"
#include "scenario/replay.h"
#include "scenario/switches.h"
#include "services/scenario.h"
#include "services/shell.h"

namespace {

void DestroyAndPulse() {
  DSMovie9::Destroy();
  ShellServices().GdiModePulse();
}

// A record whose file did not open is dropped rather than left published without a graph.
bool OpenMovie(const char* file) {
  if (!IsSafePictureName("movie", file)) return false;
  const char* path = BuildPath(PathKey::kMovie, file);
  if (path != nullptr && SUCCEEDED(DSMovie9::Create(path))) return true;
  DSMovie9::Destroy();
  return false;
}

void EndSkipAndAuto() {
  if (Settings.MsgSkipLowCancel != 0) return;
  MessageWindowState& w = TheMessageWindow;
  w.skipLatched = false;
  w.skipActive = false;
  w.autoMode = false;
}

}  // namespace

bool IsScenarioMoviePlaying() { return DSMovie9::IsPlaying(); }

void CloseScenarioMovie() { DSMovie9::Destroy(); }

bool PlayScenarioMovie(const char* file) {
  ReleaseFacePicture();
  RemovePictures(nullptr);
  if (IsReplaying() || GetSystemFlag(kMovieSkipSwitch)) return false;
  if (!OpenMovie(file)) return false;
  TheMovie->eventCallback = MovieEnded;
  TheMovie->Play();
  DSMovie9::SetVolume(MusicAttenuation());
  EndSkipAndAuto();
  ShellServices().SetCursorShape(0);
  return true;
}

LRESULT MovieEnded(LONG code) {
  if (code == EC_COMPLETE) DestroyAndPulse();
  return 0;
}

bool WaitScenarioMovie() { return !GetSystemFlag(kMovieSkipSwitch) && DSMovie9::IsPlaying(); }

void StopScenarioMovie() {
  if (DSMovie9::IsPlaying()) {
    DestroyAndPulse();
    return;
  }
  DSMovie9::Destroy();
}

void InstallMovieServices(scenario_services& services) {
  services.PlayScenarioMovie = PlayScenarioMovie;
  services.WaitScenarioMovie = WaitScenarioMovie;
  services.StopScenarioMovie = StopScenarioMovie;
}
