// The GL 3.3 core contexts the device draws with: an EGL surfaceless context on Mesa (headless runs
// and tests), one per device type for the process, or a context of an SDL window that presents.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "platform/d3d9/caps.h"
#include "platform/d3d9/d3d9_types.h"
#include "platform/d3d9/gl/swap_pace.h"

struct SDL_Window;

class GlContext {
 public:
  // HAL is the system's GL driver; REF asks for Mesa's software rasterizer. Null when no context
  // can be made; made once and kept for the process.
  static GlContext* ForDeviceType(D3DDEVTYPE type);
  // A context of the window's own, drawing into its default framebuffer; null when SDL cannot
  // make one on EGL (the surfaceless contexts live on EGL too, and the two must not clash).
  static std::unique_ptr<GlContext> ForWindow(SDL_Window* window);
  // Initializes the surfaceless display on a thread of its own (loading the driver is most of a
  // context's making) and makes and probes the system driver's context there, once; other
  // contexts are made after that. The thread ends before the program does.
  static void StartDriverLoad();
  // True once the loading thread is done, or when none was started.
  static bool DriverLoaded();
  // Returns once the loading thread is done, or at once when none was started.
  static void WaitForDriverLoad();
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  // Makes the context current on the calling thread (the main thread). A window context whose
  // window is gone is made current without a surface.
  bool MakeCurrent();
  const GlLimits& Limits() const { return limits_; }
  // The sample counts above 1 a framebuffer of the format can have; empty for a format that is
  // neither a render target nor a depth format here.
  const std::set<uint32_t>& SampleCounts(D3DFORMAT format) const;

  // The window this context presents into: null for a surfaceless context and once it is gone.
  SDL_Window* Window() const;
  // The size in pixels of the window's default framebuffer; false without a window. Expects the
  // context current. When the window's size has changed since the last call, the driver's buffers
  // are fitted to it first, so that the frame drawn next fills the window.
  bool DrawableSize(int* width, int* height);
  // Shows the default framebuffer, waiting for `interval` vertical blanks (0: at once), by the
  // display's refresh rate where the window system does not wait.
  bool SwapBuffers(int interval);

 private:
  GlContext() = default;
  bool Create(bool software);
  // Makes and probes a context on an initialized display, current on the calling thread.
  bool CreateOn(void* initializedDisplay);
  bool AdoptCurrentWindowContext(SDL_Window* window, void* sdlContext);
  void Probe();
  void ProbeSampleCounts();
  // SDL_GL_SwapWindow with SDL's record of the current context in line and the interval set.
  bool SwapWindow(SDL_Window* window, int interval);
  void FitBuffersToWindow();

  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;  // the window's EGL surface; null for a surfaceless context
  // The window's size as last read, which the driver's buffers have.
  int knownWidth_ = 0;
  int knownHeight_ = 0;
  SDL_Window* window_ = nullptr;
  uint32_t windowId_ = 0;
  void* sdlContext_ = nullptr;
  int swapInterval_ = -1;
  SwapPace swapPace_;
  GlLimits limits_;
  std::map<D3DFORMAT, std::set<uint32_t>> sampleCounts_;
};
