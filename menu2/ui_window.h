// `UiWindow`: a window of the older 2D window layer, a framed list of text rows reporting to its
// owner through numbered handler messages, and `UiItem`, one of its rows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/types.h"

struct UiWindow;

// Window flags.
inline constexpr uint32_t kUiWindowDrawn = 0x1;     // drawn this frame
inline constexpr uint32_t kUiWindowDisabled = 0x2;  // no input, no pointer hit
inline constexpr uint32_t kUiWindowHidden = 0x4;    // not drawn, no balloon

// Handler messages.
inline constexpr int32_t kUiMessageDestroyed = 18;

// The owner's callback: (window, message, parameter, context); what a non-zero reply means depends
// on the message.
using UiWindowHandler = int32_t (*)(UiWindow* window, int32_t message, intptr_t parameter,
                                    void* context);

struct UiItem {
  uint32_t flags = 0;
  std::string text;  // Shift-JIS, may hold line feeds and colour spans
  uint32_t color = 0;
  std::optional<std::string> help;
  int32_t userValue = 0;
  RECT rect{};  // the measured text extent
};

struct UiWindow {
  std::vector<std::unique_ptr<UiItem>> items;  // the rows, in display order
  int32_t selection = 0;
  UiWindowHandler handler = nullptr;
  void* context = nullptr;
  uint32_t flags = 0;
};

// Calls the window's handler; 0 when it has none.
int32_t UiWindow_SendMessage(UiWindow* window, int32_t message, intptr_t parameter);
