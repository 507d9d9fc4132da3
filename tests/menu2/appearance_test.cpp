// Appearances on the headless device, cut from frame pictures whose parts have colours of their
// own: the nine-slice frame at two scales with its tiled centre, the arrows' three looks, the
// scroll thumb's parts, the cursor's pulse, the shared pictures' lifetime, and a pixel test.
#include "menu2/appearance.h"

#include <cmath>
#include <numbers>

#include "menu2/button_appearance.h"
#include "menu2/cursor_appearance.h"
#include "menu2/frame_appearance.h"
#include "menu2/scroll_bar_appearance.h"
#include "menu_device_fixture.h"

namespace {

using namespace menu2;

// Each part of each frame picture has a colour of its own, so one pixel read back tells which part
// of which picture was drawn there. The fully opaque alpha keeps these values unchanged by
// blending.
constexpr D3DCOLOR kCentreA = 0xFF3060C0, kCentreB = 0xFF2050A0;
constexpr D3DCOLOR kLeft = 0xFF00C000, kRight = 0xFF008000, kTop = 0xFFC00000, kBottom = 0xFF800000;
constexpr D3DCOLOR kCornerTopLeft = 0xFFFFFF00, kCorner = 0xFF808000;
constexpr D3DCOLOR kCap = 0xFFFFFFFF, kBody = 0xFF00FFFF, kDown = 0xFFFF00FF, kUp = 0xFFFF8000;
constexpr D3DCOLOR kLeftArrow = 0xFF80FF80, kRightArrow = 0xFF8080FF;
constexpr D3DCOLOR kAppearanceBackground = 0xFF202020;

// Writes the six frame pictures that the appearances load, after the base set-up has run. Where
// that set-up skips the test, no picture is written.
class AppearanceTest : public menu_test::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    if (IsSkipped()) return;
    // The two halves make tiling visible: the colour changes every 16 pixels and the pattern
    // repeats every 32.
    WritePicture("frame0.png", 32, 32,
                 [](uint32_t x, uint32_t) { return x < 16 ? kCentreA : kCentreB; });
    WritePicture("frame1.png", 16, 16, [](uint32_t x, uint32_t) { return x < 8 ? kLeft : kRight; });
    WritePicture("frame2.png", 16, 16, [](uint32_t, uint32_t y) { return y < 8 ? kTop : kBottom; });
    WritePicture("frame3.png", 16, 16,
                 [](uint32_t x, uint32_t y) { return x < 8 && y < 8 ? kCornerTopLeft : kCorner; });
    // Four quarters of 8 by 8: the thumb's cap and body above, the down and up arrows below. The
    // left and right arrows share frame5.png in the same way, as its two halves.
    WritePicture("frame4.png", 16, 16, [](uint32_t x, uint32_t y) {
      if (y < 8) return x < 8 ? kCap : kBody;
      return x < 8 ? kDown : kUp;
    });
    WritePicture("frame5.png", 16, 16,
                 [](uint32_t x, uint32_t) { return x < 8 ? kLeftArrow : kRightArrow; });
  }
  // Sets only position and scale; the other parameters keep their defaults.
  static AppearanceDrawParams At(float x, float y, float scale = 1.0f) {
    AppearanceDrawParams params;
    params.x = x;
    params.y = y;
    params.scale = scale;
    return params;
  }
};

// Vertices are read after a draw, and they carry the half-pixel shift of Direct3D 9: the corner
// reaches 8 pixels out, so its first x is -8 - 0.5 = -8.5 and its inner x is 0 - 0.5. The sixteen
// vertices are four for each corner, which makes index 12 the start of the last one. The centre's
// u is 100 / 32 = 3.125.
TEST_F(AppearanceTest, TheFrameBorderLiesOutsideAndScalesWithTheFrame) {
  CStandardFrameAppearance frame(100.0f, 40.0f, FrameOutsets{0, 0, 0, 0});
  AppearanceDrawParams params = At(0, 0);
  DrawAppearance(&frame, params);
  EXPECT_EQ(frame.CornerHalfWidth(), 8.0f);
  ASSERT_EQ(frame.corners().local.size(), 16u);
  EXPECT_EQ(frame.corners().local[0].x, -8.5f);
  EXPECT_EQ(frame.corners().local[2].x, -0.5f);
  EXPECT_EQ(frame.corners().local[12].y, 39.5f) << "the bottom-left corner starts at the bottom";
  ASSERT_EQ(frame.centre().local.size(), 4u);
  EXPECT_EQ(frame.centre().local[1].u, 3.125f) << "100 pixels of a 32-pixel picture tile";

  // Scale doubles the border from 8 to 16 but leaves the half-pixel shift alone: -16 - 0.5 =
  // -16.5, not -17.
  frame.SetScale(2.0f);
  DrawAppearance(&frame, params);
  EXPECT_EQ(frame.CornerHalfWidth(), 16.0f);
  EXPECT_EQ(frame.corners().local[0].x, -16.5f);
  const FloatRect outer = frame.GetOuterRect(params);
  EXPECT_EQ(outer.left, 0.0f) << "outsets of 0 keep the centre inside";
}

// The up arrow's quarter runs from 8 to 16 both ways, and the source rectangle stays one pixel
// inside it, 9 to 15. That 6-pixel width is centred on the draw position, hence x = -3. State 1
// moves the look by (1, 2) and state 2 by (-1, -2) from state 0.
TEST_F(AppearanceTest, ArrowsAreCutFromTheirQuartersAndMoveWithTheirState) {
  const CStandardButtonAppearance up(0);
  const FloatRect& source = up.look(0).sourceRect();
  EXPECT_EQ(source.left, 9.0f);
  EXPECT_EQ(source.top, 9.0f);
  EXPECT_EQ(source.right, 15.0f);
  EXPECT_EQ(source.bottom, 15.0f);
  EXPECT_EQ(up.look(0).x(), -3.0f);
  EXPECT_EQ(up.look(1).x() - up.look(0).x(), 1.0f);
  EXPECT_EQ(up.look(1).y() - up.look(0).y(), 2.0f);
  EXPECT_EQ(up.look(2).x() - up.look(0).x(), -1.0f);
  EXPECT_EQ(up.look(2).y() - up.look(0).y(), -2.0f);
  const CStandardButtonAppearance left(1);
  EXPECT_EQ(left.look(0).sourceRect().left, 1.0f);
  EXPECT_EQ(left.look(0).sourceRect().top, 1.0f);
  CStandardButtonAppearance right(3);
  AppearanceDrawParams params = At(50, 50);
  // Drawn at x = 50, the arrow is hit at 50 - 3 = 47 and no longer at 50 + 3 = 53: the left edge
  // belongs to it, the right edge does not.
  EXPECT_EQ(right.HitTest(47, 43, params), 1);
  EXPECT_EQ(right.HitTest(53, 50, params), 0) << "right edge outside";
}

// A ratio of 0.25 on a 200-pixel track gives a thumb of 50, which leaves 150 to travel. Position
// 500 is halfway through the default range, so the top is at 75 and the bottom at 125. Positions
// past the range are clamped, as 5000 becomes 1000.
TEST_F(AppearanceTest, TheScrollThumbStandsWhereThePositionPutsIt) {
  CStandardScrollBarAppearance bar(0, 200.0f, 0.0f, 0.0f, FrameOutsets{1, 0, 1, 0});
  bar.SetDefaultRange();
  bar.SetPosition(500);
  bar.SetThumbRatio(0.25f);
  AppearanceDrawParams params;
  const FloatRect thumb = bar.GetThumbRect(params);
  EXPECT_EQ(thumb.top, 75.0f);
  EXPECT_EQ(thumb.bottom, 125.0f);
  EXPECT_EQ(thumb.left, -8.0f);
  EXPECT_EQ(bar.HitThumb(0, 124.5f, params), 1);
  EXPECT_EQ(bar.HitThumb(0, 125.0f, params), 0) << "its bottom edge is outside";
  EXPECT_EQ(bar.HitBeforeThumb(0, 10.0f, params), 1);
  EXPECT_EQ(bar.HitAfterThumb(0, 130.0f, params), 1);
  bar.SetPosition(5000);
  EXPECT_EQ(bar.position(), 1000);

  // No position is set here, so the thumb stands at the start of its track and ends at 200 * 0.25
  // = 50, now measured along x.
  CStandardScrollBarAppearance across(1, 200.0f, 0.0f, 0.0f, FrameOutsets{1, 0, 1, 0});
  across.SetDefaultRange();
  across.SetThumbRatio(0.25f);
  const FloatRect turned = across.GetThumbRect(params);
  EXPECT_NEAR(turned.left, 0.0f, 1e-4f) << "horizontal: the track runs along x";
  EXPECT_NEAR(turned.right, 50.0f, 1e-4f);
}

// A range of one value would divide by zero: the thumb stands at the track's start.
TEST_F(AppearanceTest, AThumbOfAOneValueRangeStandsAtTheStart) {
  // Writes the inherited range fields directly, which makes the span 7 - 7 = 0.
  struct OneValue : CStandardScrollBarAppearance {
    OneValue() : CStandardScrollBarAppearance(0, 100.0f, 0, 0, FrameOutsets{0, 0, 0, 0}) {
      minimum_ = maximum_ = position_ = 7;
    }
  } bar;
  AppearanceDrawParams params;
  EXPECT_EQ(bar.GetThumbRect(params).top, 0.0f);
}

// The alpha is the top byte of the vertex colour. It starts at 0x60, is gone at pi / 4 and is back
// at pi / 2, which is one full period.
TEST_F(AppearanceTest, TheCursorPulsesWithAPeriodOfAQuarterTurnUnlessSteady) {
  CStandardCursorAppearance cursor(40.0f, 20.0f);
  AppearanceDrawParams params;
  struct Case {
    double time;
    uint32_t alpha;
  };
  const double pi = std::numbers::pi;
  for (const Case& c : {Case{0.0, 0x60}, Case{pi / 4, 0}, Case{pi / 2, 0x60}}) {
    cursor.time = c.time;
    DrawAppearance(&cursor, params);
    EXPECT_EQ(cursor.vertices()[0].colour >> 24, c.alpha) << c.time;
  }
  // The test never registers the cursor itself, yet the shared step reaches it. The loop left its
  // time at pi / 2, so 0.25 is added to that.
  GetAdvancables().AdvanceAll(0.25);
  EXPECT_DOUBLE_EQ(cursor.time, pi / 2 + 0.25) << "the tree's advance step moves it";
  cursor.Restart();
  // The time is set to the moment at which a pulsing cursor is invisible, so an alpha of 0x60 can
  // only come from the steady flag.
  cursor.steady = 1;
  cursor.time = pi / 4;
  DrawAppearance(&cursor, params);
  EXPECT_EQ(cursor.vertices()[0].colour, 0x604040A0u);
  EXPECT_EQ(cursor.vertices()[2].x, 39.5f);
}

TEST_F(AppearanceTest, FramePicturesLiveAsLongAsTheirLastHolder) {
  // A weak pointer watches the texture without holding it; a shared one would keep it alive past
  // the block and the expiry could not be seen.
  std::weak_ptr<D3DTexture> centre;
  {
    const CStandardFrameAppearance first(10, 10, FrameOutsets{});
    const CStandardFrameAppearance second(10, 10, FrameOutsets{});
    EXPECT_EQ(first.centre().image, second.centre().image);
    centre = first.centre().image;
  }
  EXPECT_TRUE(centre.expired());
  const CStandardFrameAppearance again(10, 10, FrameOutsets{});
  EXPECT_NE(again.centre().image, nullptr) << "loaded again";
}

// The frame's centre covers x 100 to 200 and y 80 to 140, with an 8-pixel border around it. Probes
// in the centre use y = 130, below the cursor that is drawn from y = 100 with a height of 20.
TEST_F(AppearanceTest, AFrameWithArrowsThumbAndCursorInPixels) {
  CStandardFrameAppearance frame(100.0f, 60.0f, FrameOutsets{0, 0, 0, 0});
  CStandardButtonAppearance up(0), down(2);
  down.SetState(1);
  CStandardScrollBarAppearance bar(0, 60.0f, 0.0f, 0.0f, FrameOutsets{1, 0, 1, 0});
  bar.SetDefaultRange();
  bar.SetThumbRatio(0.5f);
  CStandardCursorAppearance cursor(40.0f, 20.0f);
  menu_test::Probe* menu = Make("menu");
  // The callback runs inside DrawTree and captures the appearances by reference, so the tree has
  // to be drawn while they are in scope. Later draws cover earlier ones, which puts the cursor
  // over the frame.
  menu->onDraw = [&] {
    AppearanceDrawParams inFrame = At(100, 80), upAt = At(150, 40), downAt = At(150, 180),
                         barAt = At(240, 80), cursorAt = At(120, 100);
    DrawAppearance(&frame, inFrame);
    DrawAppearance(&up, upAt);
    DrawAppearance(&down, downAt);
    DrawAppearance(&bar, barAt);
    DrawAppearance(&cursor, cursorAt);
  };
  DrawTree(kAppearanceBackground);
  SaveArtefact("menu_tree_frame_appearance.png");
  struct Probe {
    const char* what;
    int x, y;
    D3DCOLOR colour;
  };
  // Tiling starts at x = 100: offsets 4, 20 and 36 fall in the first half, the second half and the
  // first half again. The pressed arrow is probed at (151, 182) because state 1 shifts it by (1,
  // 2). The thumb is half of the 60-pixel track, y 80 to 110, so y = 95 is its middle.
  const Probe probes[] = {
      {"centre", 104, 130, kCentreA},
      {"centre's second half", 120, 130, kCentreB},
      {"centre repeated", 136, 130, kCentreA},
      {"left edge", 96, 110, kLeft},
      {"right edge", 204, 110, kRight},
      {"top edge", 170, 76, kTop},
      {"bottom edge", 170, 144, kBottom},
      {"top-left corner", 96, 76, kCornerTopLeft},
      {"bottom-right corner", 204, 144, kCorner},
      {"up arrow", 150, 40, kUp},
      {"down arrow, pressed", 151, 182, kDown},
      {"thumb", 241, 95, kBody},
      {"background", 20, 20, kAppearanceBackground},
  };
  for (const Probe& p : probes) {
    EXPECT_TRUE(Near(Pixel(p.x, p.y), p.colour)) << p.what << ": " << std::hex << Pixel(p.x, p.y);
  }
  // The cursor's 0x60 of 0x4040A0 over the centre's second half.
  const D3DCOLOR under = Pixel(130, 110);
  // With alpha 96 / 255, about 0.376, red is 64 * 0.376 + 32 * 0.624 = 44 (0x2C) and green 64 *
  // 0.376 + 80 * 0.624 = 74 (0x4A). Blue is 0xA0 in both colours and stays.
  EXPECT_TRUE(Near(under, 0xFF2C4AA0)) << std::hex << under;
}

}  // namespace
