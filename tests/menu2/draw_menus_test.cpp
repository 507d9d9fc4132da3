// Drawing the tree: one plain pass for one group, stencil layers when groups overlap (the layer
// numbers of each depth-stencil format), hidden and floor-cut widgets, a widget made while drawing,
// a dialog over a menu in pixels, and clipping by scissor or viewport.
#include "menu2/draw_menus.h"

#include "menu2/clip_guard.h"
#include "menu2/menu_input.h"
#include "menu_device_fixture.h"

namespace {

using namespace menu2;
using menu_test::Probe;

// Dark grey with 0x40 in each colour channel; the half-transparent dialog colour expected further
// down is worked out from this value.
constexpr D3DCOLOR kBackground = 0xFF404040;

// Tests make probes, hang recorders on their onDraw hooks, draw the tree once with DrawTree and
// then compare what was recorded. The recording has to happen inside the hook, because the render
// states that tell the passes apart are put back by the time DrawTree returns.
class DrawMenusTest : public menu_test::DeviceTest {
 protected:
  // Each probe notes the stencil state it is drawn with: in the mask pass (depth test NEVER) the
  // reference; in the colour pass 0 for no stencil test, else the reference.
  struct Seen {
    // Lists rather than single values, so that comparing with a one-element vector checks the
    // number of draws as well as the state: a second draw in the same pass would add an entry and
    // fail the test.
    std::vector<uint32_t> mask, colour;
  };
  // The hook keeps the bare `seen` pointer, so the record must stay at its address until the
  // drawing is over. Assigning onDraw replaces an earlier hook, and a test that sets its own
  // afterwards stops the recording for that probe.
  void Watch(Probe* p, Seen* seen) {
    p->onDraw = [this, seen] {
      // The stencil switch is asked first, since the depth function marks the mask pass only while
      // layering is on. UINT32_MAX stands for the plain pass because it cannot be mistaken for a
      // layer number.
      if (State(D3DRS_STENCILENABLE) == 0) {
        seen->colour.push_back(UINT32_MAX);  // plain pass
      } else if (State(D3DRS_ZFUNC) == D3DCMP_NEVER) {
        seen->mask.push_back(State(D3DRS_STENCILREF));
      } else {
        // With D3DCMP_ALWAYS the reference takes no part in the comparison, so 0 is noted instead
        // of whatever value is still set on the device.
        seen->colour.push_back(State(D3DRS_STENCILFUNC) == D3DCMP_ALWAYS ? 0
                                                                         : State(D3DRS_STENCILREF));
      }
    };
  }
  // `count` probes, each in a group of its own above the last.
  std::vector<Probe*> Groups(int count, std::vector<Seen>* seen) {
    // Sized before the loop because Watch stores the address of each element; growing the vector
    // inside the loop could move the elements and leave the earlier hooks pointing at freed
    // memory.
    seen->resize(count);
    std::vector<Probe*> made;
    for (int i = 0; i < count; ++i) {
      Probe* p = Make("g" + std::to_string(i));
      // Each new group goes on top, so index 0 is the lowest group and count - 1 the highest.
      p->NewTopGroup();
      Watch(p, &(*seen)[i]);
      made.push_back(p);
    }
    return made;
  }
};

TEST_F(DrawMenusTest, OneGroupDrawsOncePerFrameWithoutStencil) {
  std::vector<Seen> seen(2);
  Watch(Make("a"), &seen[0]);
  Watch(Make("b"), &seen[1]);
  DrawTree(kBackground);
  for (const Seen& s : seen) {
    EXPECT_TRUE(s.mask.empty());
    EXPECT_EQ(s.colour, std::vector<uint32_t>{UINT32_MAX});
  }
  EXPECT_EQ(probes[0]->drawFrame, GetMenuRoot()->previousDrawFrame)
      << "drawn in the frame just ended";
  EXPECT_EQ(State(D3DRS_ZFUNC), static_cast<uint32_t>(D3DCMP_LESSEQUAL)) << "states come back";
}

TEST_F(DrawMenusTest, TwentyGroupsOnFourStencilBitsShareTheHighestLayerBelowTheTop) {
  // Four stencil bits hold the values 0 to 15, too few for twenty groups to have a layer each.
  SetDepthStencilReportForTest(true, D3DFMT_D24X4S4);
  std::vector<Seen> seen;
  Groups(20, &seen);
  DrawTree(kBackground);
  for (int i = 0; i < 20; ++i) {
    // The top group takes 15. The others count up from 2 and stop at 14: group 0 gets 2, group 11
    // gets 13, and groups 12 to 18 share 14.
    const uint32_t layer = i == 19 ? 15 : std::min(2 + i, 14);
    EXPECT_EQ(seen[i].mask, std::vector<uint32_t>{layer}) << "group " << i;
    // The top group has nothing above it that could hide it, so its colour pass needs no stencil
    // comparison and is noted as 0, although its mask pass wrote 15.
    EXPECT_EQ(seen[i].colour, std::vector<uint32_t>{i == 19 ? 0 : layer}) << "group " << i;
  }
  EXPECT_EQ(State(D3DRS_STENCILENABLE), 0u);
}

TEST_F(DrawMenusTest, OneStencilBitLeavesEveryLowerGroupAtZero) {
  // One stencil bit leaves the values 0 and 1: the top group takes 1 and both lower groups have to
  // share 0.
  SetDepthStencilReportForTest(true, D3DFMT_D15S1);
  std::vector<Seen> seen;
  Groups(3, &seen);
  DrawTree(kBackground);
  EXPECT_EQ(seen[0].mask, std::vector<uint32_t>{0});
  EXPECT_EQ(seen[1].mask, std::vector<uint32_t>{0});
  EXPECT_EQ(seen[2].mask, std::vector<uint32_t>{1});
  // With 255 as the highest value there is room for three groups, and the first layer is 255 - 3 =
  // 252.
  EXPECT_EQ(LayersFor(255, 3).start, 252);
}

TEST_F(DrawMenusTest, WithoutAStencilEveryGroupGoesInThePlainPass) {
  SetDepthStencilReportForTest(false, D3DFMT_UNKNOWN);
  std::vector<Seen> seen;
  Groups(2, &seen);
  DrawTree(kBackground);
  EXPECT_EQ(seen[0].colour, std::vector<uint32_t>{UINT32_MAX});
  EXPECT_EQ(GetMenuRoot()->stencilAvailable, -1);
}

TEST_F(DrawMenusTest, HiddenOrFloorCutWidgetsAreNeitherDrawnNorCounted) {
  std::vector<Seen> seen;
  std::vector<Probe*> g = Groups(3, &seen);
  g[0]->shown = 0;
  // Group 0 is hidden by its own flag and group 1 lies below the floor, so two different reasons
  // for leaving a widget out are tested in one frame.
  CWidget::SetFloorGroup(g[2]);
  DrawTree(kBackground);
  EXPECT_EQ(g[0]->draws + g[1]->draws, 0);
  EXPECT_EQ(seen[2].colour, std::vector<uint32_t>{UINT32_MAX}) << "one group left: plain pass";
  EXPECT_NE(g[0]->drawFrame, GetMenuRoot()->previousDrawFrame) << "so no input next frame";
  // The floor is set through the class and not on this test's tree, so it is cleared for the tests
  // that follow. The checks above are EXPECTs, which do not return early, so this line is reached
  // even when one fails.
  CWidget::SetFloorGroup(nullptr);
}

TEST_F(DrawMenusTest, AWidgetThatGoesWhileLayeredIsDrawnNoMore) {
  std::vector<Seen> seen;
  std::vector<Probe*> g = Groups(3, &seen);
  Probe* leaving = g[1];
  // This replaces the recorder set by Groups, so seen[1] stays empty. The probe is taken out of
  // the list in the middle of its own draw, and DrawTree must not use it in the pass that follows.
  leaving->onDraw = [&] {
    std::erase_if(probes, [&](const auto& p) { return p.get() == leaving; });
  };
  DrawTree(kBackground);
  // One mask entry and one colour entry: the lower group still goes through both passes after its
  // neighbour has gone.
  EXPECT_EQ(seen[0].mask.size() + seen[0].colour.size(), 2u);
  // 0 and not UINT32_MAX: the frame stays layered to its end although two groups are left.
  EXPECT_EQ(seen[2].colour, std::vector<uint32_t>{0});
  EXPECT_EQ(probes.size(), 2u);
}

TEST_F(DrawMenusTest, AWidgetMadeWhileDrawingIsDrawnInTheSameFrame) {
  Probe* maker = Make("maker");
  Probe* made = nullptr;
  maker->onDraw = [&] {
    // The check for null keeps a further draw of the maker from adding a second widget.
    if (made == nullptr) made = Make("made");
  };
  DrawTree(kBackground);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->draws, 1);
  EXPECT_EQ(maker->draws, 1);
}

// The menu shows only where the dialog's pixels are fully transparent: not even under its
// half-transparent ones.
TEST_F(DrawMenusTest, ADialogOverAMenuHidesItUnderEveryPixelItDraws) {
  // The top byte is alpha: 0x00 for see-through, 0x80 for half and 0xFF for solid. The expected
  // blend is the mean per channel: 0x20 and 0x40 give 0x30, 0xC0 and 0x40 give 0x80. Had the menu
  // been drawn beneath, its red of 0xC0 would raise the first channel well above 0x30.
  constexpr D3DCOLOR kMenu = 0xFFC02020, kSeeThrough = 0x00FFFFFF, kHalf = 0x802020C0,
                     kSolid = 0xFF20C020;
  // Half of 0x2020C0 over half of the background, with no trace of the menu's red.
  constexpr D3DCOLOR kHalfOverBackground = 0xFF303080;
  Probe* menu = Make("menu");
  menu->onDraw = [&] { Fill(40, 40, 280, 200, kMenu); };
  Probe* dialog = Make("dialog");
  dialog->NewTopGroup();
  dialog->onDraw = [&] {
    Fill(60, 60, 120, 180, kSeeThrough);
    Fill(120, 60, 180, 180, kHalf);
    Fill(180, 60, 240, 180, kSolid);
  };
  DrawTree(kBackground);
  SaveArtefact("menu_tree_dialog_over_menu.png");
  // The samples follow the dialog's three strips from left to right: x = 90 is see-through, 150
  // half, 210 solid, and 260 lies right of the dialog but still on the menu, which ends at 280.
  EXPECT_TRUE(Near(Pixel(90, 120), kMenu)) << std::hex << Pixel(90, 120);
  EXPECT_TRUE(Near(Pixel(150, 120), kHalfOverBackground)) << std::hex << Pixel(150, 120);
  EXPECT_TRUE(Near(Pixel(210, 120), kSolid)) << std::hex << Pixel(210, 120);
  EXPECT_TRUE(Near(Pixel(260, 120), kMenu)) << "outside the dialog";
  EXPECT_TRUE(Near(Pixel(20, 20), kBackground));
}

TEST_F(DrawMenusTest, TheRootsTextBalloonIsDrawnOverTheMenusAndReleasedByItsToken) {
  constexpr D3DCOLOR kBalloon = 0xFFE0E0E0;
  WritePicture("baloon.png", 64, 64,
               [](uint32_t x, uint32_t y) { return x < 48 && y < 48 ? kBalloon : D3DCOLOR{0}; });
  Probe* menu = Make("menu");
  // The menu fills the whole screen, so the balloon's colour can be found only if the balloon is
  // drawn after it.
  menu->onDraw = [&] { Fill(0, 0, ui_test::kWidth, ui_test::kHeight, 0xFF2020C0); };
  CWidgets* root = GetMenuRoot();
  // An empty text shows nothing and yields token 0, which is why a real balloon's token is checked
  // against 0 below.
  EXPECT_EQ(root->ShowTextBalloon("", 100, 100), 0u);
  const uint32_t token = root->ShowTextBalloon("help", 100.4f, 100.6f);
  ASSERT_NE(token, 0u);
  // The request alone is not enough for the checks below: time has to pass in AdvanceMenus before
  // shownBalloon is looked at.
  AdvanceMenus(root, 0.6);
  ASSERT_NE(root->shownBalloon, nullptr);
  EXPECT_EQ(root->balloonOwner, token);
  EXPECT_EQ(root->shownBalloon->anchorY, 101) << "the anchor rounds half up";
  EXPECT_NE(root->shownBalloon->flags & kBalloonHidden, 0u) << "left out of the shared pass";
  DrawTree(kBackground);
  const RECT& r = root->shownBalloon->rect;
  EXPECT_TRUE(Near(Pixel(r.left + 20, r.top + 20), kBalloon))
      << std::hex << Pixel(r.left + 20, r.top + 20);
  // Release goes by token, so a caller holding an outdated or foreign one cannot close a balloon
  // that belongs to somebody else.
  root->ReleaseBalloon(token + 1);
  EXPECT_NE(root->shownBalloon, nullptr) << "another token";
  root->ReleaseBalloon(token);
  EXPECT_EQ(root->shownBalloon, nullptr);
}

TEST_F(DrawMenusTest, ClippingUsesTheScissorRectangleAndPutsItBack) {
  {
    // The guard sits in a block of its own because leaving the block is what ends the clipping;
    // the last check has to come after that.
    ClipGuard guard;
    ASSERT_TRUE(BeginClip(&guard, RECT{10, 20, 110, 120}));
    EXPECT_TRUE(guard.scissorActive);
    RECT scissor{};
    device_->GetScissorRect(&scissor);
    EXPECT_EQ(scissor.right, 110);
    EXPECT_EQ(State(D3DRS_SCISSORTESTENABLE), 1u);
  }
  EXPECT_EQ(State(D3DRS_SCISSORTESTENABLE), 0u);
}

class ViewportClipTest : public DrawMenusTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp, so that the missing scissor support is already in force while the
    // device is being set up.
    SetScissorCapForTest(false);
    DrawMenusTest::SetUp();
  }
};

TEST_F(ViewportClipTest, WithoutScissorTheViewportClipsWithDepthToAThousand) {
  Probe* wide = Make("wide");
  D3DVIEWPORT9 seen{};
  wide->onDraw = [&] {
    ClipGuard guard;
    ASSERT_TRUE(BeginClip(&guard, RECT{100, 50, 200, 150}));
    EXPECT_TRUE(guard.viewportActive);
    device_->GetViewport(&seen);
    // Fills the whole screen on purpose, so that the viewport alone decides which pixels change.
    Fill(0, 0, ui_test::kWidth, ui_test::kHeight,
         0xFF20C020);  // at depth 0: drawn within the clamped range
  };
  DrawTree(kBackground);
  // The viewport takes a corner and a size where the clip takes edges: the width is 200 - 100 =
  // 100.
  EXPECT_EQ(seen.X, 100u);
  EXPECT_EQ(seen.Width, 100u);
  EXPECT_EQ(seen.MaxZ, 1000.0f) << "kept as set";
  EXPECT_TRUE(Near(Pixel(150, 100), 0xFF20C020));
  EXPECT_TRUE(Near(Pixel(90, 100), kBackground)) << "clipped";
  D3DVIEWPORT9 after{};
  device_->GetViewport(&after);
  // The guard ended with the draw hook, so the full width must be back by now.
  EXPECT_EQ(after.Width, ui_test::kWidth);
}

}  // namespace
