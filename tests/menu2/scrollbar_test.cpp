/*
 * Checks a scroll bar's geometry twice: first on a bar built by hand, then on one that a menu owns
 * and lays out. The bar's size comes from a table of image records that the fixture puts behind a
 * replaced service function, with a matching picture on disk. A bar's position runs from 0 to 1000
 * and is mapped onto its track. The expected rectangles follow from that mapping plus the
 * picture's origin, and the last test finds the same numbers in drawn pixels.
 */
#include "menu2/scrollbar.h"

#include <cfloat>

#include "core/canvas.h"
#include "media/graphic/texture_family.h"
#include "menu_widget_fixture.h"
#include "services/game_database.h"

namespace {

using menu2::AppearanceDrawParams;
using orvane::imageinf_t;
using orvane::scrollbar_t;

// At namespace scope because the replaced service returns a span, which only views the records:
// they must outlive each call. A test that clears the table changes what later lookups see.
std::vector<imageinf_t> table;

class ScrollBarTest : public menu_test::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    if (IsSkipped()) return;
    saved_ = GameDatabaseServices().btl_images;
    GameDatabaseServices().btl_images = [] { return std::span<const imageinf_t>(table); };
    CanvasScale = 1.0;
    imageinf_t thumb;
    thumb.image_id = scrollbar_t::kThumbImage;
    thumb.origin_x = -8;  // the picture is centred on the bar's point
    thumb.origin_y = -16;
    thumb.right = 16;
    thumb.bottom = 32;
    std::snprintf(thumb.file, sizeof thumb.file, "thumb.png");
    table = {thumb};
    WritePicture("thumb.png", 16, 32, [](uint32_t, uint32_t) { return 0xFFE02020u; });
  }
  void TearDown() override {
    // The bars belong to the menus, so the menus go before unused textures are released; the
    // device goes last, in the base.
    GameDatabaseServices().btl_images = saved_;
    table.clear();
    menus_.clear();
    // The cached textures go with this test's device.
    orvane::graphic::texture_cache().release_unused();
    MenuTest::TearDown();
  }

  AppearanceDrawParams params_;

 private:
  decltype(game_database_services::btl_images) saved_ = nullptr;
};

TEST_F(ScrollBarTest, TheThumbTravelsTheTrackFromMinimumToMaximum) {
  scrollbar_t bar(100, 50, 200);
  bar.SetDefaultRange();
  // Top is 50 - 16 + 200 * position / 1000, so position 500 gives 34 + 100 = 134.
  const struct {
    int32_t position;
    float top;
  } cases[] = {{0, 34}, {500, 134}, {1000, 234}};
  for (const auto& c : cases) {
    bar.SetPosition(c.position);
    const menu2::FloatRect thumb = bar.GetThumbRect(params_);
    EXPECT_EQ(thumb.top, c.top) << c.position;
    EXPECT_EQ(thumb.bottom, c.top + 32) << c.position;
    EXPECT_EQ(thumb.left, 92.0f);
    EXPECT_EQ(thumb.right, 108.0f);
    EXPECT_EQ(bar.thumb_quad().offset_y, c.top - 34);
  }
  // The bar spans the thumb's whole reach, from 50 - 16 = 34 to 250 - 16 + 32 = 266. With the
  // thumb at the end, the part after it is empty.
  EXPECT_EQ(bar.GetBarRect(params_), (menu2::FloatRect{92, 34, 108, 266}));
  EXPECT_EQ(bar.GetBeforeThumbRect(params_), (menu2::FloatRect{92, 34, 108, 234}));
  EXPECT_EQ(bar.GetAfterThumbRect(params_), (menu2::FloatRect{92, 266, 108, 266}));
  EXPECT_EQ(bar.ratio(), 32.0f / 200.0f);
  EXPECT_EQ(bar.HitThumb(100, 240, params_), 1);
  EXPECT_EQ(bar.HitBeforeThumb(100, 100, params_), 1);
}

TEST_F(ScrollBarTest, WithoutItsImageTheBarHasNoParts) {
  table.clear();
  scrollbar_t bar(100, 50, 200);
  EXPECT_EQ(bar.thumb_image(), nullptr);
  EXPECT_EQ(bar.GetThumbRect(params_), menu2::FloatRect{});
  EXPECT_EQ(bar.GetBarRect(params_), menu2::FloatRect{});
  // Even the corner of an all-zero rectangle counts as a miss.
  EXPECT_EQ(bar.HitThumb(0, 0, params_), 0);
  EXPECT_EQ(bar.HitBar(0, 0, params_), 0);
  device_->BeginScene();
  bar.Draw(params_);  // nothing to draw
  device_->EndScene();
}

TEST_F(ScrollBarTest, ANullTrackKeepsTheThumbAtTheTop) {
  scrollbar_t bar(100, 50, 0);
  bar.SetDefaultRange();
  bar.SetPosition(1000);
  EXPECT_EQ(bar.GetThumbRect(params_).top, 34.0f);
  // With no track to divide by, the ratio is the smallest normal float and not 32 / 0.
  EXPECT_EQ(bar.ratio(), FLT_MIN);
  EXPECT_EQ(bar.GetScale(), 0.0f);
}

TEST_F(ScrollBarTest, AMenuLaysItsBarOutAndScalesTheDrag) {
  menu2::CMenu2& menu = Make({10, 20}, {100, 120}, 20);
  menu.SetFrameShown(false);
  const auto bar = std::make_shared<scrollbar_t>(120, 36, 88);
  menu.SetScrollBarAppearance(0, bar);
  // Twenty rows of 24 make 480, of which 120 show, leaving 360 to scroll.
  menu.SetScroll(0, 180);  // half of 360
  menu.AutoSize();
  EXPECT_EQ(bar->position(), 500);
  EXPECT_EQ(bar->trackLength(), 120.0f - 16.0f);
  EXPECT_EQ(bar->GetScale(), 104.0f / 88.0f);
  EXPECT_EQ(bar->GetThumbRect(params_).top, 20.0f + 44.0f);
  // The thumb covers 64 to 96 here, so y 70 is on it and y 30 is above it.
  EXPECT_EQ(menu.HitTest({120, 70}), (menu2::GridT{menu2::kHitThumb, 0}));
  EXPECT_EQ(menu.HitTest({120, 30}), (menu2::GridT{menu2::kHitBeforeThumb, 0}));
}

TEST_F(ScrollBarTest, AListPageSlidesTheThumbPictureAlongItsMenu) {
  menu2::CMenu2& menu = Make({40, 40}, {200, 120}, 20);
  menu.SetScrollBarAppearance(0, std::make_shared<scrollbar_t>(260, 56, 88));
  menu.inTopGroup = 1;
  menu.OnTopGroup(true);
  // Column 260 is the bar's own x, the middle of the 16 wide picture. Rows are gathered downwards,
  // so the first is the thumb's top.
  const auto thumbRows = [this] {
    std::vector<int> rows;
    for (int y = 0; y < static_cast<int>(ui_test::kHeight); ++y)
      if (Near(Pixel(260, y), 0xFFE02020u)) rows.push_back(y);
    return rows;
  };
  DrawTree(0xFF000000);
  SaveArtefact("list_page_top.png");
  std::vector<int> rows = thumbRows();
  ASSERT_EQ(rows.size(), 32u);
  EXPECT_EQ(rows.front(), 40);

  // 1000 is past the 360 that can be scrolled; the thumb must stop at the track's end, 88 below
  // its start.
  menu.SetScroll(0, 1000);  // to the end
  DrawTree(0xFF000000);
  rows = thumbRows();
  ASSERT_EQ(rows.size(), 32u);
  EXPECT_EQ(rows.front(), 40 + 88);
}

}  // namespace
