// The windowless video renderer: the picture that is due now, the window it belongs to and where in
// that window it goes; drawing happens on the main thread through the device layer's present hook.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/dshow/dshow.h"

class VideoRenderer final : public IBaseFilter,
                            public IVMRFilterConfig9,
                            public IVMRWindowlessControl9 {
 public:
  VideoRenderer() = default;

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override;

  HRESULT SetRenderingMode(DWORD mode) override;
  HRESULT SetVideoClippingWindow(HWND window) override;
  HRESULT GetNativeVideoSize(LONG* width, LONG* height, LONG* aspectWidth,
                             LONG* aspectHeight) override;
  HRESULT SetVideoPosition(const RECT* source, const RECT* destination) override;
  HRESULT RepaintVideo(HWND window, HDC dc) override;

  // For the graph: the stream's size when it is connected, and each picture as it falls due.
  void Connect(int32_t width, int32_t height, int32_t aspectWidth, int32_t aspectHeight);
  bool IsConnected() const;
  void ShowFrame(VideoImage image);
  // Draws the current picture when it changed since the last draw; S_FALSE when it did not.
  HRESULT PresentNewFrame();
  RECT Destination() const;

 private:
  HRESULT Draw(HWND window);

  std::atomic<ULONG> references_{1};
  mutable std::mutex lock_;
  bool windowless_ = false;
  bool connected_ = false;
  HWND window_ = nullptr;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t aspectWidth_ = 0;
  int32_t aspectHeight_ = 0;
  RECT source_{};
  RECT destination_{};
  VideoImage current_;
  uint64_t serial_ = 0;  // pictures shown
  uint64_t drawn_ = 0;   // the serial last drawn
};
