// Glyph fonts, timed with glFinish: a page of 20 lines of 30 kanji never drawn before (every glyph
// rendered into an empty cell cache of a font just made) in glyphs per second, and the same page
// again from the cells against as many plain textured quads. Prints the figures and the ratios they
// are judged by. Each round makes the font anew with the same key, as the game remakes a screen's
// font; from the second round on, the glyph workers find their faces of the key open.
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_device.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/fonts/d3d_font.h"
#include "media/fonts/fonts.h"
#include "platform/d3d9/gl/gl_device.h"

namespace {

constexpr int kLines = 20;
constexpr int kColumns = 30;
constexpr int kGlyphs = kLines * kColumns;

double Seconds(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// `count` distinct kanji of the first JIS level, from row 16 on, as CP932 lines of 30.
std::vector<std::string> KanjiPage(int first) {
  std::vector<std::string> lines(kLines);
  int index = first;
  for (auto& line : lines) {
    for (int c = 0; c < kColumns; ++c, ++index) {
      const int row = 16 + index / 94, cell = index % 94;  // JIS X 0208 row and cell
      const int j1 = row + 0x20, j2 = cell + 0x21;
      const unsigned char s1 =
          static_cast<unsigned char>(((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0));
      const unsigned char s2 =
          static_cast<unsigned char>(j2 + ((j1 & 1) != 0 ? (j2 < 0x60 ? 0x1F : 0x20) : 0x7E));
      line += static_cast<char>(s1);
      line += static_cast<char>(s2);
    }
  }
  return lines;
}

double DrawPage(GlDevice* device, D3DFont* font, const std::vector<std::string>& page,
                double* gathering = nullptr) {
  const auto start = std::chrono::steady_clock::now();
  for (int line = 0; line < kLines; ++line) font->Draw(page[line].c_str(), 0, line * 26, false);
  if (gathering != nullptr) *gathering = Seconds(start);
  device->FlushBatch();
  glFinish();
  return Seconds(start);
}

double DrawQuads(GlDevice* device, D3DTexture* texture) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kGlyphs; ++i) {
    const float x = static_cast<float>((i % kColumns) * 24),
                y = static_cast<float>((i / kColumns) * 26);
    const float source[4] = {0, 0, 24, 24};
    const float destination[4] = {x, y, x + 24, y + 24};
    D3DTexture::DrawQuad(0xFFFFFFFF, source, texture, destination);
  }
  device->FlushBatch();
  glFinish();
  return Seconds(start);
}

}  // namespace

int main() {
  GlDevice* device = OpenBenchDevice(false);
  if (device == nullptr) return 1;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);

  LOGFONTA key{};
  key.lfHeight = 24;
  key.lfWeight = FW_NORMAL;
  key.lfCharSet = SHIFTJIS_CHARSET;
  key.lfQuality = ANTIALIASED_QUALITY;
  std::strcpy(key.lfFaceName,
              "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e");  // the gothic face
  double coldBest = 1e9, warmBest = 1e9, quadsBest = 1e9, renderBest = 1e9;
  D3DTexture* plain = nullptr;
  D3D_CreateTexture(&plain, 1024, 1024, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED);
  for (int round = 0; round < 5; ++round) {
    D3DFont* font = nullptr;
    if (FAILED(D3D_CreateFont(&font, key, 1024, 0)) || font->cellCount < kGlyphs) {
      std::printf("no font\n");
      return 1;
    }
    const auto page = KanjiPage(round * kGlyphs);
    double rendering = 0;
    coldBest =
        std::min(coldBest, DrawPage(device, font, page, &rendering));  // every glyph rendered anew
    renderBest = std::min(renderBest, rendering);
    for (int again = 0; again < 5; ++again)
      warmBest = std::min(warmBest, DrawPage(device, font, page));
    for (int again = 0; again < 5; ++again)
      quadsBest = std::min(quadsBest, DrawQuads(device, plain));
    font->Release();
  }
  device->EndScene();
  std::printf("cold page: %.3f ms, %.0f new glyphs/s (at least 100000)\n", coldBest * 1e3,
              kGlyphs / coldBest);
  std::printf(
      "  of which rendering the glyphs into the cells: %.3f ms; the upload and drawing: %.3f ms\n",
      renderBest * 1e3, (coldBest - renderBest) * 1e3);
  std::printf("warm page: %.3f ms; %d plain quads: %.3f ms; ratio %.2f (at most 1.5)\n",
              warmBest * 1e3, kGlyphs, quadsBest * 1e3, warmBest / quadsBest);
  plain->Release();
  D3D_DestroyApplication();
  return 0;
}
