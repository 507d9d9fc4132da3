// The toolkit pump: a 10 ms window-less timer whose procedure drains the toolkit's pending events.
#include "platform/win32/toolkit_pump.h"

#include <gtk/gtk.h>

#include "platform/win32/dialog_gtk.h"
#include "platform/win32/timers.h"

namespace {

int holds = 0;
UINT_PTR timer = 0;

void OnPumpTimer(HWND, UINT, UINT_PTR, DWORD) { PumpToolkitEvents(); }

}  // namespace

void PumpToolkitEvents() {
  if (!StartGtk() || g_main_depth() > 0) return;
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

void HoldToolkitPump() {
  if (!StartGtk()) return;
  if (holds++ == 0) timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, OnPumpTimer);
}

void ReleaseToolkitPump() {
  if (holds == 0) return;
  if (--holds == 0 && timer != 0) {
    KillTimer(nullptr, timer);
    timer = 0;
  }
}
