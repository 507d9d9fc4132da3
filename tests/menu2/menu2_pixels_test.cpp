// A whole menu on the headless device, from frame pictures whose parts have colours of their own.
#include <array>

#include "menu_widget_fixture.h"

namespace {

using menu2::CMenu2;
using menu2::CMenu2Item;

constexpr D3DCOLOR kCentre = 0xFF303030, kBorder = 0xFF00A000;
constexpr D3DCOLOR kCap = 0xFFFFFFFF, kBody = 0xFF00FFFF, kDown = 0xFFFF00FF, kUp = 0xFFFF8000;
constexpr D3DCOLOR kEven = 0xFFE0E000, kOdd = 0xFF0000E0, kHeader = 0xFFE00000;

class MenuPixelTest : public menu_test::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    if (IsSkipped()) return;
    WritePicture("frame0.png", 16, 16, [](uint32_t, uint32_t) { return kCentre; });
    for (const char* name : {"frame1.png", "frame2.png", "frame3.png", "frame5.png"})
      WritePicture(name, 16, 16, [](uint32_t, uint32_t) { return kBorder; });
    WritePicture("frame4.png", 16, 16, [](uint32_t x, uint32_t y) {
      if (y < 8) return x < 8 ? kCap : kBody;
      return x < 8 ? kDown : kUp;
    });
  }
  // How many pixels of a rectangle are near the colour.
  int Count(D3DCOLOR colour, int l, int t, int r, int b) const {
    int count = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) count += Near(Pixel(x, y), colour) ? 1 : 0;
    return count;
  }
};

TEST_F(MenuPixelTest, AScrolledGridWithHeadersFrameBarArrowsAndCursor) {
  // Three columns of 80, a header row of 24 and four rows shown, scrolled by 30 pixels.
  CMenu2& menu = Make({40, 48}, {240, 120}, 12, 3);
  for (int c = 0; c < 3; ++c) menu.SetColumnHeader(c, CMenu2Item::Construct("head"));
  menu.callbacks.itemDraw = [this](const CMenu2& self, const CMenu2Item::SDrawParam& p) {
    if (p.y == self.y) {  // a column header
      Fill(p.x, p.y, p.x + p.width, p.y + p.height / 2, kHeader);
      return;
    }
    const bool odd = (p.item->text.back() - '0') % 2 != 0;
    Fill(p.x, p.y, p.x + p.width / 2, p.y + p.height, odd ? kOdd : kEven);
  };
  menu.inTopGroup = 1;
  menu.OnTopGroup(true);
  menu.OnFocus(true);
  menu.SetScroll(0, 30);
  menu.SetCursor({1, 2});
  DrawTree(0xFF000000);
  SaveArtefact("menu_grid.png");

  EXPECT_TRUE(Near(Pixel(50, 52), kHeader));
  EXPECT_FALSE(Near(Pixel(50, 68), kOdd)) << "row 1 reaches into the header row";
  EXPECT_TRUE(Near(Pixel(50, 75), kOdd));
  EXPECT_TRUE(Near(Pixel(50, 95), kEven));
  EXPECT_TRUE(Near(Pixel(210, 150), kEven));  // row 4 of the third column
  EXPECT_FALSE(Near(Pixel(50, 172), kOdd)) << "row 5 reaches below the item area";
  EXPECT_EQ(Count(kEven, 0, 0, 320, 48), 0);  // row 0 is scrolled away entirely

  const D3DCOLOR cursor = Pixel(185, 100);
  EXPECT_FALSE(Near(cursor, Pixel(185, 125))) << "the cursor cell looks like the others";
  EXPECT_GT(Count(kBody, 280, 60, 320, 180), 0) << "no scroll thumb right of the menu";
  EXPECT_GT(Count(kUp, 120, 20, 200, 48), 0) << "no up arrow above the menu";
  EXPECT_GT(Count(kDown, 120, 168, 200, 200), 0) << "no down arrow below the menu";

  menu2::GetAdvancables().AdvanceAll(0.4);  // the cursor pulses
  DrawTree(0xFF000000);
  EXPECT_FALSE(Near(Pixel(185, 100), cursor, 2));
}

}  // namespace
