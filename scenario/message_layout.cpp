// Message text layout. Interim: no render target is made yet, so nothing is laid out.
#include "scenario/message_layout.h"

bool EnsureMessageTarget() { return false; }

D3DTexture* MessageRenderTarget() { return nullptr; }

std::array<D3DPlane*, 3> MessageTextPlanes() { return {}; }

void ReleaseMessageTarget() {}

void ClearMessageTarget() {}

bool LayoutPageLine(bool&, std::string_view, std::string_view text, size_t& consumed, bool,
                    D3DFont*, bool) {
  consumed = text.size() + 1;
  return true;
}

bool LayoutMessageLine(int32_t, int32_t, std::string_view text, size_t& consumed, std::string&,
                       uint32_t, bool, GlyphDrawRoutine, D3DFont*, bool) {
  consumed += text.size() + 1;
  return true;
}

void DrawMessageGlyphs(int32_t, int32_t, D3DFont*, uint32_t, const char*) {}

void SetTextCursor(const D3DFont*, int32_t, int32_t, std::string_view) {}

std::array<int32_t, 2> GetTextCursorScreen() { return TheMessageState.textCursor; }
