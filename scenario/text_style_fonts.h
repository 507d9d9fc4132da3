// The fonts of text styles other than the default message font, and the cache of them that the
// backlog fills.
#pragma once

#include "platform/gdiplus/logfont.h"

class D3DFont;

// Whether the style names the font of that key: height (0 is the default message font's), weight,
// italic, underline, strike-out and face are equal; width and the rest do not count.
bool SameTextStyle(const LOGFONTA& style, const LOGFONTA& fontKey);

// A counted font for the style, shared with any font of the same key; null while there is no
// default message font, for the default font's own style, and when the font cannot be made.
D3DFont* GetStyleFont(const LOGFONTA& style);

// The first cached font of the style, else the default message font when it is of the style; null
// when neither is. The font is not counted for the caller.
D3DFont* FindCachedFont(const LOGFONTA& style);
// Adds a font to the cache, which takes over the caller's count.
void CacheStyleFont(D3DFont* font);
// Drops every cached font's count and empties the cache.
void ReleaseCachedFonts();
