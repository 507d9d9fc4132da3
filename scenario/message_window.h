// The message window: the window sprite and its button bar, the skip and auto modes, the click-wait
// cursor and the mode indicator, as the scenario process reaches them.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

class D3DPlane;
struct scenario_services;

// Builds the window when missing: the default layout, the window sprite with its eight buttons and
// the anchor points of its "FRAME"; false when there is no window.
bool LayoutMessageWindow();
// Deletes the window sprite, the buttons and the background plane; the layout stays.
void ReleaseMessageWindow();

// Recomputes every button's enabled flag.
void RefreshButtons();
// The button under the point (0..7, else 8), refreshing the hover states.
int32_t HitTestButtons(POINT pointer, bool forceHover, bool ignoreAvailability);
// Keyboard, pad and mouse input of the bar; may set `consumed`, and clears `inClient` when the
// press belongs to a button.
void UpdateButtonInput(POINT pointer, double step, bool& consumed, bool& inClient);
// The `MsgBtnAutoHide` slide.
void UpdateWindowAutoHide(POINT pointer, double step);
// Moves the pointer off the bar when the page is advanced while it rests there.
bool MovePointerOffButtons(POINT pointer, bool& inClient);
// The action of a button; `open` selects opening (else closing) the backlog. A failure plays the
// refusal sound and answers false.
bool DoButtonAction(int32_t index, bool open);

// The main window menu's items: whether auto, skip and the backlog may be used now, and the
// backlog command, which opens a closed backlog and closes an open one.
bool CanAutoCommand();
bool CanSkipCommand();
bool CanBacklogCommand();
void OpenBacklogCommand();

// The mode switches.
void ToggleSkipMode();
void ToggleAutoMode();
// Skipping this frame: the latch, Ctrl or the skip bindings, unless input is locked or skip is
// forbidden or the main window is inactive.
bool IsSkipHeld();

// The click-wait cursor.
void CreateClickWaitCursor();
void DestroyClickWaitCursor();
void ShowClickWaitCursor(bool shown);
void UpdateClickWaitCursor();
// The auto and skip indicator on the click-wait cursor.
void BeginModeIndicator();
void EndModeIndicator();

// The button alpha for the window factor v (0..1): 0..255.
int32_t ButtonAlpha(double v);
// The window background plane: made when missing, placed and coloured; null while there is none.
void EnsureWindowBackgroundPlane();
D3DPlane* WindowBackgroundPlane();
// Draws the window sprite, then the eight buttons last first, with the window's alphas.
void DrawWindowSprites();
// The face picture's plane callback: it slides in from the left as the window comes into view.
bool UpdateFacePlane(D3DPlane* plane, double step, uintptr_t userValue);

// The menu commands of the scenario's service table.
void InstallMessageWindowServices(scenario_services& services);

// Where the window reaches the system: its sounds and placing the pointer at a client point.
// Tests put their own here.
struct MessageWindowOutputs {
  void (*playSound)(const char* name);
  void (*placePointer)(POINT clientPoint);
};
extern MessageWindowOutputs MessageWindowOutput;
