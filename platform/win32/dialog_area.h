// The area of a dialog window where controls sit: each child gets exactly its rectangle, whatever
// the size its widget would ask for, as every Windows control keeps the one its template gives.
#pragma once

#include <gtk/gtk.h>

#include "platform/win32/types.h"

// An area of the given size in pixels.
GtkWidget* NewDialogArea(int width, int height);
// Puts the child at its rectangle (pixels, relative to the area).
void PutInDialogArea(GtkWidget* area, GtkWidget* child, const RECT& rect);
