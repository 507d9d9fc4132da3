// The font list as start-up and shutdown see it, and the glyph library's start-up token.
#pragma once

#include <cstddef>
#include <cstdint>

#include "media/fonts/d3d_font.h"
#include "platform/win32/sync.h"

// Releases every font and the markup icon texture.
void D3D_ReleaseAllFonts();
// Fonts in the list.
size_t D3D_FontCount();

// Guards the glyph library's start-up and shutdown and its token (0 while not started).
CriticalSection& GdiplusLock();
extern uintptr_t GdiplusToken;
