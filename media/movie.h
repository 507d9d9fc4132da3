// `DSMovie9`: the one movie being played into a window, as far as the frame loop and the window
// ask about it.
#pragma once

class DSMovie9 {
 public:
  // True when a movie exists and plays.
  static bool IsPlaying();
  // Closes and deletes the open movie, if any.
  static void Destroy();

  bool playing = false;
};

// The open movie; null while none is open.
extern DSMovie9* TheMovie;
