// The windowless video renderer: it keeps the latest due picture and hands it, with the destination
// rectangle, to the device layer's present hook whenever the window repaints or a new picture is due.
#include "platform/dshow/video_renderer.h"

#include <utility>

namespace {

// Keeps one current picture and draws it through a replaceable hook, either on a repaint or when
// PresentNewFrame finds a picture not yet drawn. ShowFrame raises `serial_` and Draw copies it to
// `drawn_`, so comparing the two tells whether there is something new. Each renderer's state is
// guarded by its `lock_`, and the shared hook by `hookLock`; Draw takes the second while holding
// the first, so code holding `hookLock` must not call into a renderer.
std::mutex hookLock;
VideoPresentHook presentHook;

}  // namespace

void SetVideoPresentHook(VideoPresentHook hook) {
  std::lock_guard<std::mutex> guard(hookLock);
  presentHook = std::move(hook);
}

HRESULT VideoRenderer::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // IUnknown is reached through each of the three interfaces, so one of them has to be chosen for
  // it; using the same one each time gives callers a stable identity pointer.
  if (iid == IID_IUnknown || iid == IID_IBaseFilter) {
    *out = static_cast<IBaseFilter*>(this);
  } else if (iid == IID_IVMRFilterConfig9) {
    *out = static_cast<IVMRFilterConfig9*>(this);
  } else if (iid == IID_IVMRWindowlessControl9) {
    *out = static_cast<IVMRWindowlessControl9*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG VideoRenderer::Release() {
  // The count is kept in a local because the object may be gone by the return.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

// Only the windowless mode exists here: the renderer never makes a window of its own.
HRESULT VideoRenderer::SetRenderingMode(DWORD mode) {
  if (mode != VMR9Mode_Windowless) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(lock_);
  windowless_ = true;
  return S_OK;
}

// SetRenderingMode has to come first. A null window is accepted and stops PresentNewFrame from
// drawing.
HRESULT VideoRenderer::SetVideoClippingWindow(HWND window) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!windowless_) return VFW_E_WRONG_STATE;
  window_ = window;
  return S_OK;
}

HRESULT VideoRenderer::GetNativeVideoSize(LONG* width, LONG* height, LONG* aspectWidth,
                                          LONG* aspectHeight) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!connected_) return VFW_E_NOT_CONNECTED;
  if (width != nullptr) *width = width_;
  if (height != nullptr) *height = height_;
  if (aspectWidth != nullptr) *aspectWidth = aspectWidth_;
  if (aspectHeight != nullptr) *aspectHeight = aspectHeight_;
  return S_OK;
}

HRESULT VideoRenderer::SetVideoPosition(const RECT* source, const RECT* destination) {
  std::lock_guard<std::mutex> guard(lock_);
  // A null rectangle leaves the stored one unchanged. The source must have an area, while the
  // destination may be empty: left = right = 10 is refused for the first and accepted for the
  // second.
  if (source != nullptr) {
    if (source->left < 0 || source->top < 0 || source->right <= source->left ||
        source->bottom <= source->top) {
      return E_INVALIDARG;
    }
    source_ = *source;
  }
  if (destination != nullptr) {
    if (destination->right < destination->left || destination->bottom < destination->top)
      return E_INVALIDARG;
    destination_ = *destination;
  }
  return S_OK;
}

HRESULT VideoRenderer::RepaintVideo(HWND window, HDC dc) {
  (void)dc;
  std::lock_guard<std::mutex> guard(lock_);
  if (!windowless_) return VFW_E_WRONG_STATE;
  // Draws into the window passed in, even when the current picture was drawn before, since the
  // window may have lost its contents.
  return Draw(window);
}

void VideoRenderer::Connect(int32_t width, int32_t height, int32_t aspectWidth,
                            int32_t aspectHeight) {
  std::lock_guard<std::mutex> guard(lock_);
  connected_ = true;
  width_ = width;
  height_ = height;
  aspectWidth_ = aspectWidth;
  aspectHeight_ = aspectHeight;
  // A new connection selects the whole picture again, replacing an earlier source rectangle.
  source_ = RECT{0, 0, width, height};
}

bool VideoRenderer::IsConnected() const {
  std::lock_guard<std::mutex> guard(lock_);
  return connected_;
}

void VideoRenderer::ShowFrame(VideoImage image) {
  std::lock_guard<std::mutex> guard(lock_);
  // A picture not yet drawn is simply replaced: if three arrive between two presents, the serial
  // rises by three and only the last is drawn.
  current_ = std::move(image);
  ++serial_;
}

HRESULT VideoRenderer::PresentNewFrame() {
  std::lock_guard<std::mutex> guard(lock_);
  if (serial_ == drawn_ || window_ == nullptr) return S_FALSE;
  return Draw(window_);
}

RECT VideoRenderer::Destination() const {
  std::lock_guard<std::mutex> guard(lock_);
  return destination_;
}

// Called with the lock held. Before the first picture there is nothing to draw.
HRESULT VideoRenderer::Draw(HWND window) {
  // Marked as drawn before the hook runs, so a failed draw is not retried by PresentNewFrame until
  // another picture arrives; a repaint can still draw it.
  drawn_ = serial_;
  if (current_.bgra.empty()) return S_OK;
  VideoPresentHook hook;
  {
    std::lock_guard<std::mutex> guard(hookLock);
    // The hook is copied so that `hookLock` is free during the drawing. `lock_` stays held, so the
    // hook must not call this renderer's locking methods on the same thread.
    hook = presentHook;
  }
  if (!hook) return S_OK;
  return hook(window, current_, destination_);
}
