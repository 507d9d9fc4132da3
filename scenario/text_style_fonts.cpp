// Text style fonts: made by the font list at a cell size of 256, matched by the style rule.
#include "scenario/text_style_fonts.h"

#include <cstring>
#include <vector>

#include "media/fonts/d3d_font.h"
#include "scenario/message_state.h"

namespace {

std::vector<D3DFont*> cachedFonts;

int32_t EffectiveHeight(int32_t height) {
  const D3DFont* defaultFont = TheMessageState.defaultFont;
  return height == 0 && defaultFont != nullptr ? defaultFont->key.lfHeight : height;
}

}  // namespace

bool SameTextStyle(const LOGFONTA& style, const LOGFONTA& fontKey) {
  return EffectiveHeight(style.lfHeight) == EffectiveHeight(fontKey.lfHeight) &&
         style.lfWeight == fontKey.lfWeight && style.lfItalic == fontKey.lfItalic &&
         style.lfUnderline == fontKey.lfUnderline && style.lfStrikeOut == fontKey.lfStrikeOut &&
         std::strncmp(style.lfFaceName, fontKey.lfFaceName, LF_FACESIZE) == 0;
}

D3DFont* GetStyleFont(const LOGFONTA& style) {
  const D3DFont* defaultFont = TheMessageState.defaultFont;
  if (defaultFont == nullptr || SameTextStyle(style, defaultFont->key)) return nullptr;
  LOGFONTA key = style;
  key.lfWidth = 0;
  // A height of 0 is the default font's, as the style rule reads it; a font 0 pixels high would
  // draw nothing.
  key.lfHeight = EffectiveHeight(style.lfHeight);
  D3DFont* font = nullptr;
  if (FAILED(D3D_CreateFont(&font, key, kMessageGlyphTextureSize, 0))) {
    if (font != nullptr) font->Release();
    return nullptr;
  }
  return font;
}

D3DFont* FindCachedFont(const LOGFONTA& style) {
  for (D3DFont* font : cachedFonts) {
    if (SameTextStyle(style, font->key)) return font;
  }
  D3DFont* defaultFont = TheMessageState.defaultFont;
  if (defaultFont != nullptr && SameTextStyle(style, defaultFont->key)) return defaultFont;
  return nullptr;
}

void CacheStyleFont(D3DFont* font) { cachedFonts.push_back(font); }

void ReleaseCachedFonts() {
  for (D3DFont* font : cachedFonts) font->Release();
  cachedFonts.clear();
}
