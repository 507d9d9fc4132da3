// Start and end of the sound manager and of the music player's window.
#pragma once

#include "platform/win32/error_text.h"
#include "platform/win32/types.h"

class DirectSound {
 public:
  // Starts the sound manager for the window.
  static HRESULT Create(HWND window);
  // Destroys every sound, then the manager.
  static void Destroy();
  static bool IsCreated();
};

// The hidden music window; false when none was made.
bool CreateMusicWindow();
// Stops the music, destroys the window and ends its worker.
void DestroyMusicWindow();
// Tells the player whether the game is paused.
void PauseMusic(bool pause);
