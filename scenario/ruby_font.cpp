#include "scenario/ruby_font.h"

#include "media/device/resource_generation.h"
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
  // Kept for the run, and made again only when the fonts were released with the device.
  static KeptResource<D3DFont> kept;
  if (D3DFont* font = kept.Get()) return font;
  D3DFont* made = nullptr;
  const HRESULT hr = D3D_CreateFont(&made, RubyLogFont(CurrentMessageMetrics().rubySize),
                                    kMessageGlyphTextureSize, 0);
  if (FAILED(hr)) {
    if (made != nullptr) made->Release();
    return nullptr;
  }
  kept.Keep(made);
  return made;
}
