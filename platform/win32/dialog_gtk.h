// The toolkit behind dialogs: starting it, building a dialog's widgets from its template, and the
// one loop that runs the toolkit and our message queue together while a dialog is up.
#pragma once

#include <bitset>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/dialog_template.h"

typedef struct _GtkWidget GtkWidget;

// Starts the toolkit once; false when there is no display or it cannot start.
bool StartGtk();

// A top-level window for a dialog without a parent dialog, else its controls inside the parent
// dialog's area, placed at the parent control's position. Every control keeps the rectangle its
// template gives it, mapped through the dialog font. A window with WS_THICKFRAME can be made
// larger by the user; its dialog hears WM_SIZE with each new client size.
void BuildDialogWidgets(HWND dialog, const DialogTemplate& dialogTemplate, HWND parent,
                        const std::vector<HWND>& controls);
void DestroyDialogWidgets(HWND dialog);
// Shown with `activate`, the window takes the focus; without, the focus stays where it is.
void ShowDialogWidgets(HWND dialog, bool show, bool activate);
// A dialog's window to its outer top-left corner on the screen, its area the client size; a
// control's widget to its rectangle in pixels of its dialog's area.
void MoveDialogWidgets(HWND dialog, POINT topLeft, const RECT& client);
void MoveControlWidget(HWND control, const RECT& pixels);
void EnableDialogWidgets(HWND dialog, bool enable);
void SetDialogWidgetsTitle(HWND dialog, const std::string& titleCp932);
// The widgets behind a dialog and its controls, for reading back what the toolkit shows: a
// control's outer widget (what sits at its rectangle) and inner one (what holds its text or value),
// and the top-level window a dialog or page is drawn in; null without them.
GtkWidget* ControlOuterWidget(HWND control);
GtkWidget* ControlInnerWidget(HWND control);
GtkWidget* DialogWindowWidget(HWND dialog);
// Where a dialog's own area begins inside its window's area, in dialog units (0, 0 for a dialog of
// its own); false for a dialog without widgets.
bool DialogAreaOrigin(HWND dialog, POINT* origin);

// Waits until the display has carried out every request made so far: a window hidden or
// destroyed is off the screen when this returns, even when the toolkit's loop does not run again.
void SyncDisplay();
// The keys the keyboard holds now, by the display's key code; none off X11.
std::bitset<256> KeyboardKeysDown();
// The names of the keys the keyboard holds now, as the game's input knows them; false where the
// keyboard cannot be read (no X11 display).
bool KeyNamesHeldNow(std::vector<std::string>* names);
// Raises the window and gives it the keyboard now, with or without a window manager.
void TakeToolkitFocus(GtkWidget* window);
// Focus to the control (a button: it answers the Return key).
void FocusControlWidget(HWND control);

// Runs the toolkit and our queue (posted messages and timers) until done() holds. False when a
// WM_QUIT arrived meanwhile: it is posted again for the outer loop. With a modal window (a dialog
// or a message box), the windows behind it take no input meanwhile, as a disabled owner takes
// none: see ModalWindowShown. A key already held when the modal window takes the keyboard (the
// Return that chose what opened it) presses nothing in it until let go: the presses that come
// meanwhile are the key's repeats. Keys still held when the loop ends are not the game's presses
// either (see HoldKeysPressedElsewhere).
bool RunModalLoop(const std::function<bool()>& done, GtkWidget* modalWindow = nullptr);
// True while a modal window runs its loop. Input to our other windows (the game's) is dropped
// meanwhile, and a press on one of them brings the innermost modal window forward with the
// keyboard, as a click on a disabled owner does.
bool ModalWindowShown();
void BringModalWindowForward();
// A top-level toolkit window stands for its owner (a window with an SDL window on X): a window
// manager keeps it above the owner. Nothing for another owner.
void StandForOwner(GtkWidget* window, HWND owner);
// Without the toolkit: our queue alone, waiting at most waitMs for something to do.
bool PumpQueueOnce(uint32_t waitMs);
