// What the message layout suites share: the headless device at 1024 x 576 with the interface at
// scale 1, the message window's default layout (text x 182, text row 471, name row 452), the
// message font, "MSG" made, and pages laid out line by line as the page closing does it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/canvas.h"
#include "core/log.h"
#include "core/settings.h"
#include "media/fonts/d3d_font.h"
#include "media/fonts/fonts.h"
#include "platform/win32/debug_output.h"
#include "scenario/message_layout.h"
#include "scenario/message_page_reveal.h"
#include "scenario/message_state.h"
#include "scenario/message_window_state.h"
#include "scenario/read_page_records.h"
#include "scenario/scenario_state.h"
#include "services/scenario.h"
#include "tests/media/graphic/graphic_device_fixture.h"

namespace message_layout_test {

// Text of the tests as CP932 bytes.
inline constexpr std::string_view kKan = "\x8a\xbf";                    // 漢
inline constexpr std::string_view kJi = "\x8e\x9a";                     // 字
inline constexpr std::string_view kMaru = "\x81\x42";                   // 。
inline constexpr std::string_view kOpen = "\x81\x75";                   // 「
inline constexpr std::string_view kClose = "\x81\x76";                  // 」
inline constexpr std::string_view kChoon = "\x81\x5b";                  // ー, trail byte '['
inline constexpr std::string_view kSo = "\x83\x5c";                     // ソ, trail byte '\'
inline constexpr std::string_view kHyo = "\x95\x5c";                    // 表, trail byte '\'
inline constexpr std::string_view kA = "\x82\xa0";                      // あ
inline constexpr std::string_view kI = "\x82\xa2";                      // い
inline constexpr std::string_view kSpace = "\x81\x40";                  // the ideographic space
inline constexpr std::string_view kKanji = "\x82\xa9\x82\xf1\x82\xb6";  // かんじ

inline std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Cell, text origin and rows at the default layout: H 22, text x 182 - H, name row 452 = top.
inline constexpr int32_t kCell = 22;
inline constexpr int32_t kTextX = 182 - kCell;
inline constexpr int32_t kTop = 452;
inline constexpr int32_t kFirstRow = kCell / 2 + (471 - kTop);
inline constexpr int32_t kLineAdvance = kCell + 8;  // the font height and the gap int(1.4 H) - H
inline constexpr int32_t kHalf = 576 - kTop;

class MessageLayoutFixture : public graphic_test::GraphicDevice {
 protected:
  void SetUp() override {
    width_ = 1024;
    height_ = 576;
    GraphicDevice::SetUp();
    if (device_ == nullptr) return;
    device_->GetDeviceCaps(&TheD3DApplication->caps);
    savedSettings_ = Settings;
    savedServices_ = ScenarioServices();
    UiScale = 20;
    CanvasScale = 1.0;
    LetterboxRect = RECT{0, 0, 1024, 576};
    TheMessageState = MessageState{};
    TheMessageWindow = MessageWindowState{};
    TheMessageWindow.layout = MessageWindowLayout{.cursorX = 864,
                                                  .cursorY = 563,
                                                  .nameX = 182,
                                                  .nameY = 452,
                                                  .nameCentered = false,
                                                  .textX = 182,
                                                  .textY = 471};
    TheScenarioState = ScenarioState{};
    ReadPageState = ReadPageMarks{};
    ScenarioServices().MessageWindowTexture = MessageRenderTarget;
    LogEnabled = 1;
    SetDebugOutputSink([this](std::string_view text) { log_ += text; });
    ASSERT_EQ(D3D_CreateFont(&font_, MessageFontTemplate(kCell), 256, 0), S_OK);
    ASSERT_TRUE(EnsureMessageTarget());
  }
  void TearDown() override {
    SetDebugOutputSink({});
    if (device_ != nullptr) {
      ResetReveal();
      ReleaseMessageTarget();
      D3D_ReleaseAllFonts();
    }
    Settings = savedSettings_;
    ScenarioServices() = savedServices_;
    GraphicDevice::TearDown();
  }

  // Lays the strings out as one page, each from its first line on, the first after the speaker's
  // name plate when a name is given; false when a character could not be shown.
  bool LayOut(const std::vector<std::string>& strings, std::string_view name = {}) {
    bool shown = true;
    for (const std::string& text : strings) {
      bool pageStart = true;
      size_t consumed = 0;
      if (!name.empty())
        shown = LayoutPageLine(pageStart, name, {}, consumed, true, font_, false) && shown;
      name = {};
      bool first = true;
      do {
        const size_t before = consumed;
        shown = LayoutPageLine(pageStart, {}, text, consumed, false, font_, first) && shown;
        first = false;
        if (consumed <= before) break;
      } while (consumed < text.size());
    }
    return shown;
  }
  bool LayOut(const std::string& text, std::string_view name = {}) {
    return LayOut(std::vector<std::string>{text}, name);
  }
  // A page of its own: the page state back to its defaults first.
  std::vector<std::vector<GlyphRecord>> RowsOfPage(const std::string& text, bool* shown = nullptr) {
    TheMessageState = MessageState{};
    const bool laidOut = LayOut(text);
    if (shown != nullptr) *shown = laidOut;
    return Rows();
  }

  // The queued glyphs of the page, row by row.
  std::vector<std::vector<GlyphRecord>> Rows() const {
    std::vector<std::vector<GlyphRecord>> rows;
    for (const GlyphRecord& glyph : TheMessageState.glyphQueue) {
      const int32_t row = (glyph.y - kFirstRow) / kLineAdvance;
      if (glyph.font != font_ || row < 0) continue;  // ruby
      if (rows.size() <= static_cast<size_t>(row)) rows.resize(static_cast<size_t>(row) + 1);
      rows[static_cast<size_t>(row)].push_back(glyph);
    }
    return rows;
  }

  static std::string Text(const std::vector<GlyphRecord>& row) {
    std::string text;
    for (const GlyphRecord& glyph : row) text += glyph.text;
    return text;
  }

  D3DFont* font_ = nullptr;
  std::string log_;

 private:
  MainSettings savedSettings_{};
  scenario_services savedServices_{};
};

}  // namespace message_layout_test
