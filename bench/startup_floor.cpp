// The start-up benchmark's floor: what any game on this platform starts before its first frame
// (SDL's video and audio, an EGL surfaceless context with one cleared frame, fontconfig matching
// the IPA fonts), linked with those libraries alone. Its argument is the descriptor to tell on.
#include <SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>

#include "bench/startup_first_frame.h"

namespace {

bool StartSdl() {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) == 0;
}

bool DrawOneFrame() {
  EGLDisplay display =
      eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) ||
      !eglBindAPI(EGL_OPENGL_API)) {
    return false;
  }
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                               3,
                               EGL_CONTEXT_MINOR_VERSION,
                               3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK,
                               EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                               EGL_NONE};
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT ||
      !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    return false;
  }
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
  return true;
}

bool MatchJapaneseFont() {
  if (!FcInit()) return false;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return false;
  FcPatternDestroy(match);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !StartSdl() || !DrawOneFrame() || !MatchJapaneseFont()) return 1;
  SayFirstFrame(std::atoi(argv[1]));
  return 0;
}
