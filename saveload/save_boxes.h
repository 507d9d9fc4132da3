// The message boxes of saving and loading: owned by the main window, shown inside the nesting GDI
// mode so that the frame loop stays paused.
#pragma once

#include "platform/win32/types.h"

// The box's answer (IDOK, IDCANCEL, ...).
int ShowSaveBox(const char* text, const char* caption, UINT type);
