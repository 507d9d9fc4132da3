// The toolkit behind dialogs: starting it, building a dialog's widgets from its template, and the
// one loop that runs the toolkit and our message queue together while a dialog is up.
#pragma once

#include <functional>
#include <string>

#include "platform/win32/dialog_template.h"

// Starts the toolkit once; false when there is no display or it cannot start.
bool StartGtk();

// A top-level window for a dialog without a parent dialog, else its controls inside the parent
// dialog's area, placed at the parent control's position.
void BuildDialogWidgets(HWND dialog, const DialogTemplate& dialogTemplate, HWND parent);
void DestroyDialogWidgets(HWND dialog);
void ShowDialogWidgets(HWND dialog, bool show);
void EnableDialogWidgets(HWND dialog, bool enable);
void SetDialogWidgetsTitle(HWND dialog, const std::string& titleCp932);
// Focus to the control (a button: it answers the Return key).
void FocusControlWidget(HWND control);

// Runs the toolkit and our queue (posted messages and timers) until done() holds. False when a
// WM_QUIT arrived meanwhile: it is posted again for the outer loop.
bool RunModalLoop(const std::function<bool()>& done);
// Without the toolkit: our queue alone, waiting at most waitMs for something to do.
bool PumpQueueOnce(uint32_t waitMs);
