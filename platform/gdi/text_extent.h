// The plain text interface's measuring: a font made from a logical-font record, selected into a
// memory device context, measures a run of CP932 text as one line, advancing the pen as the glyph
// fonts draw it (a double-byte character one cell, a single-byte one half a cell in a Shift-JIS
// font), so that what is measured here and what is drawn agree.
#pragma once

#include "platform/gdiplus/logfont.h"
#include "platform/win32/types.h"

struct HFONT__;
using HFONT = HFONT__*;
using HGDIOBJ = void*;

inline constexpr int MM_TEXT = 1;

// Null when the record names no font that can be opened (a height beyond the glyph library's).
HFONT CreateFontIndirectA(const LOGFONTA* font);
// A memory context with no font selected; `dc` is ignored.
HDC CreateCompatibleDC(HDC dc);
// Selects a font into the context; returns the one selected before (null at first).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Only the text mapping mode exists; returns the previous mode.
int SetMapMode(HDC dc, int mode);
// The width and height of `length` bytes of text in the selected font, as one line: line feeds
// and carriage returns do not advance. The height is the font's cell height (the record's height,
// or the face's line spacing for a negative character height). FALSE without a font.
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int length, SIZE* size);
BOOL DeleteObject(HGDIOBJ object);
BOOL DeleteDC(HDC dc);
