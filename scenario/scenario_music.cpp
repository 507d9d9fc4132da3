// Scenario music: "MusicNo", the restart after a load, and the music a replay remembers.
#include "scenario/scenario_music.h"

#include <algorithm>

#include "core/path_table.h"
#include "core/settings.h"
#include "media/sound/music.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "scenario/message_window_state.h"
#include "scenario/replay.h"
#include "scenario/variable_viewer.h"
#include "script/script_vars.h"

namespace {

// Starts, stops and fades the music and keeps the script variable in step with the track last
// started. During a replay, play and stop only write to TheReplayState, while a fade still acts at
// once. FinishReplayedMusic sends the remembered request back through the same two functions, so
// it must run once IsReplaying is false, or the request is merely stored again.
constexpr const char* kMusicNumber = "MusicNo";
constexpr int64_t kFullMusicVolume = 10000;

bool restartRequested = false;

// `percent` of the music volume on the player's linear scale.
int32_t MusicVolumeOf(int32_t percent) {
  // Widened before multiplying so a large percent cannot overflow. With MusicLevel 8000, 50
  // percent gives 4000, and 200 percent gives 16000, clamped to 10000.
  const int64_t volume = static_cast<int64_t>(percent) * MusicLevel / 100;
  return static_cast<int32_t>(std::clamp<int64_t>(volume, 0, kFullMusicVolume));
}

uint32_t MillisecondsOf(double seconds) {
  // The cap is the largest uint32_t, as converting a larger double is undefined; 1.5 seconds gives
  // 1500.
  return seconds > 0.0 ? static_cast<uint32_t>(std::min(seconds * 1000.0, 4294967295.0)) : 0u;
}

void RefreshViewer() {
  if (IsVariableViewerOpen()) RefreshVariableViewer();
}

void StartTrack(int32_t track, int32_t mode, int32_t volume) {
  SetScriptVar(kMusicNumber, track);
  StopMusic();
  char path[kPathBufferSize];
  // The track before this one, held at the bottom of the range: a script may pass any number.
  const auto previous = static_cast<int32_t>(std::max<int64_t>(int64_t{track} - 1, INT32_MIN));
  if (BuildPathTo(PathKey::kMusic, path, track) != nullptr) PlayMusic(path, mode, previous);
  if (MusicWindow != nullptr) {
    SendMessageA(MusicWindow, WM_MUSIC_VOLUME, static_cast<WPARAM>(MusicVolumeOf(volume)), 0);
    SendMessageA(MusicWindow, WM_MUSIC_PAUSE, 0, 0);
  }
  RefreshViewer();
}

void StopTrack() {
  StopMusic();
  SetScriptVar(kMusicNumber, 0);
  RefreshViewer();
}

}  // namespace

void PlayScenarioMusic(int32_t track, int32_t mode, int32_t volume) {
  const bool restart = restartRequested;
  // A replay leaves the flag set, so the request carried out afterwards still gets past the
  // same-track test below.
  if (!IsReplaying()) restartRequested = false;
  if (track != 0 && track == GetScriptVar(kMusicNumber) && !restart) return;
  if (IsReplaying()) {
    ReplayState& r = TheReplayState;
    r.musicNumber = track;
    r.musicMode = mode;
    r.musicVolume = volume;
    return;
  }
  if (track == 0)
    StopTrack();
  else
    StartTrack(track, mode, volume);
}

void StopScenarioMusic() {
  if (IsReplaying()) {
    // Zero alone is enough to mean stop, so the remembered mode and volume may stay.
    TheReplayState.musicNumber = 0;
    return;
  }
  StopTrack();
}

void FadeScenarioMusic(int32_t volume, double seconds) {
  FadeMusic(MusicVolumeOf(volume), TheMessageWindow.skipActive ? 0u : MillisecondsOf(seconds));
}

void RequestMusicRestart() { restartRequested = true; }

void FinishReplayedMusic() {
  const ReplayState& r = TheReplayState;
  if (r.musicNumber != 0)
    PlayScenarioMusic(r.musicNumber, r.musicMode, r.musicVolume);
  else
    StopScenarioMusic();
}
