// Window icons as resource numbers: loading an icon by its resource id, and the icon a window's
// class shows, kept in the window system's shadow and answered from there.
#pragma once

#include <string>

#include "platform/win32/types.h"

inline constexpr int GCLP_HICON = -14;

// The icon of a numbered resource (MAKEINTRESOURCEA); null for a named one. The handle is the
// resource number, which is what windows keep and restore; a static control given one shows the
// picture file named after it (IconPictureFile).
HICON LoadIconA(HINSTANCE instance, const char* name);
// The resource number behind an icon handle (0 for null).
int IconResourceId(HICON icon);
// The disk path of the picture a static control shows for an icon: icons/<number>.png in the
// program's folder; empty for null. The file may be missing, and then nothing is shown.
std::string IconPictureFile(HICON icon);

// GCLP_HICON only: the icon of the window's class. Each of our classes has one window at a time,
// so the icon is kept per window; a window that never had one set answers 0. Set returns the
// previous value; other indexes answer 0 and change nothing.
LONG_PTR GetClassLongPtrA(HWND hwnd, int index);
LONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value);
