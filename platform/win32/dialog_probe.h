// What the toolkit shows of dialogs, message boxes and menus, read back from the toolkit itself
// rather than from the controls' records: for the display tests and their screenshots. Rectangles
// are in pixels of the top-level window; texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/types.h"

// The rectangle a control's widget was given; false without a widget or when it is not drawn.
bool ShownControlRect(HWND control, RECT* rect);
// Where a dialog's template area lies in its window: the whole area of a dialog of its own, the
// template's size at its place for a page.
bool ShownDialogRect(HWND dialog, RECT* rect);
// The window holding a dialog, in pixels of the screen; false while it is not on screen.
bool ShownWindowRect(HWND dialog, RECT* rect);
// The area a tab control gives its pages (below its strip).
bool ShownTabPageRect(HWND tab, RECT* rect);

// A caption as the toolkit holds it: its text with the toolkit's marks, and whether "_" marks an
// access key.
struct ShownCaption {
  std::string text;
  bool mnemonic = false;
  bool picture = false;  // a menu item's: a picture is shown before the text
};
ShownCaption ShownControlCaption(HWND control);
// True when the caption's text is drawn whole inside the control's rectangle: one line across for
// buttons and check boxes, its wrapped lines down for statics.
bool ShownCaptionFits(HWND control);
std::string ShownControlTooltip(HWND control);
// Combo box lines or tab labels, and the selected one (-1: none).
std::vector<std::string> ShownControlItems(HWND control);
int ShownControlSelection(HWND control);
// A list view's columns (hidden ones too) and its rows' cells, as the toolkit's model holds them.
struct ShownColumn {
  std::string title;
  int width = 0;
  bool visible = false;
};
std::vector<ShownColumn> ShownListColumns(HWND control);
std::vector<std::vector<std::string>> ShownListRows(HWND control);
struct ShownRange {
  double minimum = 0, maximum = 0, value = 0;
};
ShownRange ShownSliderRange(HWND control);
// True while a tip window is on screen.
bool TooltipWindowShown();
// The pointer to the middle of the control, through the display (as a user's move).
bool MovePointerOver(HWND control);

// A window's pixels as drawn on the display, red-green-blue in the low three bytes.
struct ShownImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};
// Moves the pointer off the dialogs (a tip would cover them), lets the toolkit draw everything
// pending, takes the window holding the dialog and writes it as a PNG file; an empty image when
// the window is not on screen or the file cannot be written.
ShownImage CaptureDialog(HWND dialog, const std::string& pngPath);

// The message box on screen: its buttons' captions, its place, its picture, and an answer as a
// click gives.
std::vector<ShownCaption> ShownMessageBoxButtons();
bool ShownMessageBoxRect(RECT* rect);
ShownImage CaptureMessageBox(const std::string& pngPath);
bool AnswerShownMessageBox(int answer);

// The popup menu on screen: its items' captions, its picture, and closing it without a choice.
std::vector<ShownCaption> ShownMenuItems();
ShownImage CaptureShownMenu(const std::string& pngPath);
// The middle of the item (counted as ShownMenuItems counts it) on the screen; false without it.
bool ShownMenuItemPoint(size_t index, POINT* screen);
bool DismissShownMenu();
