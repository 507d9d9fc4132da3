// The message-window colour in its two stored forms: an HSV record (hue 0..359, saturation, value
// and alpha 0..255) and a 32-bit ARGB word, with the integer conversions between them.
#pragma once

#include <cstdint>

// Four signed 32-bit integers in this order, as stored in "WndColorHSV" (16 bytes).
struct HsvColor {
  int32_t hue = 0;
  int32_t saturation = 0;
  int32_t value = 0;
  int32_t alpha = 0;
  bool operator==(const HsvColor&) const = default;
};
static_assert(sizeof(HsvColor) == 16);

uint32_t HsvToArgb(const HsvColor& hsv);
HsvColor ArgbToHsv(uint32_t argb);

// Brings a record read from outside into range: hue 0..359, the others 0..255.
HsvColor ClampHsv(const HsvColor& hsv);
