// Window timers: SetTimer/KillTimer, delivered as WM_TIMER through the main thread's queue when due
// (at most one pending per timer), or to a timer procedure when one is given.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

inline constexpr UINT USER_TIMER_MINIMUM = 10;  // shorter periods are raised to this

// With a window: (re)starts the timer id of that window and returns id, or 0 when the window does
// not exist. Without a window: restarts the window-less timer id when it exists, else makes a new
// one; returns its id.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// For the message core and the window table.
// The earliest due timer of the window (null: any; (HWND)-1: window-less ones), as its WM_TIMER;
// taking it restarts its period.
bool TakeDueTimer(HWND filter, bool remove, MSG* msg);
bool AnyTimerDue();
// Milliseconds until the next timer is due (0 when one is due, 0xFFFFFFFF when none runs).
uint32_t MillisecondsToNextTimer();
// True when the window's timer id runs with this procedure: only then may a WM_TIMER call it.
bool IsTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc);
void KillWindowTimers(HWND hwnd);
