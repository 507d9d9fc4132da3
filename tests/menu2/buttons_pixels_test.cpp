// Button groups on the headless device: resting and hovered images, the pulsing highlight over a
// hovered button, and the separate highlight pass.
#include <cmath>

#include "menu2/buttons.h"
#include "menu2/buttons_highlight.h"
#include "menu_device_fixture.h"
#include "solid_quad.h"

namespace {

using namespace menu2;
using orvane::button_t;
using orvane::buttons_t;
using orvane::image_quad_t;

constexpr D3DCOLOR kRest = 0xFFC02020, kHover = 0xFF20C020, kBackground = 0xFF000000;

// The highlight's colour 0x4040A0 at alpha 0x60 over a colour.
D3DCOLOR Highlighted(D3DCOLOR under) {
  const auto mix = [under](int shift, int over) {
    const int below = static_cast<int>((under >> shift) & 0xFF);
    return static_cast<D3DCOLOR>((over * 0x60 + below * (255 - 0x60)) / 255) << shift;
  };
  return 0xFF000000 | mix(16, 0x40) | mix(8, 0x40) | mix(0, 0xA0);
}

class ButtonsPixelTest : public menu_test::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    if (IsSkipped()) return;
    group_ = buttons_t::create(nullptr);
    const auto add = [this](uintptr_t key, float left, uint32_t flags) {
      group_->buttons.push_back(
          button_t::with_id(key, flags, nullptr,
                            {menu_test::SolidQuad(left, 60, left + 80, 100, kRest),
                             {},
                             menu_test::SolidQuad(left, 60, left + 80, 100, kHover)}));
    };
    add(1, 40, orvane::kButtonHighlight | orvane::kButtonHighlightInDraw);
    add(2, 200, orvane::kButtonHighlight);
  }
  void TearDown() override {
    group_.reset();
    DeviceTest::TearDown();
  }
  void Hover(int32_t x, int32_t y) {
    group_->Input(SInputEvent{INPUT_POINTER, kPhaseRelease, x, y}, 0);
  }
  // The pulse advances by the time since it was last drawn, which a loaded machine stretches: the
  // next draw shows it where it stands.
  static void HoldPulse() { orvane::hover_highlight().last_advance = HUGE_VAL; }

  std::shared_ptr<buttons_t> group_;
};

TEST_F(ButtonsPixelTest, AHoveredButtonShowsItsHoverImageUnderThePulsingHighlight) {
  DrawTree(kBackground);
  EXPECT_TRUE(Near(Pixel(80, 80), kRest));
  EXPECT_TRUE(Near(Pixel(240, 80), kRest));

  Hover(80, 80);
  HoldPulse();
  DrawTree(kBackground);
  SaveArtefact("buttons_hover.png");
  EXPECT_TRUE(Near(Pixel(80, 80), Highlighted(kHover)));
  EXPECT_TRUE(Near(Pixel(41, 61), Highlighted(kHover))) << "the highlight covers the button";
  EXPECT_TRUE(Near(Pixel(240, 80), kRest));
  EXPECT_TRUE(Near(Pixel(80, 50), kBackground));

  // The second button pulses only in the separate pass.
  Hover(240, 80);
  HoldPulse();
  DrawTree(kBackground);
  EXPECT_TRUE(Near(Pixel(240, 80), kHover));
  EXPECT_TRUE(Near(Pixel(80, 80), kRest));
  device_->BeginScene();
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);  // as a screen's 2D pass has it
  const uint32_t z = State(D3DRS_ZENABLE);
  HoldPulse();
  group_->draw_flagged();
  EXPECT_EQ(State(D3DRS_ZENABLE), z) << "the device state comes back";
  device_->EndScene();
  pixels_ = headless_device::ReadBackBuffer(device_);
  EXPECT_TRUE(Near(Pixel(240, 80), Highlighted(kHover)));
}

TEST_F(ButtonsPixelTest, TheHighlightFadesWithThePulse) {
  Hover(80, 80);
  orvane::hover_highlight_t& highlight = orvane::hover_highlight();
  highlight.wave.phase = std::acos(0.5);  // half strength
  HoldPulse();
  DrawTree(kBackground);
  const D3DCOLOR half = Pixel(80, 80);
  EXPECT_FALSE(Near(half, Highlighted(kHover), 4));
  EXPECT_FALSE(Near(half, kHover, 4));
}

}  // namespace
