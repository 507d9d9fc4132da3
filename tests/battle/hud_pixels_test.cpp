// The head-up display drawn on the headless device at interface scales 1 and 1.5, in the layer
// slot's order over a grey field: three status panels (one per style, moved down from the top left
// so that all three show), the status icon column, the
// notice strip half faded in, the centred message, the command bar with its selection and a cover,
// and the lit item box; then the plain pause panel alone. Read back and kept as pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "battle/hud/center_messages.h"
#include "battle/hud/command_bar.h"
#include "battle/hud/item_box_panel.h"
#include "battle/hud/marker_states.h"
#include "battle/hud/notice_panel.h"
#include "battle/hud/pause_panels.h"
#include "battle/hud/status_icons.h"
#include "battle/hud/status_panel.h"
#include "media/graphic/render_guards.h"
#include "tests/battle/hud_fixture.h"
#include "tests/media/back_buffer_picture.h"

namespace hud_test {
namespace {

constexpr D3DCOLOR kField = 0xff808080;

bool near_colour(D3DCOLOR a, D3DCOLOR b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > 8)
      return false;
  return true;
}

class HudPixels : public HudWorld, public ::testing::WithParamInterface<double> {
 protected:
  void SetUp() override {
    scale_ = GetParam();
    HudWorld::SetUp();
  }

  // The pixel at a point of the 1024 x 576 canvas, scaled.
  D3DCOLOR At(float x, float y) const {
    const auto s = static_cast<float>(scale_);
    const auto px = static_cast<size_t>(x * s), py = static_cast<size_t>(y * s);
    return pixels_[py * width_ + px];
  }
  void Expect(float x, float y, D3DCOLOR colour, const char* what) const {
    EXPECT_TRUE(near_colour(At(x, y), colour))
        << what << " at " << x << ", " << y << ": " << std::hex << At(x, y) << " not " << colour;
  }

  void Keep(const std::string& name) {
    pixels_ = ReadBackBuffer();
    media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR,
                                      name + "_" + std::to_string(scale_).substr(0, 3) + ".png");
  }

  std::vector<D3DCOLOR> pixels_;
};

TEST_P(HudPixels, ThePanelsStandWhereThePlayerLooks) {
  const hud_layout_t layout = Layout();
  const float s = layout.s;
  std::vector<std::unique_ptr<orvane::battle::status_panel_t>> panels;
  for (int32_t style = 0; style < 3; ++style) {
    hud_layout_t placed = layout;
    placed.left = 560 * s;
    placed.top = (120 + static_cast<float>(style) * 100) * s;
    panels.push_back(std::make_unique<orvane::battle::status_panel_t>(placed));
    panels.back()->set_unit(ShownUnit(70, 100, 30, 20.0f * (style + 1), 2, 3));
  }
  orvane::battle::status_icons_t icons(layout);
  auto shown = ShownUnit(1, 1, 0, 0, 0, 0);
  for (const int32_t id : {1, 4, 9}) shown->status_entries()[id].active = true;
  icons.unit = shown;
  icons.request(0);
  icons.advance();
  orvane::battle::notice_panel_t notices(layout);
  notices.post_text("Notice");
  notices.advance(1.0 / 16);
  notices.advance(1.0 / 16);  // half faded in
  orvane::battle::center_messages_t messages(layout);
  const auto handle = messages.add("Centred");
  messages.advance(0.5);
  for (int32_t slot = 0; slot < 3; ++slot) control.slot_entries()[slot] = {0x100 + slot, {}, 3, 3};
  orvane::battle::command_bar_t bar(layout, host, control);
  host.selected = 5;
  bar.set_unit(shown);
  bar.set_slot_enabled(1, false);
  orvane::battle::item_box_panel_t box(layout, host);
  box.expect_delivery();

  device_->BeginScene();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kField, 1.0f, 0);
  {
    const orvane::graphic::sprite_state_guard_t sprite;
    const orvane::battle::layer_states_t states;
    notices.ticker.draw();
    box.draw();
    bar.draw();
    icons.draw();
    for (auto& panel : panels) panel->draw();
    messages.draw();
  }
  device_->EndScene();
  Keep("battle_hud_panels");

  for (int32_t style = 0; style < 3; ++style) {
    const float top = 120 + static_cast<float>(style) * 100;
    Expect(560 + 395, top + 5, kFrameColour, "status frame");
    Expect(560 + 116 + 120, top + 30, kBarColour, "HP bar at 70 of 100");
    Expect(560 + 116 + 200, top + 30, kFrameColour, "past the HP");
    Expect(560 + 113 + 35 + 10, top + 72.49f + 10, kBombColour, "second bomb");
    Expect(560 + 113 + 70 + 10, top + 72.49f + 10, kFrameColour, "no third bomb");
  }
  Expect(560 + 116 + 10, 120 + 48 + 5, kSegmentColour, "the one skill segment");
  Expect(20, 136, kIconColour, "first status icon");
  Expect(20, 136 + 2 * 29, kIconColour, "third status icon");
  Expect(20, 136 + 3 * 29, kField, "below the icons");
  // The strip: black at alpha 0x80, half faded in.
  Expect(4, 576 - 26, 0xff606060, "notice strip");
  Expect(4, 576 - 60, kField, "above the strip");
  Expect(512 + 280, 64, kBackdropColour, "message backdrop");
  const float x0 = 1024 - 232, y0 = 576 - 28;
  Expect(x0 + 35 * 5, y0, kSelectionColour, "selection on the skill");
  Expect(x0 + 35 * 1, y0, kCoverColour, "cover on the disabled slot");
  Expect(x0 + 35 * 3 + 17, y0 + 20, kBarBackColour, "bar background");
  Expect(1024 - 44, 576 - 49 - 56, kLitColour, "lit item box");
}

TEST_P(HudPixels, ThePausePanelIsCentred) {
  orvane::battle::std_pause_panel_t pause(Layout());
  device_->BeginScene();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kField, 1.0f, 0);
  {
    const orvane::graphic::sprite_state_guard_t sprite;
    const orvane::battle::layer_states_t states;
    pause.draw(1.0f);
  }
  device_->EndScene();
  Keep("battle_hud_pause");
  Expect(512, 288, kPauseColour, "centre");
  Expect(512 - 158, 288 - 78, kPauseColour, "top left corner");
  Expect(512 + 158, 288 + 78, kPauseColour, "bottom right corner");
  Expect(512 - 163, 288, kField, "left of it");
  Expect(512, 288 + 83, kField, "below it");
}

TEST_P(HudPixels, AMissingRecordLeavesItsPictureEmpty) {
  images().erase(std::remove_if(images().begin(), images().end(),
                                [](const orvane::imageinf_t& r) { return r.image_id == 339; }),
                 images().end());
  orvane::battle::std_pause_panel_t pause(Layout());
  EXPECT_TRUE(pause.quad.empty());
  EXPECT_EQ(pause.position.x, 0.0f);
  device_->BeginScene();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kField, 1.0f, 0);
  pause.draw(1.0f);
  device_->EndScene();
  pixels_ = ReadBackBuffer();
  Expect(512, 288, kField, "nothing drawn");
}

INSTANTIATE_TEST_SUITE_P(Scales, HudPixels, ::testing::Values(1.0, 1.5));

}  // namespace
}  // namespace hud_test
