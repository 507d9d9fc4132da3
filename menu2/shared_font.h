// The interface font templates every interface font is made from, and `GetSharedFont`, which hands
// out one glyph font per distinct request and keeps it only while somebody holds it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdiplus/logfont.h"

class D3DFont;

// Faces: 0 "Arial", 1 "ＭＳ ゴシック", 2 "ＭＳ Ｐゴシック", 3 "ＭＳ Ｐ明朝".
inline constexpr int32_t kInterfaceFaceCount = 4;
// Variants: 0 normal, 1 bold (both antialiased), 2 normal, 3 bold (both one-bit).
inline constexpr int32_t kInterfaceVariantCount = 4;
inline constexpr int32_t kInterfaceFaceGothic = 1;

// The template of a face and variant (height 0); both must be in range.
const LOGFONTA& InterfaceFontTemplate(int32_t face, int32_t variant);

// A glyph font whose last handle releases the font record.
using SharedFont = std::shared_ptr<D3DFont>;

// The font of that pixel height and face, normal weight, antialiased or one-bit, made with a glyph
// cell texture of 256; the one already handed out while it lives. Empty when it cannot be made (or
// the face is not one of the table's). Any thread.
SharedFont GetSharedFont(int32_t height, int32_t face, bool antialiased);
