// The older windows' frame images: the global set every new window shares and a window's own set,
// each five images loaded from a base file name with the digits 0 to 4 put before its extension.
#pragma once

#include "menu2/ui_window.h"

// Releases the global images and loads the ones whose files exist; always true.
bool LoadUiFrameImages(const char* baseFileName);
// The same for the window's own set (null only releases it), then its layout.
void UiWindow_SetFrameImages(UiWindow* window, const char* baseFileName);

// Copies a set, each present image gaining a reference (the target's old images are released).
void ShareUiFrameImages(const UiFrameImages& from, UiFrameImages* to);
void ReleaseUiFrameImages(UiFrameImages* images);

// The base name with the digit before its extension ("frame.png" and 3 give "frame3.png"); the
// digit is appended to a name without an extension.
std::string UiFrameImageName(const char* baseFileName, int digit);
