// `UiFrameMetrics`: the older windows' frame measures of "mainFrame.dat", twelve little-endian
// 32-bit integers; all zero unless the file provides them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

struct UiFrameMetrics {
  int32_t horizontalMargin = 0;
  int32_t verticalMargin = 0;
  int32_t insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;  // of the background
  int32_t thumbX = 0, thumbY = 0;
  int32_t upArrowX = 0, upArrowY = 0;
  int32_t downArrowX = 0, downArrowY = 0;
};

inline constexpr size_t kUiFrameMetricsSize = 48;

// The metrics of a file's bytes; none unless it is exactly 48 bytes.
std::optional<UiFrameMetrics> ParseUiFrameMetrics(const uint8_t* data, size_t size);
