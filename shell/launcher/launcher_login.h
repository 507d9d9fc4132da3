// The launcher's login test: a worker asks the server's login page, and its result reaches the main
// thread through the message queue; only the main thread changes the login state and the page.
#pragma once

#include <cstdint>

#include "core/login_state.h"
#include "platform/win32/types.h"

// Posted to the window that takes a finished test's result in (the page, else the launcher).
inline constexpr UINT kMsgLoginResult = WM_APP + 0x21;
inline constexpr int kIdLoginTest = 1419;

// True from the start of a test until the main thread has taken its result in (`LoginThread`).
bool LoginTestRunning();
// True when the running test's worker has finished.
bool LoginTestFinished();

// `LoginTestThread`: with a page, its test button is disabled and the result is shown there; without
// one the result goes silently to `owner`.
void StartLoginTest(HWND page, HWND owner);
// Waits up to the time for the running test's worker; true when it has finished or none runs.
bool WaitLoginTest(uint32_t milliseconds);
// Takes a finished test's result in: the login values, `LoginSucceeded`, and with a page its message
// box and test button. Nothing happens while the worker still runs. True when the server replied.
bool TakeLoginResult();
// What a login that could not reach the server says.
const char* LoginUnreachedText();
// A page going away: a running test's result goes to the owner from now on.
void LoginPageClosing(HWND page);
// The launcher going away: a test still running finishes on its own, and its reply still sets the
// login values and `LoginSucceeded` when it comes, through the queue like any other.
void AbandonLoginTest();
