// The picture the windowless movie renderer hands to the device layer, and the hook through which
// the device layer draws it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/win32/error_text.h"
#include "platform/win32/types.h"

// A decoded picture: top-down rows of B, G, R, A bytes (the device's A8R8G8B8), `width` x 4 bytes each.
struct VideoImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> bgra;
};

// How the windowless renderer puts a picture on the screen: the device layer installs a function that
// draws the image into the destination rectangle of the window's client area and presents it. Called
// on the main thread only. Without one, repainting draws nothing and succeeds.
using VideoPresentHook =
    std::function<HRESULT(HWND window, const VideoImage& image, const RECT& destination)>;
void SetVideoPresentHook(VideoPresentHook hook);
