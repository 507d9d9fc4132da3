// Message pages, timed with glFinish: an instant page of 11 lines of 30 kanji, each line with a
// ruby group and a colour span, laid out and drawn into "MSG" from warm glyph caches, against the
// same glyph quads (five a glyph: the mask at four offsets and the colour) drawn directly; and the
// same page laid out for the timed reveal (glyphs queued, nothing drawn) against the drawn page.
// Prints the figures and the ratios they are judged by.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_device.h"
#include "core/canvas.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/fonts/d3d_font.h"
#include "platform/d3d9/gl/gl_device.h"
#include "scenario/message_layout.h"
#include "scenario/message_page_reveal.h"
#include "scenario/message_state.h"
#include "scenario/message_window_state.h"
#include "scenario/scenario_state.h"
#include "services/scenario.h"

namespace {

constexpr int kLines = 11;
constexpr int kColumns = 30;
constexpr int kDistinctKanji = 100;  // a page's worth that the message font's cells hold at once

double Seconds(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Kanji number `index` of the first JIS level, from row 16 on, in CP932.
std::string Kanji(int index) {
  const int row = 16 + index / 94, cell = index % 94;
  const int j1 = row + 0x20, j2 = cell + 0x21;
  std::string out;
  out += static_cast<char>(((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0));
  out += static_cast<char>(j2 + ((j1 & 1) != 0 ? (j2 < 0x60 ? 0x1F : 0x20) : 0x7E));
  return out;
}

// 11 lines of 30 kanji, each with a red span over five of them and a two-kanji ruby group with
// three kana, the lines ended by the line-end escape.
std::string Page() {
  const std::string kana = "\x82\xa9\x82\xf1\x82\xb6";
  std::string page;
  int next = 0;
  for (int line = 0; line < kLines; ++line) {
    for (int c = 0; c < kColumns; ++c) {
      if (c == 4) page += "[FF4040]";
      if (c == 9) page += "[]";
      if (c == 20) page += "{";
      page += Kanji(next++ % kDistinctKanji);
      if (c == 21) page += "/" + kana + "}";
    }
    if (line + 1 < kLines) page += "\\n";
  }
  return page;
}

void LayOutPage(const std::string& page, D3DFont* font) {
  TheMessageState.lineCount = -1;
  bool pageStart = true;
  size_t consumed = 0;
  bool first = true;
  do {
    LayoutPageLine(pageStart, {}, page, consumed, false, font, first);
    first = false;
  } while (consumed < page.size());
}

void Finish(GlDevice* device) {
  device->FlushBatch();
  glFinish();
}

double DrawnPage(GlDevice* device, const std::string& page, D3DFont* font) {
  const auto start = std::chrono::steady_clock::now();
  EnsureMessageTarget();
  LayOutPage(page, font);
  Finish(device);
  return Seconds(start);
}

// The page start's clear of "MSG" is the device's work, timed with the drawn page: it is made once
// before the timing, so that the device's first command after a finished frame is not counted.
double QueuedPage(const std::string& page, D3DFont* font) {
  ClearMessageTarget();
  const auto start = std::chrono::steady_clock::now();
  LayOutPage(page, font);
  return Seconds(start);
}

// Five quads for each glyph of `glyphs`, glyph by glyph as the reveal draws them, from a cell of
// its font's cell texture into "MSG".
double DirectQuads(GlDevice* device, const std::vector<GlyphRecord>& glyphs, int32_t half) {
  const auto start = std::chrono::steady_clock::now();
  D3D_SetRenderTarget(MessageRenderTarget());
  static constexpr int32_t kOffsets[5][2] = {{0, 0}, {-1, -1}, {-1, 0}, {0, -1}, {0, 0}};
  for (const GlyphRecord& glyph : glyphs) {
    const auto w = static_cast<float>(glyph.font->cellWidth),
               h = static_cast<float>(glyph.font->cellHeight);
    const float source[4] = {0, 0, w, h};
    for (int pass = 0; pass < 5; ++pass) {
      const float x = static_cast<float>(glyph.x + kOffsets[pass][0]);
      const float y = static_cast<float>(glyph.y + kOffsets[pass][1] + (pass == 4 ? half : 0));
      const float destination[4] = {x, y, x + w, y + h};
      D3DTexture::DrawQuad(pass == 4 ? glyph.color : 0xFFC0C0C0, source, glyph.font->cells,
                           destination);
    }
  }
  Finish(device);
  return Seconds(start);
}

}  // namespace

int main() {
  GlDevice* device = OpenBenchDevice(false);
  if (device == nullptr) return 1;
  UiScale = 20;
  CanvasScale = 1.0;
  LetterboxRect = RECT{0, 0, 1024, 576};
  TheMessageWindow.layout.textX = TheMessageWindow.layout.nameX = 182;
  TheMessageWindow.layout.textY = 471;
  TheMessageWindow.layout.nameY = 452;
  ScenarioServices().MessageWindowTexture = MessageRenderTarget;
  D3DFont* font = nullptr;
  if (FAILED(D3D_CreateFont(&font, MessageFontTemplate(22), 256, 0)) || !EnsureMessageTarget()) {
    std::printf("no font or no message target\n");
    return 1;
  }
  const std::string page = Page();

  // The glyphs of the page as the reveal would draw them, for the direct quads.
  LayOutPage(page, font);
  const std::vector<GlyphRecord> glyphs = TheMessageState.glyphQueue;
  for (const GlyphRecord& glyph : glyphs) glyph.font->AddRef();
  const int32_t half = 576 - 452;

  double drawnBest = 1e9, quadsBest = 1e9, queuedBest = 1e9;
  for (int round = 0; round < 20; ++round) {
    TheScenarioState.advanceQueued = 1;  // drawn at once
    drawnBest = std::min(drawnBest, DrawnPage(device, page, font));
    quadsBest = std::min(quadsBest, DirectQuads(device, glyphs, half));
    TheScenarioState.advanceQueued = 0;  // queued for the reveal
    queuedBest = std::min(queuedBest, QueuedPage(page, font));
  }
  device->EndScene();
  std::printf(
      "instant page into MSG: %.3f ms; %zu glyphs as %zu direct quads: %.3f ms; ratio %.2f"
      " (at most 1.3)\n",
      drawnBest * 1e3, glyphs.size(), glyphs.size() * 5, quadsBest * 1e3, drawnBest / quadsBest);
  std::printf("the page queued for the reveal: %.3f ms; %.1f %% of the drawn page (under 5 %%)\n",
              queuedBest * 1e3, 100.0 * queuedBest / drawnBest);
  for (const GlyphRecord& glyph : glyphs) glyph.font->Release();
  ResetReveal();
  ReleaseMessageTarget();
  font->Release();
  D3D_DestroyApplication();
  return 0;
}
