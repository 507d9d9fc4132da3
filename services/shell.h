// What the libraries below the shell call of it: the stored account that requests to the
// information server carry, the purge of every resource cache, the GDI mode, the cursor, the typed
// word, the screen mode, the settings dialog, the main menu and the screenshot. The values the shell keeps for them
// are plain values in shell_core. Main thread only, but for the two marked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32/types.h"

struct shell_services {
  // A copy of the stored account (a "ZF" block of the user name and password); empty when none is
  // stored. Any thread.
  std::vector<uint8_t> (*CurrentAccount)();
  // Drops every cached resource nobody holds (the cache registry's `PurgeAllCaches`). Any thread.
  void (*PurgeAllCaches)();

  // Enter (non-zero) or leave (0) the GDI mode, which nests; the pulse enters and leaves at once.
  void (*SetGdiMode)(int32_t enter);
  void (*GdiModePulse)();
  // The shape the frame loop draws: 0 while a command key acts, 1 normal, 2 over something that
  // can be clicked; 6 asks for a redraw at once and is not stored.
  void (*SetCursorShape)(int32_t shape);
  // The shape asked for last.
  int32_t (*CursorShape)();
  // Brings the pointer up to date now, advancing its animation by the step in seconds.
  bool (*UpdateCursor)(double step);
  // Whether the last typed characters end with the word, ignoring case; a match empties them.
  bool (*MatchTypedWord)(const char* word);
  // Between full screen and a window, from the mode in the settings.
  void (*ToggleScreenMode)();
  // The modal settings dialog at the page of a menu command (40077 sound, ...).
  void (*OpenSettingsDialog)(int32_t startCommand);
  // The main window's menu, whether or not the window shows it now; null before it is loaded.
  HMENU (*MainMenu)();
  // Saves the letterboxed screen as an image file of the format (0 bitmap, 1 JPEG, 2 TGA, 3 PNG)
  // under an automatic name in the screenshot folder, or as `path` when it names one; the path
  // saved to comes back in `path`. Whether it was saved.
  bool (*SaveScreenshot)(int32_t format, char* path, size_t pathSize);
};

// The one table; interim bodies until the shell installs its own.
shell_services& ShellServices();
