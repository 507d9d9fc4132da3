// The bar's pixels go through a texture of their own, made and released at each present: the bar
// shows only while the game waits (a menu, the full-screen bar), so its cost never meets a frame
// that matters.
#include "platform/d3d9/gl/gl_menu_bar.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/win32/menu_bar_picture.h"

void BlitMenuBar(HMENU bar, int windowWidth, int windowHeight) {
  const std::vector<uint8_t> pixels = PaintMenuBar(bar, windowWidth);
  if (pixels.empty() || windowHeight < kMenuBarHeight) return;
  GLuint texture = 0;
  GLuint framebuffer = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, windowWidth, kMenuBarHeight, 0, GL_BGRA,
               GL_UNSIGNED_BYTE, pixels.data());
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The bar's rows run top-down; the window's bottom-up.
  glBlitFramebuffer(0, 0, windowWidth, kMenuBarHeight, 0, windowHeight, windowWidth,
                    windowHeight - kMenuBarHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &texture);
}
