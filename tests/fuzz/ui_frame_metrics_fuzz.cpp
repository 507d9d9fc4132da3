// Fuzzes the window frame measures reader: only exactly 48 bytes give measures, and those are the
// twelve little-endian integers of the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "menu2/ui_frame_metrics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<UiFrameMetrics> metrics = ParseUiFrameMetrics(data, size);
  if (metrics.has_value() != (size == kUiFrameMetricsSize)) std::abort();
  if (!metrics) return 0;
  int32_t first = 0, last = 0;
  std::memcpy(&first, data, 4);
  std::memcpy(&last, data + 44, 4);
  if (metrics->horizontalMargin != first || metrics->downArrowY != last) std::abort();
  return 0;
}
