// The picture of an icon as the toolkit shows it: the icon's picture file (IconPictureFile) loaded
// and scaled to fit a box, keeping its proportions.
#pragma once

#include <gtk/gtk.h>

#include "platform/win32/types.h"

// A new reference the caller releases; null for a null icon or a missing or unreadable file.
GdkPixbuf* IconPixbuf(HICON icon, int width, int height);
