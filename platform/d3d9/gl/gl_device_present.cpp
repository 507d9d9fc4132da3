// Present: the off-screen back buffer, which keeps its contents, copied into the device window's
// default framebuffer (1:1 at the upper left, below a menu bar; scaled to fit in full screen) with
// the window's menu bar, and swapped.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "platform/d3d9/gl/gl_device.h"
#include "platform/d3d9/gl/gl_menu_bar.h"
#include "platform/d3d9/test_hooks.h"
#include "platform/win32/menu_bar_picture.h"
#include "platform/win32/scaled_client.h"
#include "platform/win32/window.h"

void GlDevice::PresentInto(std::unique_ptr<GlContext> window) { window_ = std::move(window); }

HRESULT GlDevice::Present(const RECT*, const RECT*, HWND, const void*) {
  if (Lost()) return D3DERR_DEVICELOST;
  context_->MakeCurrent();
  FlushBatch();
  DeleteQueuedGlObjects();
  if (window_ == nullptr || window_->Window() == nullptr) {
    glFlush();
    return D3D_OK;
  }
  if (window_.get() == context_) {
    AttachForBlit(GL_READ_FRAMEBUFFER, backBuffer_);
    BlitToWindow(blitFramebuffers_[0]);
    window_->SwapBuffers(SwapInterval());
    targetsDirty_ = true;
    RunWindowPresentedHookForTest();
    return D3D_OK;
  }
  if (CopyThroughProcessor()) {
    RunWindowPresentedHookForTest();
  } else {
    glFlush();
  }
  return D3D_OK;
}

// The first interval waits for one vertical blank, as the default does; immediate waits for none.
int GlDevice::SwapInterval() const {
  const uint32_t interval = parameters_.PresentationInterval;
  if (interval == D3DPRESENT_INTERVAL_IMMEDIATE) return 0;
  if (interval == D3DPRESENT_INTERVAL_DEFAULT) return 1;
  int blanks = 0;
  for (uint32_t bits = interval & 0xF; bits != 0; bits >>= 1) ++blanks;
  return std::max(blanks, 1);
}

// Expects the window's context current and the back buffer's pixels in the read framebuffer, rows
// top-down as every surface here has them; the default framebuffer's rows run bottom-up.
void GlDevice::BlitToWindow(uint32_t readFramebuffer) {
  int width = 0;
  int height = 0;
  if (!window_->DrawableSize(&width, &height)) return;
  const int sourceWidth = static_cast<int>(parameters_.BackBufferWidth);
  const int sourceHeight = static_cast<int>(parameters_.BackBufferHeight);
  int x = 0;
  int y = 0;
  int shownWidth = sourceWidth;
  int shownHeight = sourceHeight;
  // The game letterboxes inside the back buffer itself; full screen only fits it to the desktop.
  const bool fullScreen = parameters_.Windowed == FALSE ||
                          (SDL_GetWindowFlags(window_->Window()) & SDL_WINDOW_FULLSCREEN) != 0;
  // A window's menu bar stands above the picture; in full screen it lies over it.
  const HMENU menuBar = GetMenu(parameters_.hDeviceWindow);
  if (menuBar != nullptr && !fullScreen) y = kMenuBarHeight;
  SetFullScreenPicture(parameters_.hDeviceWindow, fullScreen ? sourceWidth : 0,
                       fullScreen ? sourceHeight : 0);
  if (fullScreen) {
    const double scale = std::min(static_cast<double>(width) / sourceWidth,
                                  static_cast<double>(height) / sourceHeight);
    shownWidth = std::max(1, static_cast<int>(sourceWidth * scale + 0.5));
    shownHeight = std::max(1, static_cast<int>(sourceHeight * scale + 0.5));
    x = (width - shownWidth) / 2;
    y = (height - shownHeight) / 2;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  const bool scaled = shownWidth != sourceWidth || shownHeight != sourceHeight;
  glBlitFramebuffer(0, 0, sourceWidth, sourceHeight, x, height - y, x + shownWidth,
                    height - (y + shownHeight), GL_COLOR_BUFFER_BIT,
                    scaled ? GL_LINEAR : GL_NEAREST);
  if (menuBar != nullptr) BlitMenuBar(menuBar, width, height);
}

// The drawing context cannot share with the window's (another display), so the back buffer is read
// here and drawn from a texture of the window's context.
bool GlDevice::CopyThroughProcessor() {
  const uint32_t width = parameters_.BackBufferWidth;
  const uint32_t height = parameters_.BackBufferHeight;
  presentPixels_.resize(static_cast<size_t>(width) * height * 4);
  AttachForBlit(GL_READ_FRAMEBUFFER, backBuffer_);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA,
               GL_UNSIGNED_BYTE, presentPixels_.data());
  targetsDirty_ = true;
  if (!window_->MakeCurrent()) {
    context_->MakeCurrent();
    return false;
  }
  if (windowTexture_ == 0) {
    glGenTextures(1, &windowTexture_);
    glGenFramebuffers(1, &windowFramebuffer_);
  }
  glBindTexture(GL_TEXTURE_2D, windowTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width),
               static_cast<GLsizei>(height), 0, GL_RGBA, GL_UNSIGNED_BYTE, presentPixels_.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, windowFramebuffer_);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, windowTexture_,
                         0);
  BlitToWindow(windowFramebuffer_);
  window_->SwapBuffers(SwapInterval());
  context_->MakeCurrent();
  return true;
}
