#include "scenario/ruby_font.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "media/fonts/d3d_font.h"
#include "scenario/message_metrics.h"
#include "scenario/message_state.h"

namespace {

constexpr int32_t kSmallestSmoothedRuby = 14;

}  // namespace

LOGFONTA RubyLogFont(int32_t height) {
  LOGFONTA font = MessageFontTemplate(height);
  font.lfQuality = height < kSmallestSmoothedRuby ? NONANTIALIASED_QUALITY : ANTIALIASED_QUALITY;
  return font;
}

D3DFont* RubyFont() {
  // Kept for the run, and made again only when the font list was emptied with the device; a font
  // made with width 0 is never found again by its description, so it is looked up by address.
  static D3DFont* kept = nullptr;
  {
    std::lock_guard<CriticalSection> hold(FontLock());
    const std::vector<D3DFont*>& fonts = FontList();
    if (kept != nullptr && std::find(fonts.begin(), fonts.end(), kept) != fonts.end()) return kept;
  }
  kept = nullptr;
  D3DFont* made = nullptr;
  const HRESULT hr = D3D_CreateFont(&made, RubyLogFont(CurrentMessageMetrics().rubySize),
                                    kMessageGlyphTextureSize, 0);
  if (FAILED(hr)) {
    if (made != nullptr) made->Release();
    return nullptr;
  }
  kept = made;
  return kept;
}
