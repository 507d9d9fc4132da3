// Wrapped dialog text: a 400-character Japanese description drawn wrapped into a box against the
// same lines drawn unwrapped (already broken by line feeds, in one draw), timed with glFinish (judged: at most 2x). Also shows that each step
// of the text is measured once, and that those measures break the lines exactly where measuring
// every line prefix does.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_device.h"
#include "media/device/d3d_application.h"
#include "media/fonts/d3d_font.h"
#include "modes/wrapped_text.h"
#include "platform/d3d9/gl/gl_device.h"
#include "platform/text/cp932.h"

namespace {

using orvane::usual::wrap_box_t;

constexpr int kRounds = 200;
constexpr wrap_box_t kBox{40, 40, 520};

double Seconds(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// 400 characters of item and quest description, with punctuation, brackets and colour tags.
std::string Description() {
  const std::string sentence = Utf8ToCp932(
      "古代の遺跡で見つかった[ff4000]紅玉の剣[]は、「炎の加護」を宿すと伝えられている。"
      "持ち主の魔力に応じて刃が輝き、攻撃力が大きく上がる（ただし水辺では弱まる）。");
  std::string text;
  size_t characters = 0;
  while (characters < 400) {
    for (size_t at = 0; at < sentence.size() && characters < 400; ++characters) {
      const size_t next = static_cast<size_t>(CharNextA(sentence.c_str() + at) - sentence.c_str());
      text.append(sentence, at, next - at);
      at = next;
    }
  }
  return text;
}

template <typename Draw>
double Best(GlDevice* device, Draw draw) {
  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) draw();
    device->FlushBatch();
    glFinish();
    best = std::min(best, Seconds(start) / kRounds);
  }
  return best;
}

}  // namespace

int main() {
  GlDevice* device = OpenBenchDevice(true);
  if (device == nullptr) return 1;
  LOGFONTA key{};
  key.lfHeight = 20;
  key.lfWeight = FW_NORMAL;
  key.lfCharSet = SHIFTJIS_CHARSET;
  key.lfQuality = ANTIALIASED_QUALITY;
  std::strcpy(key.lfFaceName,
              "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e");  // the gothic face
  D3DFont* font = nullptr;
  if (FAILED(D3D_CreateFont(&font, key, 1024, 0))) {
    std::printf("no font\n");
    return 1;
  }
  const std::string text = Description();

  // Counted measures, and the breaks of both meters at many box widths.
  int32_t measures = 0;
  const orvane::usual::measure_fn measure = [&](const char* part) {
    ++measures;
    orvane::usual::text_extent_t extent;
    font->GetTextExtent(part, &extent.width, &extent.height);
    return extent;
  };
  bool same = true;
  size_t lines = 0;
  for (int32_t width = 40; width <= 1000; width += 7) {
    orvane::usual::prefix_meter_t prefixes(text, measure);
    const auto expected = orvane::usual::wrap_text(text, {0, 0, width}, prefixes);
    measures = 0;
    orvane::usual::step_sum_meter_t steps(text, measure);
    const auto got = orvane::usual::wrap_text(text, {0, 0, width}, steps);
    same = same && got.size() == expected.size() &&
           std::equal(got.begin(), got.end(), expected.begin(),
                      [](const auto& a, const auto& b) { return a.text == b.text && a.y == b.y; });
    lines = std::max(lines, got.size());
  }

  const double wrapped = Best(device, [&] { orvane::usual::draw_wrapped_text(text, *font, kBox); });
  // The same lines as one text broken by line feeds: everything drawn, nothing wrapped.
  std::string broken;
  for (const auto& line : orvane::usual::wrap_text(text, kBox, *font)) broken += line.text + "\n";
  const double plain = Best(device, [&] {
    font->colour = 0xff000000;
    font->Draw(broken.c_str(), kBox.left, kBox.top, true);
  });
  const double layout = Best(device, [&] { orvane::usual::wrap_text(text, kBox, *font); });
  device->EndScene();

  std::printf("400 characters, %d measures at the last width (one per character or tag)\n",
              measures);
  std::printf(
      "same breaks as measuring every prefix at every width from 40 to 1000: %s (up to %zu "
      "lines)\n",
      same ? "yes" : "NO", lines);
  std::printf(
      "wrapped: %.3f ms (of which wrapping %.3f ms); drawn unwrapped: %.3f ms; ratio %.2f "
      "(at most 2)\n",
      wrapped * 1e3, layout * 1e3, plain * 1e3, wrapped / plain);
  font->Release();
  D3D_DestroyApplication();
  return same ? 0 : 1;
}
