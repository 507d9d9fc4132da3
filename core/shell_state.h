// The shell's running state that the libraries below it read: the main window and its close
// message, the loop's pause and quit flags, the GDI mode, the scenario-ready flag, and the machine
// description. The shell writes them (the scenario the ready flag), on the main thread.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

struct SystemReport;

extern HWND MainWindow;
// Sent or posted to the main window: sets `QuitFlag`, saves "WindowRect" and destroys the window.
inline constexpr UINT kMsgClose = 0x40A;

extern int32_t LoopPaused;     // no frames run; the loop blocks in the message queue
extern int32_t GdiModeActive;  // Win32 dialogs or message boxes are over the device
extern int32_t QuitFlag;       // the program is ending

// Paused, in the GDI mode or disguised: message hooks then pass every message on. A window
// disguise holds the pause for as long as it is up.
inline bool ShellBlocked() { return LoopPaused != 0 || GdiModeActive != 0; }

// Set by every scenario reset at its end; the main window's system-menu command needs it.
extern int32_t ScenarioReady;

// The developer mode: 0 unless set.
extern int32_t DebugMode;
// Set to 1 by every clearing of all effects; what it means belongs to the shell.
extern uint8_t EffectsClearedSwitch;

// The machine description built at start-up (the record type is `SystemReport`).
extern const SystemReport* TheSystemReport;
