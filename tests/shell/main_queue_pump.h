// The main loop's dispatch for tests that drive the main window through its queue.
#pragma once

#include "platform/win32/accelerator_table.h"
#include "platform/win32/messages.h"

// Dispatches everything queued, offering each message to the accelerator table first, as the main
// loop does. True when WM_QUIT came.
inline bool PumpMainQueue(HACCEL accelerators) {
  bool sawQuit = false;
  MSG msg{};
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      sawQuit = true;
      continue;
    }
    if (msg.hwnd != nullptr && TranslateAcceleratorA(msg.hwnd, accelerators, &msg) != 0) continue;
    DispatchMessageA(&msg);
  }
  return sawQuit;
}
