// HSV and ARGB conversions of the message-window colour, in integer arithmetic with truncation:
// stored colours were made this way and must convert to the same words.
#include "core/color_hsv.h"

#include <algorithm>

uint32_t HsvToArgb(const HsvColor& color) {
  // Out-of-range components (a record from outside) would give a negative sector or overflowing
  // products; the sliders' ranges are the only meaningful ones.
  const HsvColor hsv = ClampHsv(color);
  const uint32_t alpha = static_cast<uint32_t>(hsv.alpha) << 24;
  if (hsv.saturation == 0) {
    const uint32_t v = static_cast<uint32_t>(hsv.value) & 0xFF;
    return alpha | v << 16 | v << 8 | v;
  }
  const int32_t h = hsv.hue, s = hsv.saturation, v = hsv.value;
  const int32_t p = (255 - s) * v / 255;
  const int32_t q = (15300 - s * (h % 60)) * v / 15300;
  const int32_t t = (15300 - (60 - h % 60) * s) * v / 15300;
  int32_t r = 0, g = 0, b = 0;
  switch (h / 60 % 6) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
  }
  const auto byte = [](int32_t c) { return static_cast<uint32_t>(c) & 0xFF; };
  return alpha | byte(r) << 16 | byte(g) << 8 | byte(b);
}

HsvColor ArgbToHsv(uint32_t argb) {
  const int32_t red = argb >> 16 & 0xFF, green = argb >> 8 & 0xFF, blue = argb & 0xFF;
  const int32_t max = std::max({red, green, blue});
  const int32_t min = std::min({red, green, blue});
  HsvColor hsv;
  hsv.value = max;
  hsv.alpha = static_cast<int32_t>(argb >> 24);
  if (max == min) return hsv;
  const int32_t d = max - min;
  if (red == max)
    hsv.hue = (green - blue) * 60 / d;
  else if (green == max)
    hsv.hue = (blue - red) * 60 / d + 120;
  else
    hsv.hue = (red - green) * 60 / d + 240;
  if (hsv.hue < 0) hsv.hue += 360;
  hsv.saturation = d * 255 / max;
  return hsv;
}

HsvColor ClampHsv(const HsvColor& hsv) {
  return {std::clamp(hsv.hue, 0, 359), std::clamp(hsv.saturation, 0, 255),
          std::clamp(hsv.value, 0, 255), std::clamp(hsv.alpha, 0, 255)};
}
