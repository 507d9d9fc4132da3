// Item icons on the headless device, with a fake game database of three icons and the digit images:
// small and large pictures, item 0, counts in digits, moves and fades, the grid, its buttons, and
// a grid with counts as the player sees it.
#include "menu2/item_icons.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <span>
#include <string>

#include "media/graphic/texture_cache.h"
#include "menu_device_fixture.h"

namespace {

using orvane::icon_layout_t;
using orvane::item_counts_t;
using orvane::item_icon_t;
using orvane::item_t;
using orvane::numbered_item_icon_t;
using orvane::screen_point_t;

// Icons and digits have clearly different colours, so one pixel is enough to tell what was drawn
// there.
constexpr D3DCOLOR kSword = 0xFFE03030, kShield = 0xFF3030E0, kDigit = 0xFFF0F000;
constexpr D3DCOLOR kIconBackground = 0xFF000000;

// Digits 0 to 9 side by side, 8 x 10 pixels each; image 170 is a plain square.
const std::array<orvane::imageinf_t, 11>& Images() {
  // Built once and kept for the whole run, because the database hook hands out a span over this
  // array.
  static const std::array<orvane::imageinf_t, 11> images = [] {
    std::array<orvane::imageinf_t, 11> made{};
    for (uint32_t d = 0; d < 10; ++d) {
      made[d].image_id = 160 + d;
      // Digit 3, for instance, covers the columns 24 to 32 of the strip.
      made[d].left = 8.0f * d;
      made[d].right = 8.0f * d + 8;
      made[d].bottom = 10;
      std::snprintf(made[d].file, sizeof made[d].file, "digits.png");
    }
    made[10] = made[0];
    made[10].image_id = 170;
    return made;
  }();
  return images;
}

// Item 1 has a small icon, item 2 only a 64 x 48 large one, item 3 no icon record; the rest share
// the small icon of item 1.
std::string IconName(const item_t& item) {
  // The low 16 bits hold the item number and the bits above them the style. Item 0 falls to the
  // default and does get a name here, so an empty icon for it must come from the icon code and not
  // from a missing record.
  switch (item.id & 0xFFFF) {
    case 2: return "shield";
    case 3: return {};
    default: return "sword";
  }
}

item_t Item(uint32_t id) { return item_t{.id = id}; }

// SetUp swaps in a database made of the table and names above and writes the pictures they refer
// to. The tests then build icons or grids and compare their bounds, hit areas and digits, and the
// last one reads pixels back.
class ItemIconsTest : public menu_test::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    if (IsSkipped()) return;
    // The whole set of services is copied before two of them are replaced, so TearDown can put
    // everything back in one assignment.
    saved_ = GameDatabaseServices();
    GameDatabaseServices().btl_images = [] {
      return std::span<const orvane::imageinf_t>(Images());
    };
    GameDatabaseServices().item_icon_name = IconName;
    WritePicture("icon\\sword_s.png", 32, 32, [](uint32_t, uint32_t) { return kSword; });
    WritePicture("icon\\sword.png", 64, 64, [](uint32_t, uint32_t) { return kSword; });
    // There is no small shield file, which forces the large picture to be used for item 2.
    WritePicture("icon\\shield.png", 64, 48, [](uint32_t, uint32_t) { return kShield; });
    WritePicture("digits.png", 80, 10, [](uint32_t, uint32_t) { return kDigit; });
  }
  void TearDown() override {
    // After a skip nothing was saved, and writing back the blank `saved_` would wipe the real
    // services.
    if (!IsSkipped()) GameDatabaseServices() = saved_;
    // The cached textures go with this test's device.
    orvane::graphic::texture_cache().release_unused();
    DeviceTest::TearDown();
  }
  static std::array<float, 4> Bounds(orvane::image_quad_t& quad) { return quad.bounds(); }
  // Takes the icon by mutable reference because asking a digit for its bounds may rebuild it.
  static std::vector<float> DigitLefts(numbered_item_icon_t& icon) {
    std::vector<float> lefts;
    for (orvane::image_quad_t& digit : icon.digits) lefts.push_back(digit.bounds()[0]);
    return lefts;
  }

 private:
  game_database_services saved_{};
};

TEST_F(ItemIconsTest, ASmallIconShowsAtItsScaleAndALargeOneIsFittedTo32) {
  item_icon_t small(Item(1), screen_point_t{100, 50}, 1.0f);
  // The icon is centred on its point: 100 - 16 - 0.5 = 83.5 and 50 - 16 - 0.5 = 33.5, each with 32
  // added for the far edge.
  EXPECT_EQ(Bounds(small.quad), (std::array<float, 4>{83.5f, 33.5f, 115.5f, 65.5f}));
  item_icon_t large(Item(2), screen_point_t{100, 50}, 1.0f);
  // The longer side decides: 32 / 64 = 0.5, which makes the height 48 x 0.5 = 24.
  EXPECT_FLOAT_EQ(large.image.scale, 0.5f) << "a 64 x 48 icon is halved";
  const std::array<float, 4> b = Bounds(large.quad);
  EXPECT_FLOAT_EQ(b[2] - b[0], 32.0f);
  EXPECT_FLOAT_EQ(b[3] - b[1], 24.0f);
  // The hit area is a 32-pixel square about the point, without the half-pixel shift: 100 - 16 = 84
  // on the left and 50 + 16 = 66 at the bottom. The fitted scale of 0.5 plays no part in it.
  EXPECT_EQ(large.hit_left, 84.0f) << "the hit square keeps the given scale";
  EXPECT_EQ(large.hit_bottom, 66.0f);
}

TEST_F(ItemIconsTest, ItemZeroOrAnItemWithoutIconRecordShowsNothing) {
  for (const uint32_t id : {0u, 0x10000u, 3u}) {  // 0x10000 is item 0 in another style
    // The icon starts out showing item 1, so the checks prove that set_item clears an old picture
    // and hit area, not just that a new icon is empty.
    item_icon_t icon(Item(1), screen_point_t{100, 50}, 1.0f);
    icon.set_item(Item(id), screen_point_t{100, 50}, 1.0f);
    EXPECT_TRUE(icon.quad.empty()) << id;
    EXPECT_EQ(icon.image.texture, nullptr) << id;
    EXPECT_EQ(icon.hit_right, 0.0f) << id;
  }
}

TEST_F(ItemIconsTest, AnInterfaceImageIconAndAMissingOne) {
  orvane::image_item_icon_t icon(170, screen_point_t{20, 20}, 2.0f);
  EXPECT_FALSE(icon.quad.empty());
  // At scale 2 the hit square reaches 32 pixels to each side: 20 - 32 = -12. An id that is not in
  // the table then resets it to 0.
  EXPECT_EQ(icon.hit_left, -12.0f);
  icon.set_image(999, screen_point_t{20, 20}, 1.0f);
  EXPECT_TRUE(icon.quad.empty());
  EXPECT_EQ(icon.hit_left, 0.0f);
}

TEST_F(ItemIconsTest, DigitsEndNearTheLowerRightAndCloseUpFromAThousand) {
  numbered_item_icon_t icon(25, Item(1), screen_point_t{100, 50}, 1.0f);
  // The last digit keeps its left edge at 111.5 whatever the count, and the others line up before
  // it. The step is 8 pixels up to 999 and 7 from 1000 on, so four digits start at 111.5 - 3 x 7 =
  // 90.5.
  EXPECT_EQ(DigitLefts(icon), (std::vector<float>{103.5f, 111.5f}));
  EXPECT_EQ(Bounds(icon.digits[0])[1], 57.5f);
  icon.set_count(999);
  EXPECT_EQ(DigitLefts(icon), (std::vector<float>{95.5f, 103.5f, 111.5f}));
  icon.set_count(1000);
  EXPECT_EQ(DigitLefts(icon), (std::vector<float>{90.5f, 97.5f, 104.5f, 111.5f}));
}

TEST_F(ItemIconsTest, TheSameCountTwiceBuildsTheDigitsOnce) {
  numbered_item_icon_t icon(7, Item(1), screen_point_t{100, 50}, 1.0f);
  // Two signs of a rebuild are watched, the address and the mark, because a rebuilt list could
  // land in the same memory.
  const orvane::image_quad_t* built = icon.digits.data();
  icon.digits[0].offset_x = 3.0f;  // a mark that a rebuild would lose
  icon.set_count(7);
  EXPECT_EQ(icon.digits.data(), built);
  EXPECT_EQ(icon.digits[0].offset_x, 3.0f);
}

TEST_F(ItemIconsTest, MovesAndFadesCarryTheDigitsAlong) {
  numbered_item_icon_t icon(42, Item(1), screen_point_t{100, 50}, 1.0f);
  const std::array<float, 4> at = Bounds(icon.digits[1]);
  // The result tells whether anything changed, so repeating the same offset gives false.
  EXPECT_TRUE(icon.set_offset(screen_point_t{10, 5}));
  EXPECT_FALSE(icon.set_offset(screen_point_t{10, 5}));
  EXPECT_EQ(Bounds(icon.digits[1]),
            (std::array<float, 4>{at[0] + 10, at[1] + 5, at[2] + 10, at[3] + 5}));
  EXPECT_EQ(Bounds(icon.quad)[0], 93.5f);
  // Offsets are measured from the icon's own place and do not add up, so going back to zero
  // restores the exact bounds.
  icon.set_offset(screen_point_t{0, 0});
  EXPECT_EQ(Bounds(icon.digits[1]), at);

  EXPECT_TRUE(icon.set_alpha(0.5f));
  EXPECT_FALSE(icon.set_alpha(0.5f));
  EXPECT_EQ(icon.quad.alpha, 0.5);
  for (const orvane::image_quad_t& digit : icon.digits) EXPECT_EQ(digit.alpha, 0.5);
  icon.set_offset(screen_point_t{4, 4});
  icon.set_count(3);  // new digits take the stored offset and alpha
  EXPECT_EQ(icon.digits[0].offset_x, 4.0f);
  EXPECT_EQ(icon.digits[0].alpha, 0.5);
}

TEST_F(ItemIconsTest, AGridOfTenByThreeShowsThirtyOfThirtyOneAndLeavesGapsForItemZero) {
  icon_layout_t layout = orvane::make_icon_layout(screen_point_t{10, 20}, 1.0f);
  // The layout keeps cell centres: the corner at 10 plus half a cell of 16 gives 26.
  EXPECT_EQ(layout.first_x, 26.0f);
  EXPECT_EQ(layout.column_step, 32.0f);
  item_counts_t counts;
  for (uint32_t id = 1; id <= 31; ++id) counts.emplace(Item(id), static_cast<int32_t>(id));
  orvane::layout_item_icons(layout, counts);
  ASSERT_EQ(layout.icons.size(), 30u);
  // Icon 29 is the tenth in the third row: column 9 and row 2, counted from 0. That gives 10 + 288
  // = 298 and 20 + 64 = 84.
  EXPECT_EQ(layout.icons[29]->hit_left, 10.0f + 9 * 32);
  EXPECT_EQ(layout.icons[29]->hit_top, 20.0f + 2 * 32);

  counts.clear();
  counts.emplace(Item(0x10000), 1);  // item 0 in another style is still item 0
  counts.emplace(Item(5), 2);
  // An offset stored in the layout is handed to the icons when they are built, as the last check
  // shows.
  layout.offset_x = 1.0f;
  orvane::layout_item_icons(layout, counts);
  // Laying out again replaces the thirty earlier icons. Item 0 makes no icon but still uses up its
  // cell, so list index and cell number differ from there on.
  ASSERT_EQ(layout.icons.size(), 1u);
  EXPECT_EQ(layout.icons[0]->hit_left, 10.0f + 32) << "the first cell stays empty";
  EXPECT_EQ(layout.icons[0]->offset_x, 1.0f);
}

TEST_F(ItemIconsTest, ItemIdMapsAreResolvedFirst) {
  // The least an id type has to offer here: bits() for the lookup of the item and an ordering for
  // the map.
  struct id_t {
    uint32_t value;
    uint32_t bits() const { return value; }
    bool operator<(const id_t& other) const { return value < other.value; }
  };
  icon_layout_t layout = orvane::make_icon_layout(screen_point_t{0, 0}, 1.0f);
  // The pairs are written with 2 first, but the map sorts them, so id 1 takes the first cell and
  // the count 4 belongs to the second.
  orvane::layout_item_icons(layout, std::map<id_t, int32_t>{{{2}, 4}, {{1}, 9}});
  ASSERT_EQ(layout.icons.size(), 2u);
  EXPECT_EQ(layout.icons[0]->item.id, 1u);
  EXPECT_EQ(static_cast<numbered_item_icon_t&>(*layout.icons[1]).count, 4);
}

TEST_F(ItemIconsTest, EachIconGetsATransparentButtonKeyedByItAndLosesItAgain) {
  icon_layout_t layout = orvane::make_icon_layout(screen_point_t{0, 0}, 1.0f);
  orvane::layout_item_icons(layout, item_counts_t{{Item(1), 1}, {Item(2), 2}});
  std::shared_ptr<orvane::buttons_t> buttons = orvane::buttons_t::create(nullptr);
  orvane::add_icon_buttons(layout, *buttons, orvane::kButtonHighlight);
  orvane::add_icon_buttons(layout, *buttons, 0);  // twice: removal takes every one
  // Two icons, each added twice, make four buttons; the first two come from the highlighted round.
  ASSERT_EQ(buttons->buttons.size(), 4u);
  orvane::button_t& second = buttons->buttons[1];
  // The key is the icon's address, so it is good only while that icon lives: buttons should go
  // before the grid is laid out anew.
  EXPECT_EQ(second.key, reinterpret_cast<uintptr_t>(layout.icons[1].get()));
  EXPECT_EQ(second.flags, orvane::kButtonHighlight);
  EXPECT_EQ(second.bounds(), (std::array<float, 4>{32, 0, 64, 32}));
  EXPECT_EQ(second.images[5].bounds(), second.bounds()) << "every state shows the hit area";
  EXPECT_TRUE(second.balloon);

  // A press in progress lets go of its button before the buttons move.
  buttons->Input(menu2::SInputEvent{menu2::INPUT_MOUSE_LEFT, menu2::kPhasePress, 40, 10}, 0);
  ASSERT_NE(buttons->press, nullptr);
  orvane::remove_icon_buttons(layout, *buttons);
  EXPECT_TRUE(buttons->buttons.empty());
  EXPECT_EQ(buttons->press, nullptr);
}

TEST_F(ItemIconsTest, AGridWithCountsAsThePlayerSeesIt) {
  // At scale 2 a cell is 64 pixels wide, so the three cells start at x = 20, 84 and 148.
  icon_layout_t layout = orvane::make_icon_layout(screen_point_t{20, 20}, 2.0f);
  orvane::layout_item_icons(layout, item_counts_t{{Item(1), 3}, {Item(2), 12}, {Item(4), 1500}});
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kIconBackground, 1.0f, 0);
  device_->BeginScene();
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  orvane::draw_item_icons(layout);
  device_->EndScene();
  pixels_ = headless_device::ReadBackBuffer(device_);
  SaveArtefact("item_icon_grid.png");
  EXPECT_TRUE(Near(Pixel(40, 40), kSword));
  EXPECT_TRUE(Near(Pixel(104, 44), kShield)) << "the second cell's large icon, fitted";
  // The shield is fitted to 64 x 48 and centred in its cell, so it starts 8 pixels down at y = 28;
  // y = 26 is still background.
  EXPECT_TRUE(Near(Pixel(104, 26), kIconBackground)) << "the shield is wider than it is high";
  EXPECT_TRUE(Near(Pixel(82, 80), kDigit)) << "the count at the first icon's lower right";
  // x = 214 is already past the third cell's right edge at 212: the digits may reach beyond their
  // icon.
  EXPECT_TRUE(Near(Pixel(214, 78), kDigit)) << "the last digit of 1500";
  int digitPixels = 0;
  for (int x = 150; x < 240; ++x) digitPixels += Near(Pixel(x, 78), kDigit) ? 1 : 0;
  EXPECT_GE(digitPixels, 37) << "four digits in a row";
}

}  // namespace
