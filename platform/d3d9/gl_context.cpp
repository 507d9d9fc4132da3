// EGL surfaceless contexts: the platform display of Mesa, or its software device for REF, with a
// GL 3.3 core context and no surface (the device renders into its own framebuffers).
#include "platform/d3d9/gl_context.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/d3d9/formats.h"

namespace {

// Makes at most one GL context for REF and one for the other device types, and records what its
// driver can do. ForDeviceType hands out the shared context, building it on first request: Create
// picks a display, makes the context and makes it current, then Probe fills limits_ by querying GL
// and trying each candidate target format on a small framebuffer. The order matters, since every
// GL call in Probe needs the context current.
bool HasExtension(const char* list, const char* name) {
  if (list == nullptr) return false;
  const size_t length = std::strlen(name);
  // A hit counts only as a whole word. A longer extension name that merely contains this one is
  // passed over, and the search resumes one character later.
  for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
    const bool startOk = at == list || at[-1] == ' ';
    if (startOk && (at[length] == ' ' || at[length] == '\0')) return true;
  }
  return false;
}

// Mesa's software device, through device enumeration; EGL_NO_DISPLAY when there is none.
EGLDisplay SoftwareDisplay() {
  // Client extensions are asked for without a display, since none is open yet; EGL may answer
  // null, which HasExtension takes as an empty list.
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

// Tries the format on a 4x4 texture attached to a temporary framebuffer. Needs a current context,
// and an error pending from an earlier GL call would count against the format.
bool FramebufferAccepts(const FormatInfo& info) {
  GLuint texture = 0;
  GLuint framebuffer = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(info.glInternal), 4, 4, 0, info.glFormat, info.glType, nullptr);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  GLenum attachment = GL_COLOR_ATTACHMENT0;
  if (info.depth) attachment = info.stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
  glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
  // A depth format leaves the colour attachment empty, so the draw buffer must not name it.
  if (info.depth) glDrawBuffer(GL_NONE);
  const bool complete = glGetError() == GL_NO_ERROR &&
                        glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &texture);
  return complete;
}

// Guards both arrays below, where index 1 is REF and index 0 any other type.
std::mutex contextsMutex;
std::unique_ptr<GlContext> contexts[2];
bool tried[2] = {false, false};

}  // namespace

GlContext* GlContext::ForDeviceType(D3DDEVTYPE type) {
  const int slot = type == D3DDEVTYPE_REF ? 1 : 0;
  // Held through creation, so a second caller waits for the first one's result instead of building
  // another context.
  std::lock_guard<std::mutex> lock(contextsMutex);
  if (tried[slot]) return contexts[slot].get();
  // Set before the attempt, so a failure is remembered: later calls return null without trying
  // again.
  tried[slot] = true;
  std::unique_ptr<GlContext> made(new GlContext());
  if (!made->Create(slot == 1)) return nullptr;
  contexts[slot] = std::move(made);
  // Only the call that builds the context also makes it current, on its own thread; other callers
  // need MakeCurrent before using GL.
  return contexts[slot].get();
}

bool GlContext::Create(bool software) {
  EGLDisplay display = software ? SoftwareDisplay() : EGL_NO_DISPLAY;
  // REF without a software device falls back to the surfaceless display too, so the renderer may
  // then be a hardware one.
  if (display == EGL_NO_DISPLAY) {
    display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  }
  if (display == EGL_NO_DISPLAY) return false;
  EGLint major = 0;
  EGLint minor = 0;
  if (!eglInitialize(display, &major, &minor)) return false;
  // EGL creates contexts for the bound API, which is OpenGL ES unless changed.
  if (!eglBindAPI(EGL_OPENGL_API)) return false;
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) return false;
  // Stored before MakeCurrent, which reads both members.
  display_ = display;
  context_ = context;
  if (!MakeCurrent()) return false;
  Probe();
  return true;
}

// Fails when the context is current on another thread, since EGL lets only one thread hold it at a
// time.
bool GlContext::MakeCurrent() {
  if (eglGetCurrentContext() == static_cast<EGLContext>(context_)) return true;
  return eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(context_)) == EGL_TRUE;
}

void GlContext::Probe() {
  auto text = [](GLenum name) {
    const auto* value = reinterpret_cast<const char*>(glGetString(name));
    return std::string(value != nullptr ? value : "");
  };
  limits_.vendor = text(GL_VENDOR);
  limits_.renderer = text(GL_RENDERER);
  limits_.version = text(GL_VERSION);
  // Judged by the renderer's name and not by the device type asked for, so it stays right when REF
  // fell back or the default display is itself a software one.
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
  static constexpr D3DFORMAT kColour[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,  D3DFMT_A1R5G5B5,
                                          D3DFMT_X1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_A8B8G8R8, D3DFMT_X8B8G8R8,
                                          D3DFMT_A2R10G10B10, D3DFMT_A2B10G10R10, D3DFMT_G16R16,
                                          D3DFMT_A16B16G16R16, D3DFMT_R16F, D3DFMT_G16R16F,
                                          D3DFMT_A16B16G16R16F, D3DFMT_R32F, D3DFMT_G32R32F,
                                          D3DFMT_A32B32G32R32F};
  // FindFormat's result is used without a check, so the formats listed here and in kDepth must be
  // ones it knows.
  for (D3DFORMAT format : kColour) {
    if (FramebufferAccepts(*FindFormat(format))) limits_.renderTargets.insert(format);
  }
  static constexpr D3DFORMAT kDepth[] = {D3DFMT_D16, D3DFMT_D16_LOCKABLE, D3DFMT_D24X8, D3DFMT_D24S8,
                                         D3DFMT_D32, D3DFMT_D32F_LOCKABLE};
  for (D3DFORMAT format : kDepth) {
    if (FramebufferAccepts(*FindFormat(format))) limits_.depthStencils.insert(format);
  }
  // Takes an error left by the probing, so that a later check does not mistake it for its own.
  glGetError();
}
