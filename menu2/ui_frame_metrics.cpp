// The reader of "mainFrame.dat".
#include "menu2/ui_frame_metrics.h"

namespace {

// Each byte is widened to unsigned before its shift, so the result depends on neither the host's
// byte order nor alignment: 2C 01 00 00 gives 300, and four FF bytes give -1.
int32_t ReadInt32(const uint8_t* bytes) {
  const uint32_t value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                         uint32_t{bytes[3]} << 24;
  return static_cast<int32_t>(value);
}

}  // namespace

std::optional<UiFrameMetrics> ParseUiFrameMetrics(const uint8_t* data, size_t size) {
  // The exact size check is what keeps the reads below in bounds; the last value takes bytes 44 to
  // 47.
  if (data == nullptr || size != kUiFrameMetricsSize) return std::nullopt;
  int32_t values[kUiFrameMetricsSize / 4];
  for (size_t i = 0; i < kUiFrameMetricsSize / 4; ++i) values[i] = ReadInt32(data + 4 * i);
  UiFrameMetrics metrics;
  metrics.horizontalMargin = values[0];
  metrics.verticalMargin = values[1];
  metrics.insetLeft = values[2];
  metrics.insetTop = values[3];
  metrics.insetRight = values[4];
  metrics.insetBottom = values[5];
  metrics.thumbX = values[6];
  metrics.thumbY = values[7];
  metrics.upArrowX = values[8];
  metrics.upArrowY = values[9];
  metrics.downArrowX = values[10];
  metrics.downArrowY = values[11];
  return metrics;
}
