// What every settings page shares, also the launcher's and the sound pages: placing a page over its
// tab, help balloons on controls, the slider and number-box pair and the page-reset question.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/win32/types.h"

// Moves a page from its tab control into the dialog (the tab control's parent), keeping its place.
void PlacePage(HWND page);

// Gives a control a help balloon with the text (CP932); a control already hooked keeps its first.
void AttachHelpBalloon(HWND control, const char* text);
// The text attached to a control; empty when it has none. For the pages' tests.
std::string HelpBalloonText(HWND control);

// One line of a page's help table: the control and its text (UTF-8 in the source).
struct HelpEntry {
  int control;
  const char* text;
};
// Attaches every line whose control is on the page; the others attach to nothing.
void AttachHelpTable(HWND page, std::span<const HelpEntry> table);

// Clamps the value to 0..maximum, shows it in the slider and the number box and stores it in the
// target; true when the target changed. Nothing happens when the slider does not exist.
bool SyncSliderEdit(int32_t value, int sliderId, HWND page, int boxId, int32_t* target,
                    int32_t maximum);

// What the player types into a slider's number box: a number, clamped to 0..maximum, moves the
// slider and is stored in the target at once, while the box keeps the text being typed (a box
// emptied to type a new number stays empty); true when the target changed. The box shows the value
// again when the edit ends (`ShowValueAfterEdit`).
bool TakeTypedNumber(HWND page, int sliderId, int boxId, int32_t* target, int32_t maximum);
// The end of an edit (the box lost the focus): the box shows the target's value.
void ShowValueAfterEdit(HWND page, int sliderId, int boxId, int32_t* target, int32_t maximum);

// "このページの設定を全て初期設定に戻しますか？": true only for Yes.
bool ConfirmPageReset(HWND page);

// Sets a trackbar's range and position; `ticks` > 0 also sets its tick frequency.
void SetupSlider(HWND page, int sliderId, int minimum, int maximum, int position, int ticks = 0);
int SliderPosition(HWND page, int sliderId);
