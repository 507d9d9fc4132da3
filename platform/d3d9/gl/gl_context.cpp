// EGL surfaceless contexts (the platform display of Mesa, or its software device for REF) and the
// contexts of SDL windows: GL 3.3 core; the device renders into its own framebuffers either way.
#include "platform/d3d9/gl/gl_context.h"

#include <SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/d3d9/formats.h"

namespace {

bool HasExtension(const char* list, const char* name) {
  if (list == nullptr) return false;
  const size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
    const bool startOk = at == list || at[-1] == ' ';
    if (startOk && (at[length] == ' ' || at[length] == '\0')) return true;
  }
  return false;
}

// Mesa's software device, through device enumeration; EGL_NO_DISPLAY when there is none.
EGLDisplay SoftwareDisplay() {
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(clientExtensions, "EGL_EXT_device_enumeration")) return EGL_NO_DISPLAY;
  EGLDeviceEXT devices[16];
  EGLint count = 0;
  if (!eglQueryDevicesEXT(16, devices, &count)) return EGL_NO_DISPLAY;
  for (EGLint i = 0; i < count; ++i) {
    const char* extensions = eglQueryDeviceStringEXT(devices[i], EGL_EXTENSIONS);
    if (HasExtension(extensions, "EGL_MESA_device_software")) {
      return eglGetPlatformDisplayEXT(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
    }
  }
  return EGL_NO_DISPLAY;
}

// The refresh rate of the display the window stands on; 0 when the display does not say.
uint32_t RefreshRateOf(SDL_Window* window) {
  const int display = SDL_GetWindowDisplayIndex(window);
  SDL_DisplayMode mode{};
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return static_cast<uint32_t>(std::max(mode.refresh_rate, 0));
}

bool FramebufferAccepts(const FormatInfo& info) {
  GLuint texture = 0;
  GLuint framebuffer = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(info.glInternal), 4, 4, 0, info.glFormat,
               info.glType, nullptr);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  GLenum attachment = GL_COLOR_ATTACHMENT0;
  if (info.depth) attachment = info.stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
  glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
  if (info.depth) glDrawBuffer(GL_NONE);
  const bool complete = glGetError() == GL_NO_ERROR &&
                        glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &texture);
  return complete;
}

std::mutex contextsMutex;
std::unique_ptr<GlContext> contexts[2];
bool tried[2] = {false, false};

EGLDisplay SurfacelessDisplay() {
  return eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

const EGLint kContextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};

class DriverLoad;
std::atomic<DriverLoad*> driverLoad{nullptr};

// The driver's loading thread: it initializes the display, which loads the driver, then makes and
// probes the system driver's context and lets it go, so that the main thread only makes it
// current; other contexts are made once it is done. Made after the display, so that it is joined
// at exit before the EGL library tears its displays down.
class DriverLoad {
 public:
  using MakeContext = std::function<std::unique_ptr<GlContext>(EGLDisplay)>;

  DriverLoad(EGLDisplay display, MakeContext make)
      : make_(std::move(make)), thread_([this, display] { Run(display); }) {}
  ~DriverLoad() {
    driverLoad = nullptr;
    thread_.join();
  }

  bool Done() {
    std::lock_guard<std::mutex> lock(mutex_);
    return done_;
  }

  void WaitForDisplay() {
    std::unique_lock<std::mutex> lock(mutex_);
    initialized_.wait(lock, [this] { return done_; });
  }

  // The context made on the loading thread, once; null when it could not be made or was taken.
  std::unique_ptr<GlContext> TakeContext() {
    WaitForDisplay();
    std::lock_guard<std::mutex> lock(mutex_);
    return std::move(context_);
  }

 private:
  void Run(EGLDisplay display) {
    std::unique_ptr<GlContext> made;
    if (eglInitialize(display, nullptr, nullptr)) made = make_(display);
    eglReleaseThread();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      context_ = std::move(made);
      done_ = true;
    }
    initialized_.notify_all();
  }

  MakeContext make_;
  std::mutex mutex_;
  std::condition_variable initialized_;
  bool done_ = false;
  std::unique_ptr<GlContext> context_;
  std::thread thread_;  // last: it starts once the rest is made
};

std::once_flag driverLoadStarted;

}  // namespace

void GlContext::StartDriverLoad() {
  std::call_once(driverLoadStarted, [] {
    const EGLDisplay display = SurfacelessDisplay();
    if (display == EGL_NO_DISPLAY) return;
    static DriverLoad load(display, [](EGLDisplay loaded) -> std::unique_ptr<GlContext> {
      std::unique_ptr<GlContext> made(new GlContext());
      if (!made->CreateOn(loaded)) return nullptr;
      eglMakeCurrent(loaded, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      return made;
    });
    driverLoad = &load;
  });
}

void GlContext::WaitForDriverLoad() {
  if (DriverLoad* load = driverLoad.load()) load->WaitForDisplay();
}

bool GlContext::DriverLoaded() {
  DriverLoad* load = driverLoad.load();
  return load == nullptr || load->Done();
}

GlContext* GlContext::ForDeviceType(D3DDEVTYPE type) {
  const int slot = type == D3DDEVTYPE_REF ? 1 : 0;
  std::lock_guard<std::mutex> lock(contextsMutex);
  if (tried[slot]) return contexts[slot].get();
  tried[slot] = true;
  if (DriverLoad* load = driverLoad.load(); load != nullptr && slot == 0) {
    // The rendering API is the thread's own: the main thread binds it before taking the context.
    std::unique_ptr<GlContext> loaded = load->TakeContext();
    if (loaded && eglBindAPI(EGL_OPENGL_API) && loaded->MakeCurrent()) {
      contexts[slot] = std::move(loaded);
      return contexts[slot].get();
    }
  }
  std::unique_ptr<GlContext> made(new GlContext());
  if (!made->Create(slot == 1)) return nullptr;
  contexts[slot] = std::move(made);
  return contexts[slot].get();
}

bool GlContext::Create(bool software) {
  // Every display is made after the loading thread has initialized its own.
  WaitForDriverLoad();
  EGLDisplay display = software ? SoftwareDisplay() : EGL_NO_DISPLAY;
  if (display == EGL_NO_DISPLAY) display = SurfacelessDisplay();
  if (display == EGL_NO_DISPLAY) return false;
  EGLint major = 0;
  EGLint minor = 0;
  if (!eglInitialize(display, &major, &minor)) return false;
  return CreateOn(display);
}

bool GlContext::CreateOn(void* initializedDisplay) {
  const auto display = static_cast<EGLDisplay>(initializedDisplay);
  if (!eglBindAPI(EGL_OPENGL_API)) return false;
  EGLContext context =
      eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, kContextAttributes);
  if (context == EGL_NO_CONTEXT) return false;
  display_ = display;
  context_ = context;
  if (!MakeCurrent()) return false;
  Probe();
  return true;
}

std::unique_ptr<GlContext> GlContext::ForWindow(SDL_Window* window) {
  if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0) return nullptr;
  WaitForDriverLoad();
  // The attributes the window was made with: the back buffer and its depth stay off-screen.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  // SDL closes its GL display with the last GL window; the context holds it open for itself, so
  // that a device outliving its window keeps drawing off-screen.
  if (SDL_GL_LoadLibrary(nullptr) != 0) return nullptr;
  SDL_GLContext sdlContext = SDL_GL_CreateContext(window);
  if (sdlContext == nullptr) {
    SDL_GL_UnloadLibrary();
    return nullptr;
  }
  std::unique_ptr<GlContext> made(new GlContext());
  if (!made->AdoptCurrentWindowContext(window, sdlContext)) return nullptr;
  return made;
}

// SDL makes the new context current; on EGL its context is the EGL one, with the window's surface.
bool GlContext::AdoptCurrentWindowContext(SDL_Window* window, void* sdlContext) {
  sdlContext_ = sdlContext;
  window_ = window;
  windowId_ = SDL_GetWindowID(window);
  if (eglGetCurrentContext() != static_cast<EGLContext>(sdlContext)) return false;
  display_ = eglGetCurrentDisplay();
  context_ = sdlContext;
  surface_ = eglGetCurrentSurface(EGL_DRAW);
  if (surface_ == EGL_NO_SURFACE) return false;
  // Made current just now: the driver's buffers have the window's present size.
  eglQuerySurface(display_, surface_, EGL_WIDTH, &knownWidth_);
  eglQuerySurface(display_, surface_, EGL_HEIGHT, &knownHeight_);
  Probe();
  return true;
}

// After SDL's video has stopped, its contexts are gone with its display.
GlContext::~GlContext() {
  if (sdlContext_ == nullptr || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (context_ != nullptr && eglGetCurrentContext() == static_cast<EGLContext>(context_)) {
    eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                   EGL_NO_CONTEXT);
  }
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(sdlContext_));
  SDL_GL_UnloadLibrary();
}

SDL_Window* GlContext::Window() const {
  if (window_ == nullptr || SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
  // Window ids are never reused, so a destroyed window is never mistaken for a new one.
  return SDL_GetWindowFromID(windowId_) == window_ ? window_ : nullptr;
}

bool GlContext::MakeCurrent() {
  const EGLSurface surface =
      Window() != nullptr ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
  if (eglGetCurrentContext() == static_cast<EGLContext>(context_) &&
      eglGetCurrentSurface(EGL_DRAW) == surface) {
    return true;
  }
  return eglMakeCurrent(static_cast<EGLDisplay>(display_), surface, surface,
                        static_cast<EGLContext>(context_)) == EGL_TRUE;
}

// The surface's own size, read from the window system: SDL's record of the window can run ahead
// of it.
bool GlContext::DrawableSize(int* width, int* height) {
  if (Window() == nullptr) return false;
  EGLint w = 0;
  EGLint h = 0;
  const auto display = static_cast<EGLDisplay>(display_);
  const auto surface = static_cast<EGLSurface>(surface_);
  if (!eglQuerySurface(display, surface, EGL_WIDTH, &w) ||
      !eglQuerySurface(display, surface, EGL_HEIGHT, &h)) {
    return false;
  }
  if (w != knownWidth_ || h != knownHeight_) {
    knownWidth_ = w;
    knownHeight_ = h;
    FitBuffersToWindow();
  }
  *width = w;
  *height = h;
  return w > 0 && h > 0;
}

// The driver reads the window's size again only after a swap: until then its buffers keep the size
// they were made at, and a frame drawn for the window's new size comes out cut short, with a band
// of nothing beside it (the window grown by its menu bar before its first frame). One swap of black
// at once makes it look again; a window that was never drawn, or was just resized, shows black
// there anyway.
void GlContext::FitBuffersToWindow() {
  SDL_Window* window = Window();
  if (window == nullptr) return;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SwapWindow(window, 0);
}

// SDL keeps its own record of the current context and checks it before swapping; it is brought in
// line first (the device switches contexts through EGL alone).
bool GlContext::SwapWindow(SDL_Window* window, int interval) {
  if (SDL_GL_GetCurrentWindow() != window || SDL_GL_GetCurrentContext() != sdlContext_) {
    if (SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(sdlContext_)) != 0) return false;
  }
  if (interval != swapInterval_) {
    // A driver that cannot wait for the blank presents at once; that is its answer, not an error.
    SDL_GL_SetSwapInterval(interval);
    swapInterval_ = interval;
  }
  SDL_GL_SwapWindow(window);
  return true;
}

bool GlContext::SwapBuffers(int interval) {
  SDL_Window* window = Window();
  if (window == nullptr || !MakeCurrent()) return false;
  if (!SwapWindow(window, interval)) return false;
  // A window system without vertical blanks (a virtual display) swaps at once whatever the
  // interval; the pace waits out the rest of the refresh then.
  swapPace_.AfterSwap(interval, interval > 0 ? RefreshRateOf(window) : 0);
  return true;
}

void GlContext::Probe() {
  auto text = [](GLenum name) {
    const auto* value = reinterpret_cast<const char*>(glGetString(name));
    return std::string(value != nullptr ? value : "");
  };
  limits_.vendor = text(GL_VENDOR);
  limits_.renderer = text(GL_RENDERER);
  limits_.version = text(GL_VERSION);
  limits_.software = limits_.renderer.find("llvmpipe") != std::string::npos ||
                     limits_.renderer.find("softpipe") != std::string::npos;
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  limits_.maxTextureSize = static_cast<uint32_t>(size);
  if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
      epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
    GLfloat anisotropy = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    limits_.maxAnisotropy = static_cast<uint32_t>(anisotropy);
  }
  limits_.s3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
  static constexpr D3DFORMAT kColour[] = {
      D3DFMT_A8R8G8B8,    D3DFMT_X8R8G8B8,     D3DFMT_R5G6B5,        D3DFMT_A1R5G5B5,
      D3DFMT_X1R5G5B5,    D3DFMT_A4R4G4B4,     D3DFMT_A8B8G8R8,      D3DFMT_X8B8G8R8,
      D3DFMT_A2R10G10B10, D3DFMT_A2B10G10R10,  D3DFMT_G16R16,        D3DFMT_A16B16G16R16,
      D3DFMT_R16F,        D3DFMT_G16R16F,      D3DFMT_A16B16G16R16F, D3DFMT_R32F,
      D3DFMT_G32R32F,     D3DFMT_A32B32G32R32F};
  for (D3DFORMAT format : kColour) {
    if (FramebufferAccepts(*FindFormat(format))) limits_.renderTargets.insert(format);
  }
  static constexpr D3DFORMAT kDepth[] = {D3DFMT_D16,   D3DFMT_D16_LOCKABLE, D3DFMT_D24X8,
                                         D3DFMT_D24S8, D3DFMT_D32,          D3DFMT_D32F_LOCKABLE};
  for (D3DFORMAT format : kDepth) {
    if (FramebufferAccepts(*FindFormat(format))) limits_.depthStencils.insert(format);
  }
  ProbeSampleCounts();
  glGetError();
}

// The counts the driver lists for the format where it can list them, else every count up to its
// limit (the driver then rounds a request up to one it has).
void GlContext::ProbeSampleCounts() {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const bool listed =
      epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_internalformat_query");
  auto probe = [&](D3DFORMAT format) {
    std::set<uint32_t>& counts = sampleCounts_[format];
    const FormatInfo& info = *FindFormat(format);
    if (!listed) {
      for (GLint count = 2; count <= maxSamples && count <= 16; ++count)
        counts.insert(static_cast<uint32_t>(count));
      return;
    }
    GLint number = 0;
    glGetInternalformativ(GL_RENDERBUFFER, info.glInternal, GL_NUM_SAMPLE_COUNTS, 1, &number);
    if (number <= 0) return;
    std::vector<GLint> values(static_cast<size_t>(number));
    glGetInternalformativ(GL_RENDERBUFFER, info.glInternal, GL_SAMPLES, number, values.data());
    for (GLint count : values) {
      if (count > 1 && count <= 16) counts.insert(static_cast<uint32_t>(count));
    }
  };
  for (D3DFORMAT format : limits_.renderTargets) probe(format);
  for (D3DFORMAT format : limits_.depthStencils) probe(format);
}

const std::set<uint32_t>& GlContext::SampleCounts(D3DFORMAT format) const {
  static const std::set<uint32_t> kNone;
  const auto found = sampleCounts_.find(format);
  return found != sampleCounts_.end() ? found->second : kNone;
}
