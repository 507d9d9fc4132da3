// The default audio renderer: the movie's sound streamed through a looping one-second buffer of the
// sound device, each sample written to the place the play cursor reaches at that sample's time.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/dshow/dshow.h"
#include "platform/dshow/movie_source.h"

class IDirectSoundBuffer8;

class MovieAudioOut {
 public:
  // Null when no sound device is set or the buffer cannot be made.
  static std::unique_ptr<MovieAudioOut> Create();
  ~MovieAudioOut();
  MovieAudioOut(const MovieAudioOut&) = delete;
  MovieAudioOut& operator=(const MovieAudioOut&) = delete;

  // Plays from the slot of `mediaTime`; `fresh` silences the whole buffer first (a start from the
  // beginning), otherwise what was written before a pause stays.
  void Start(double mediaTime, bool fresh);
  void Stop();
  HRESULT SetVolume(LONG volume);
  // Writes the samples at their time; what is already due (late) or more than the buffer ahead of
  // `now` is dropped.
  void Write(const AudioChunk& chunk, double now);
  // Silences the slots that come round again after `now`, so that a gap in the sound or the end of the
  // movie never replays what the buffer held a second earlier.
  void ClearAhead(double now);

 private:
  MovieAudioOut(IDirectSound8* device, IDirectSoundBuffer8* buffer);
  void Fill(int64_t frame, const int16_t* samples, int64_t count);

  IDirectSound8* device_;
  IDirectSoundBuffer8* buffer_;
  int64_t clearedUntil_ = 0;  // absolute frame up to which the slots hold nothing stale
};
