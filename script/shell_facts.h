// What the script functions read of the program's top: the screen and canvas sizes, the online
// switch with the login state, and the values of the last login reply. The shell installs the real
// answers at start-up; until then the table answers the defaults of a 1024 x 576 screen, offline.
#pragma once

#include <cstdint>

struct script_shell_facts {
  int32_t (*ScreenWidth)();   // the "ScreenWidth" setting
  int32_t (*ScreenHeight)();  // the "ScreenHeight" setting
  // `LetterboxRect`: where the 1024 x 576 canvas lands on the screen.
  void (*LetterboxRect)(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);
  bool (*IsOnline)();  // "ConnectNetwork" is on and the login succeeded
  // A value of the last login reply by key, ignoring case; null when absent.
  const char* (*GetServerValue)(const char* key);
};

script_shell_facts& ScriptShellFacts();
