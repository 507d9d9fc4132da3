// Message window (Part 5.122): the window sprite and its button bar, the skip and auto modes, the
// click-wait cursor and the mode indicator, as the scenario process reaches them.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

class D3DPlane;

// Builds the window when missing; false when there is no window.
bool LayoutMessageWindow();
// Recomputes every button's enabled flag.
void RefreshButtons();
// Keyboard, pad and mouse input of the bar; may set `consumed`.
void UpdateButtonInput(POINT pointer, double step, bool& consumed, bool inClient);
// The `MsgBtnAutoHide` slide.
void UpdateWindowAutoHide(POINT pointer, double step);
// Moves the pointer off the bar when the page is advanced while it rests there.
bool MovePointerOffButtons(POINT pointer, bool inClient);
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
// The window background plane: made when missing; null while there is none.
void EnsureWindowBackgroundPlane();
D3DPlane* WindowBackgroundPlane();
// Draws the window sprite, then the eight buttons last first, with the alphas of the Part.
void DrawWindowSprites();
