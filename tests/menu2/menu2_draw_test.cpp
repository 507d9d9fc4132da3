#include "core/launch_settings.h"
#include "menu_widget_fixture.h"

namespace {

using menu2::CMenu2;
using menu2::CMenu2Item;
using menu_test::MenuTest;

TEST_F(MenuTest, AFractionalScrollDrawsNothingOfTheRowAbove) {
  CMenu2& menu = Make({10, 20}, {100, 72}, 10);
  Record(menu);
  menu.SetScroll(0, 13);  // more than half of row 0 is above the area
  DrawMenu(menu);
  ASSERT_FALSE(drawn_.empty());
  EXPECT_EQ(drawn_.front().text, "row 1");
  EXPECT_EQ(drawn_.front().y, 20.0f + 24.0f - 13.0f);
  // Rows start while they are above the last pixel row: 1, 2 and the partly shown 3.
  EXPECT_EQ(drawn_.size(), 3u);
  EXPECT_EQ(drawn_.back().text, "row 3");
}

TEST_F(MenuTest, AMenuOutsideTheTopGroupDrawsGreyedWithoutArrows) {
  CMenu2& menu = Make({10, 20}, {100, 72}, 10);
  Record(menu);
  const struct {
    uint8_t inTop, focused;
    int32_t state;
    bool downArrow;
  } cases[] = {{0, 0, 2, false}, {1, 0, 1, true}, {1, 1, 0, true}};
  for (const auto& c : cases) {
    menu.inTopGroup = c.inTop;
    menu.OnTopGroup(c.inTop != 0);
    menu.OnFocus(c.focused != 0);
    drawn_.clear();
    DrawMenu(menu);
    ASSERT_FALSE(drawn_.empty());
    EXPECT_EQ(drawn_.front().state, c.state);
    EXPECT_EQ(menu.arrowEnabled[2] != 0, c.downArrow);
    EXPECT_EQ(menu.arrowEnabled[0], 0);  // nothing above to scroll to
  }
}

TEST_F(MenuTest, AnItemDrawsClipLevelEndsWithItsCell) {
  CMenu2& menu = Make({10, 20}, {100, 72}, 3);
  std::vector<int32_t> levels;
  menu.callbacks.itemDraw = [&levels](const CMenu2&, const CMenu2Item::SDrawParam& p) {
    levels.push_back(p.clip->level);
    p.clip->Apply(3);  // and never switches back
  };
  DrawMenu(menu);
  EXPECT_EQ(levels, (std::vector<int32_t>{0, 0, 0}));

  menu2::ClipScope scope;
  menu.RunPendingPasses();
  scope.region = menu.clipRegions[0].data();
  scope.Apply(2);
  menu2::restore_clip_rect(scope, 0);
  EXPECT_EQ(scope.level, 0);
}

// Menus lay out in back-buffer pixels: on a screen larger than the default 1024 x 576 the item area
// clips at the menu's own edges, and only the screen's edges cut it.
TEST_F(MenuTest, OnALargerScreenOnlyTheScreensEdgesCutTheItemArea) {
  const LaunchSettingsRecord saved = LaunchSettings;
  LaunchSettings.ScreenWidth = 1920;
  LaunchSettings.ScreenHeight = 1080;
  const struct {
    menu2::MenuPoint at;
    RECT clip;
  } cases[] = {{{1000, 500}, {1000, 500, 1300, 700}}, {{1800, 1000}, {1800, 1000, 1920, 1080}}};
  for (const auto& c : cases) {
    CMenu2& menu = Make(c.at, {300, 200}, 20);
    menu.RunPendingPasses();
    const RECT& clip = menu.clipRegions[0][0];
    EXPECT_EQ(std::vector<LONG>({clip.left, clip.top, clip.right, clip.bottom}),
              std::vector<LONG>({c.clip.left, c.clip.top, c.clip.right, c.clip.bottom}));
  }
  LaunchSettings = saved;
}

TEST_F(MenuTest, HeadersDrawInTheirOwnStrips) {
  CMenu2& menu = Make({10, 20}, {200, 96}, 3, 2);
  menu.SetColumnHeader(0, CMenu2Item::Construct("name"));
  {
    const CMenu2::ScopedColumn headers(menu, -1);
    for (const char* text : {"h0", "h1", "h2"}) menu.AddItem(CMenu2Item::Construct(text));
  }
  Record(menu);
  DrawMenu(menu);
  // Three columns share the width with the header column; the header row takes one line.
  const auto find = [this](const std::string& text) {
    for (const auto& d : drawn_)
      if (d.text == text) return d;
    return menu_test::DrawnCell{};
  };
  EXPECT_EQ(find("h1").x, 10.0f);
  EXPECT_EQ(find("h1").y, 20.0f + 24.0f + 24.0f);
  EXPECT_EQ(find("name").y, 20.0f);
  EXPECT_FLOAT_EQ(find("name").x, 10.0f + 200.0f / 3);
  EXPECT_EQ(find("row 0").y, 44.0f);
  EXPECT_EQ(drawn_.size(), 6u + 3u + 2u);
}

TEST_F(MenuTest, AlignedTextIsMeasuredOncePerTextFontAndCellSize) {
  CMenu2& menu = Make({0, 0}, {200, 30}, 0);
  D3DFont* font = menu.GetFont();
  int32_t tw = 0, th = 0;
  font->GetTextExtent("aligned", &tw, &th);
  const struct {
    uint32_t flags;
    float x, y;
  } cases[] = {{menu2::kItemCentred | menu2::kItemBottom, (200.0f - tw) * 0.5f, 30.0f - th},
               {0, 0.0f, (30.0f - th) * 0.5f},
               {menu2::kItemRight | menu2::kItemTop, 200.0f - tw, 0.0f}};
  device_->BeginScene();
  for (const auto& c : cases) {
    CMenu2Item item = CMenu2Item::Construct("aligned", c.flags);
    item.DrawText(0xFFFFFFFF, {font, &item, 0, 5, 7, 200, 30, nullptr}, nullptr);
    ASSERT_NE(item.measureCache(), nullptr);
    EXPECT_EQ(item.measureCache()->x, c.x) << c.flags;
    EXPECT_EQ(item.measureCache()->y, c.y) << c.flags;
  }
  CMenu2Item plain = CMenu2Item::Construct("plain", menu2::kItemTop);
  plain.DrawText(0xFFFFFFFF, {font, &plain, 0, 5, 7, 200, 30, nullptr}, nullptr);
  EXPECT_EQ(plain.measureCache(), nullptr);  // left and top needs no measure

  CMenu2Item item = CMenu2Item::Construct("aligned", menu2::kItemRight);
  item.DrawText(0xFFFFFFFF, {font, &item, 0, 0, 0, 200, 30, nullptr}, nullptr);
  item.text = "a far longer text than before";  // no setter: the counter stays
  item.DrawText(0xFFFFFFFF, {font, &item, 0, 40, 50, 200, 30, nullptr}, nullptr);
  EXPECT_EQ(item.measureCache()->x, 200.0f - tw);  // a moved cell is not measured again
  item.SetColor(0xFF102030u);
  item.DrawText(0xFFFFFFFF, {font, &item, 0, 40, 50, 200, 30, nullptr}, nullptr);
  EXPECT_EQ(item.measureCache()->changeCounter, item.changeCounter);
  EXPECT_NE(item.measureCache()->x, 200.0f - tw);
  device_->EndScene();
  EXPECT_EQ(font->colour, 0xFFFFFFFFu);
}

}  // namespace
