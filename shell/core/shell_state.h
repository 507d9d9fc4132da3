// The shell's running state that the libraries below it read: the main window, the loop's pause
// and quit flags, and the machine description. The shell writes them, on the main thread.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

struct SystemReport;

extern HWND MainWindow;
extern int32_t LoopPaused;  // no frames run; the loop blocks in the message queue
extern int32_t QuitFlag;    // the program is ending
// The machine description built at start-up (the record type is `SystemReport`).
extern const SystemReport* TheSystemReport;
