// What the dialog layer tells and what tests may steer: its log line hook, the headless switch, and
// the hooks that press a dialog's button or answer a message box in place of a user.
#pragma once

#include <functional>

#include "platform/win32/types.h"

// Lines (CP932) go to the hook the program installs; by default to the debugger output.
void SetDialogLogHook(std::function<void(const char*)> hook);
void DialogLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// True when dialogs run without a display: no display is set, the toolkit cannot start, or tests
// asked for it.
bool DialogsHeadless();
void ForceHeadlessDialogs(bool headless);

// Called once a dialog is up (shown, or after WM_INITDIALOG without a display) with its template
// id; it may press buttons, which then end the dialog as a user's press would.
void SetDialogShownHook(std::function<void(HWND dialog, int templateId)> hook);
void RunDialogShownHook(HWND dialog, int templateId);
// Presses a button of a dialog as a user would: FALSE when the button is missing or disabled.
BOOL PressDlgButton(HWND dialog, int id);

// Answers a message box before it is shown: return the answer, or 0 to let the box show.
void SetMessageBoxHook(std::function<int(const char* text, const char* caption, UINT type)> hook);
int RunMessageBoxHook(const char* text, const char* caption, UINT type);
