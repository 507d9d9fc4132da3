// The 3D device's hot paths, timed with glFinish: (a) 2,000 glyph-like textured quads of one texture
// and state, batched against drawn one by one; (b) 20 full-canvas alpha-blended layers at 1024x576
// against a bare GL fill of the same pixels. Prints the figures and the ratios they are judged by.
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/bare_fill.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/gl/gl_device.h"
#include "platform/d3d9/gl/gl_direct3d.h"

namespace {

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 576;

struct ScreenVertex {
  float x, y, z, rhw;
  D3DCOLOR diffuse;
  float u, v;
};

double Seconds(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Glyph(IDirect3DDevice9* device, int i) {
  const float x = static_cast<float>((i * 13) % (kWidth - 16)) - 0.5f;
  const float y = static_cast<float>((i * 7) % (kHeight - 16)) - 0.5f;
  const ScreenVertex quad[4] = {{x, y, 0, 1, 0xFFFFFFFF, 0, 0},
                                {x + 16, y, 0, 1, 0xFFFFFFFF, 1, 0},
                                {x, y + 16, 0, 1, 0xFFFFFFFF, 0, 1},
                                {x + 16, y + 16, 0, 1, 0xFFFFFFFF, 1, 1}};
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex));
}

// Seconds per frame of 2,000 glyphs, and the GL draw calls of one frame.
double GlyphFrame(GlDevice* device, bool batched, uint64_t* calls) {
  const uint64_t before = device->GlDrawCalls();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 2000; ++i) {
    Glyph(device, i);
    if (!batched) device->FlushBatch();
  }
  device->FlushBatch();
  glFinish();
  *calls = device->GlDrawCalls() - before;
  return Seconds(start);
}

}  // namespace

int main() {
  IDirect3D9* direct3d = CreateGlDirect3D();
  D3DPRESENT_PARAMETERS parameters{};
  parameters.BackBufferWidth = kWidth;
  parameters.BackBufferHeight = kHeight;
  parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  parameters.Windowed = TRUE;
  IDirect3DDevice9* device = nullptr;
  if (FAILED(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x46, &parameters, &device))) {
    std::printf("no GL device\n");
    return 1;
  }
  auto* gl = static_cast<GlDevice*>(device);

  // (a) glyph-like quads: one 16x16 texture, alpha blended, point filtered.
  IDirect3DTexture9* texture = nullptr;
  device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
  device->SetTexture(0, texture);
  device->SetFVF(0x144);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  uint64_t calls = 0;
  GlyphFrame(gl, true, &calls);  // warm-up: program and texture made
  GlyphFrame(gl, false, &calls);
  double batched = 0, unbatched = 0;
  uint64_t batchedCalls = 0, unbatchedCalls = 0;
  for (int round = 0; round < 10; ++round) {
    batched += GlyphFrame(gl, true, &batchedCalls);
    unbatched += GlyphFrame(gl, false, &unbatchedCalls);
  }
  std::printf(
      "(a) 2000 glyph quads: batched %.3f ms in %llu GL draws, one by one %.3f ms in %llu; "
      "speed-up %.1fx "
      "(at most 4 draws and at least 5x wanted)\n",
      batched * 100.0, static_cast<unsigned long long>(batchedCalls), unbatched * 100.0,
      static_cast<unsigned long long>(unbatchedCalls), unbatched / batched);
  device->SetTexture(0, nullptr);
  texture->Release();

  // (b) 20 full-canvas alpha-blended layers, against a bare GL fill of the same pixels.
  const ScreenVertex layer[4] = {{-0.5f, -0.5f, 0, 1, 0x40FF8040, 0, 0},
                                 {kWidth - 0.5f, -0.5f, 0, 1, 0x40FF8040, 1, 0},
                                 {-0.5f, kHeight - 0.5f, 0, 1, 0x40FF8040, 0, 1},
                                 {kWidth - 0.5f, kHeight - 0.5f, 0, 1, 0x40FF8040, 1, 1}};
  auto layers = [&] {
    for (int i = 0; i < 20; ++i) {
      device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, layer, sizeof(ScreenVertex));
      gl->FlushBatch();  // each layer its own draw, as separate game layers are
    }
    glFinish();
  };
  layers();
  const GLuint bare = BareFillProgram();
  GLuint vertexArray = 0;
  glGenVertexArrays(1, &vertexArray);
  auto bareFill = [&] {
    glUseProgram(bare);
    glBindVertexArray(vertexArray);
    glUniform4f(glGetUniformLocation(bare, "c"), 1.0f, 0.5f, 0.25f, 0.25f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    for (int i = 0; i < 20; ++i) glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glFinish();
  };
  bareFill();
  double deviceTime = 0, bareTime = 0;
  for (int round = 0; round < 10; ++round) {
    auto start = std::chrono::steady_clock::now();
    layers();
    deviceTime += Seconds(start);
    start = std::chrono::steady_clock::now();
    bareFill();
    bareTime += Seconds(start);
  }
  const double pixels = 10.0 * 20.0 * kWidth * kHeight / 1e6;
  std::printf(
      "(b) 20 blended layers at 1024x576: device %.1f Mpixel/s, bare GL %.1f Mpixel/s, ratio %.2f "
      "(at least 0.85 wanted)\n",
      pixels / deviceTime, pixels / bareTime, bareTime / deviceTime);
  glDeleteVertexArrays(1, &vertexArray);
  glDeleteProgram(bare);
  device->Release();
  direct3d->Release();
  return 0;
}
