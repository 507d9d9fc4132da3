// Measures a text as one line with a plain-text-interface font made from a glyph font's
// description: how the balloons and the window rows size themselves.
#pragma once

#include <string_view>

#include "platform/gdiplus/logfont.h"
#include "platform/win32/types.h"

// False when no font could be made from the description.
bool MeasureTextExtent(const LOGFONTA& font, std::string_view text, SIZE* extent);
