// The balloon contents on the headless device with a small fake game database: the item balloon's
// lines, the extra line's pattern, the recipe table at scale 1 with its icons, the content destroyed
// with its balloon, and both balloons drawn.
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "media/device/d3d_texture.h"
#include "media/fonts/d3d_font.h"
#include "media/graphic/texture_cache.h"
#include "menu2/balloon_factories.h"
#include "menu2/balloon_fonts.h"
#include "menu2/item_balloon.h"
#include "menu2/recipe_balloon.h"
#include "ui_layer_fixture.h"

namespace {

using orvane::item_t;

// The rarity lies above the low 16 bits that Find looks up, so kSword | kRare still finds the
// sword.
constexpr uint32_t kRare = 1u << 16;
// kNothing is deliberately left out of fakeItems, to stand for an id that the database does not
// know.
constexpr uint32_t kSword = 101, kHerb = 102, kPotion = 103, kNothing = 104;
constexpr D3DCOLOR kContentsBackground = 0xFF202020;
constexpr D3DCOLOR kContentsFill = 0xFFE0E0E0;
constexpr D3DCOLOR kIconColour = 0xFFFF0000;
constexpr D3DCOLOR kNameColour = 0xFF398E90;
constexpr D3DCOLOR kRarityColour = 0xFFC5B923;

// What the fake database answers for one item; owned becomes the stock count.
struct FakeItem {
  std::string name;
  std::vector<std::string> lines;
  std::string icon;  // the small icon's name gets "_s"
  int32_t owned = 0;
};
// The fake services are lambdas without captures, so the data they answer from has to live at
// namespace scope. The fixture fills both maps before each test and empties them afterwards.
std::map<uint32_t, FakeItem> fakeItems;
std::map<int32_t, std::string> fakeTexts;
const orvane::itemexinf_t kExtra{.count_limit = 7};

// Looks the item up by the low 16 bits of its id; null for an unknown item, which each service
// turns into an empty answer.
const FakeItem* Find(const item_t& item) {
  const auto found = fakeItems.find(item.id & 0xFFFF);
  return found != fakeItems.end() ? &found->second : nullptr;
}

// Takes the real table by value, replaces six entries and returns the copy. The other entries keep
// working as before, and the caller's table is untouched until the result is assigned.
game_database_services FakeDatabase(game_database_services table) {
  table.item_name = [](const item_t& item) {
    const FakeItem* fake = Find(item);
    return fake != nullptr ? fake->name : std::string();
  };
  table.item_description_lines = [](const item_t& item) {
    const FakeItem* fake = Find(item);
    return fake != nullptr ? fake->lines : std::vector<std::string>();
  };
  table.item_icon_name = [](const item_t& item) {
    const FakeItem* fake = Find(item);
    return fake != nullptr ? fake->icon : std::string();
  };
  // An item without an icon must not get the bare name "_s", so the suffix is added only to a name
  // that is not empty.
  table.item_small_icon_name = [](const item_t& item) {
    const FakeItem* fake = Find(item);
    return fake != nullptr && !fake->icon.empty() ? fake->icon + "_s" : std::string();
  };
  // Reports through found whether the number exists, which keeps a missing text apart from one
  // that is present but empty.
  table.get_btl_text = [](int32_t number, bool* found) {
    const auto text = fakeTexts.find(number);
    *found = text != fakeTexts.end();
    return *found ? text->second : std::string();
  };
  // Ignores the user and the flags: the count depends on the item alone, and an unknown item gets
  // a default stock.
  table.sum_stock = [](orvane::usual::user_t*, const item_t& item, int32_t, bool, bool) {
    ITEMSTOCK stock;
    if (const FakeItem* fake = Find(item)) stock.count = fake->owned;
    return stock;
  };
  return table;
}

// Counts its destructions.
struct CountedContent : orvane::base_balloon_t {
  // The counter is kept by pointer and written in the destructor, so it must outlive the content.
  CountedContent(int32_t w, int32_t h, int* destroyed) : destroyed(destroyed) {
    width = w;
    height = h;
  }
  ~CountedContent() override { ++*destroyed; }
  // Draws nothing and records where it was asked to draw, so a test can check the origin without
  // reading pixels.
  void draw(int32_t x, int32_t y) override { origins.push_back({x, y}); }
  int* destroyed;
  std::vector<std::pair<int32_t, int32_t>> origins;
};

// Swaps the global database table for the fake one during each test and puts the saved table back
// at the end, so later tests see the original.
class BalloonContentsTest : public ui_test::UiLayerTest {
 protected:
  void SetUp() override {
    UiLayerTest::SetUp();
    if (IsSkipped()) return;
    // Only the upper left 48 by 48 pixels are filled; the rest of the picture is transparent.
    WritePicture("baloon.png", 64, 64, [](uint32_t x, uint32_t y) {
      return x < 48 && y < 48 ? kContentsFill : D3DCOLOR{0};
    });
    // Only the large picture exists. The service also names a small one, "potion_s", but no such
    // file is written, so the large one has to serve.
    WritePicture("icon\\potion.png", 32, 32, [](uint32_t, uint32_t) { return kIconColour; });
    CanvasScale = 1.0;
    // The table is saved before it is replaced, and the fake is built from that saved copy.
    saved_ = GameDatabaseServices();
    GameDatabaseServices() = FakeDatabase(saved_);
    fakeItems = {
        {kSword, {"Sword", {"Sharp edge", "Light and quick"}, "", 0}},
        {kHerb, {"Herb", {}, "", 5}},
        {kPotion, {"Potion", {}, "potion", 1}},
    };
    // Text 39 is the pattern of the extra line and 130 the name of the rarity. Text 73, the notice
    // of an empty recipe, is left out so that a test can add it.
    fakeTexts = {{39, "Uses: %d"}, {130, "Rare"}};
  }
  void TearDown() override {
    // In a skipped test SetUp returned before saving anything, and restoring would overwrite the
    // table with an empty one.
    if (!IsSkipped()) GameDatabaseServices() = saved_;
    fakeItems.clear();
    fakeTexts.clear();
    // The icon textures go with this test's device.
    orvane::graphic::texture_cache().release_unused();
    UiLayerTest::TearDown();
  }
  static item_t Item(uint32_t id, const orvane::itemexinf_t* extra = nullptr) {
    return item_t{.id = id, .extra = extra};
  }
  static int32_t Cell(const orvane::item_balloon_t& b) {
    return static_cast<int32_t>(b.font->cellHeight);
  }
  // Clears, draws the balloon in a scene of its own and copies the back buffer to pixels_. Count
  // and Pixel read that copy, so they show the last balloon drawn here.
  void DrawBalloon(CBalloon* balloon) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kContentsBackground, 1.0f, 0);
    device_->BeginScene();
    CBalloon::Draw(balloon);
    device_->EndScene();
    pixels_ = headless_device::ReadBackBuffer(device_);
  }
  // Counts the pixels near a colour in a rectangle whose right and bottom edges are excluded. It
  // is clipped to the screen first, so a balloon partly outside is no out-of-range read, and an
  // area wholly outside counts 0.
  int Count(D3DCOLOR colour, int l, int t, int r, int b, int tolerance = 24) const {
    int count = 0;
    for (int y = std::max(t, 0); y < std::min(b, static_cast<int>(ui_test::kHeight)); ++y)
      for (int x = std::max(l, 0); x < std::min(r, static_cast<int>(ui_test::kWidth)); ++x)
        count += Near(Pixel(x, y), colour, tolerance) ? 1 : 0;
    return count;
  }

  game_database_services saved_{};
};

// Name, rarity, two description lines and the extra line start at 0, L, 2L, 3L and 4L. The width
// is that of the widest line.
TEST_F(BalloonContentsTest, ARareItemStacksNameRarityDescriptionAndExtraLineOnePitchApart) {
  const orvane::item_balloon_t b(10, 20, Item(kSword | kRare, &kExtra), true);
  ASSERT_NE(b.font, nullptr);
  const int32_t cell = Cell(b), L = b.line_pitch;
  // The pitch is the cell times the single-precision 1.2, rounded to nearest by adding 0.5 and
  // truncating: a cell of 20 gives 24.5, hence 24.
  EXPECT_EQ(L, static_cast<int32_t>(cell * 1.2000000476837158 + 0.5));
  EXPECT_EQ(b.rarity, "Rare");
  EXPECT_EQ(b.extra_line, "Uses: 7");
  EXPECT_EQ((std::vector<int32_t>{b.name_y, b.rarity_y, b.description_y, b.description_y + b.step_y,
                                  b.extra_y}),
            (std::vector<int32_t>{0, L, 2 * L, 3 * L, 4 * L}));
  EXPECT_EQ(b.height, 3 * L + 2 * cell);
  EXPECT_EQ(b.width, orvane::text_width(b.font, "Light and quick"));
  EXPECT_EQ((std::pair{b.anchor_x, b.anchor_y}), (std::pair{10, 20}));
}

TEST_F(BalloonContentsTest, ACommonItemWithoutLinesIsOneCellHighAndAnEmptyExtraLineTakesNoRoom) {
  const struct {
    const orvane::itemexinf_t* extra;
    bool withExtra;
  } cases[] = {{nullptr, true}, {&kExtra, false}};
  // The extra line needs both the item's extra data and the flag; each case lacks one of them.
  // With the name alone the height is one cell, without the spacing of a pitch.
  for (const auto& c : cases) {
    const orvane::item_balloon_t b(0, 0, Item(kHerb, c.extra), c.withExtra);
    EXPECT_TRUE(b.rarity.empty());
    EXPECT_TRUE(b.extra_line.empty());
    EXPECT_EQ(b.height, Cell(b));
    EXPECT_EQ(b.width, orvane::text_width(b.font, "Herb"));
  }
  // An id in no table has nothing to show: no balloon.
  EXPECT_EQ(orvane::make_item_balloon(Item(kNothing), true)(50, 50), nullptr);
}

// A pattern is used only if it places exactly one number, with "%%" allowed as a literal percent
// sign. "%s" or a second "%d" would make a printf-style call read an argument of the wrong type or
// one never passed, so the line stays empty, as it does when the text is missing.
TEST_F(BalloonContentsTest, TheExtraLinesTextPlacesOneNumberAndNothingElse) {
  const struct {
    const char* pattern;
    std::string line;
  } cases[] = {{"Uses: %d", "Uses: 7"}, {"%03d%%", "007%"}, {"%s", ""}, {"%d of %d", ""}};
  for (const auto& c : cases) {
    fakeTexts[39] = c.pattern;
    EXPECT_EQ(orvane::item_extra_line(Item(kHerb, &kExtra)), c.line) << c.pattern;
  }
  fakeTexts.erase(39);
  EXPECT_EQ(orvane::item_extra_line(Item(kHerb, &kExtra)), "");
}

// The herb's stock of 5 and the required 3 end flush right at 264 and 309, under their headings.
// The headings start at 20 - 12 = 8, so the small font ends level with the title. Names start at
// 24, which leaves a column one row pitch wide for the icon.
TEST_F(BalloonContentsTest, AtScaleOneTheCountsAlignOnTheirColumns) {
  const orvane::recipe_balloon_t b(0, 0, {{Item(kHerb), 3}});
  ASSERT_NE(b.main_font, nullptr);
  EXPECT_EQ((std::vector<int32_t>{b.h, b.hs, b.row_pitch}), (std::vector<int32_t>{20, 12, 24}));
  EXPECT_EQ(b.width, 309);
  EXPECT_EQ(b.height, 20 + 24);
  std::map<std::string, std::pair<int32_t, int32_t>> right;  // right edge and top of each text
  // Numbers are right-aligned, so the right edge is compared: it stays put whatever the digits'
  // width. Keying by text works because the texts looked up here differ from one another.
  for (const auto& t : b.texts) right[t.text] = {t.x + orvane::text_width(t.font, t.text), t.y};
  EXPECT_EQ(right["5"], (std::pair{264, 24}));
  EXPECT_EQ(right["3"], (std::pair{309, 24}));
  EXPECT_EQ(right["has"], (std::pair{264, 8}));
  EXPECT_EQ(right["require"], (std::pair{309, 8}));
  // Gives the left edge and top of the first text that matches, or (-1, -1), which equals no
  // expected place and so fails the check.
  const auto at = [&](const std::string& text) {
    for (const auto& t : b.texts)
      if (t.text == text) return std::pair{t.x, t.y};
    return std::pair{-1, -1};
  };
  EXPECT_EQ(at("/"), (std::pair{269, 24}));
  EXPECT_EQ(at("Herb"), (std::pair{24, 24}));
  EXPECT_EQ(at("recipe"), (std::pair{0, 0}));
  EXPECT_TRUE(b.icons.empty()) << "an item without icon pictures got one";
}

// Without text 73 the balloon falls back to "no recipe". The case without the text must come
// first, because the loop adds it and does not take it out again.
TEST_F(BalloonContentsTest, AnEmptyRecipeShowsOnlyItsNotice) {
  const struct {
    bool textPresent;
    std::string shown;
  } cases[] = {{false, "no recipe"}, {true, "Nothing to make"}};
  for (const auto& c : cases) {
    if (c.textPresent) fakeTexts[73] = c.shown;
    const orvane::recipe_balloon_t b(0, 0, {});
    ASSERT_EQ(b.texts.size(), 1u);
    EXPECT_EQ(b.texts[0].text, c.shown);
    EXPECT_EQ(b.width, orvane::text_width(b.main_font, c.shown));
    EXPECT_EQ(b.height, 20);
  }
}

TEST_F(BalloonContentsTest, ALargeIconAloneIsTrimmedAndScaledToTheRowPitch) {
  // The herb has no icon and the potion has one, so the single icon belongs to the second row.
  const orvane::recipe_balloon_t b(0, 0, {{Item(kHerb), 1}, {Item(kPotion), 2}});
  ASSERT_EQ(b.icons.size(), 1u);
  orvane::image_quad_t icon = b.icons[0];
  const std::array<float, 4> bounds = icon.bounds();
  // The trimmed picture is 31 pixels wide, and scaling 32 pixels down to the row pitch of 24 gives
  // 31 * 24 / 32 = 23.25.
  EXPECT_FLOAT_EQ(bounds[2] - bounds[0], 23.25f);
  EXPECT_FLOAT_EQ(bounds[3] - bounds[1], 23.25f);
  // Its anchor is (R - 0.3 R, 0.55 R + the second row's top) rounded, (17, 61); the corner lies
  // 15.5 pixels up and left of it.
  EXPECT_FLOAT_EQ(bounds[0], 1.5f);
  // The second row's top is 2 * 24 = 48, so the anchor is 48 + 13.2 = 61.2, rounded to 61, and 61
  // - 15.5 = 45.5.
  EXPECT_FLOAT_EQ(bounds[1], 45.5f);
}

TEST_F(BalloonContentsTest, AContentGoesWithItsBalloonOnceAndWithoutOneAtOnce) {
  int destroyed = 0;
  auto owned = std::make_unique<CountedContent>(40, 30, &destroyed);
  // A plain pointer kept for looking at the content after ownership has moved to the balloon; it
  // is valid only until balloon.reset().
  CountedContent* content = owned.get();
  content->anchor_x = 100;
  content->anchor_y = 150;
  TextureReduction = 0;
  BalloonPtr balloon = orvane::make_content_balloon(std::move(owned));
  EXPECT_EQ(TextureReduction, 1u) << "a reduction of 0 comes back as 1";
  ASSERT_NE(balloon, nullptr);
  DrawBalloon(balloon.get());
  ASSERT_EQ(content->origins.size(), 1u);
  // The content is drawn 16 pixels inside the balloon's corner, the margin that the pixel tests
  // below add as well.
  EXPECT_EQ(content->origins[0], (std::pair{balloon->rect.left + 16, balloon->rect.top + 16}));
  EXPECT_EQ(destroyed, 0);
  balloon.reset();
  EXPECT_EQ(destroyed, 1);

  // A content with no height gets no balloon. Its ownership was handed over all the same, so it is
  // destroyed at once and the count rises to 2.
  EXPECT_EQ(orvane::make_content_balloon(std::make_unique<CountedContent>(40, 0, &destroyed)),
            nullptr);
  EXPECT_EQ(destroyed, 2);
  // The adapter draws at the balloon's corner when no point comes with the message.
  CBalloon bare;
  bare.rect = RECT{7, 9, 50, 60};
  // This content belongs to the test's own scope, so the handler may draw it but must not delete
  // it.
  CountedContent loose(1, 1, &destroyed);
  EXPECT_EQ(orvane::content_balloon_handler(&bare, kBalloonAfterDraw, nullptr, &loose), 0);
  EXPECT_EQ(loose.origins.back(), (std::pair{7, 9}));
  // A null content is accepted: there is nothing to draw and the answer is still 0.
  EXPECT_EQ(orvane::content_balloon_handler(&bare, kBalloonAfterDraw, nullptr, nullptr), 0);
}

TEST_F(BalloonContentsTest, TheTextFactoryMakesAPlainBalloonWithoutTitle) {
  // The first call only makes the factory that holds the text; the balloon comes from the second
  // call, which supplies the point.
  const BalloonPtr balloon = orvane::make_text_balloon("plain help")(100, 120);
  ASSERT_NE(balloon, nullptr);
  EXPECT_EQ(balloon->body, "plain help");
  EXPECT_TRUE(balloon->title.empty());
}

// Checks one horizontal band of height L for each line, using the colours that tell name, rarity
// and black text apart.
TEST_F(BalloonContentsTest, AnItemBalloonDrawsItsLinesInTheirColours) {
  const BalloonPtr balloon =
      orvane::make_item_balloon(Item(kSword | kRare, &kExtra), true)(160, 200);
  ASSERT_NE(balloon, nullptr);
  DrawBalloon(balloon.get());
  SaveArtefact("item_balloon.png");
  const int left = balloon->rect.left + 16, top = balloon->rect.top + 16;
  const int L = 24;  // the line pitch of the 20-pixel font
  EXPECT_GT(Count(kNameColour, left, top, left + 120, top + L), 10) << "no name";
  EXPECT_GT(Count(kRarityColour, left, top + L, left + 120, top + 2 * L), 10) << "no rarity";
  // The name's band must hold none of the rarity's colour, which would show if the two lines
  // overlapped or shared a colour.
  EXPECT_EQ(Count(kRarityColour, left, top, left + 120, top + L), 0);
  for (int line = 2; line < 5; ++line)
    EXPECT_GT(Count(0xFF000000, left, top + line * L, left + 160, top + (line + 1) * L, 40), 10)
        << "nothing black on line " << line;
  EXPECT_GT(Count(kContentsFill, left, top, left + 160, top + 5 * L), 200) << "no balloon behind";
}

TEST_F(BalloonContentsTest, ARecipeBalloonDrawsItsTableWithTheIcon) {
  const BalloonPtr balloon =
      orvane::make_recipe_balloon(Item(kSword), {{Item(kPotion), 2}, {Item(kHerb), 3}})(160, 200);
  ASSERT_NE(balloon, nullptr);
  DrawBalloon(balloon.get());
  SaveArtefact("recipe_balloon.png");
  // Wider than the screen: the balloon ends flush with the right edge.
  const int left = static_cast<int>(ui_test::kWidth) - (309 + 32) + 16;
  const int top = balloon->rect.top + 16;
  EXPECT_GT(Count(kNameColour, left, top, left + 100, top + 20), 10) << "no title";
  // The potion's row spans 24 to 48 below the top and has the icon; the herb's row, 48 to 72, must
  // have none.
  EXPECT_GT(Count(kIconColour, left, top + 24, left + 30, top + 48, 40), 200) << "no icon";
  EXPECT_EQ(Count(kIconColour, left, top + 48, left + 30, top + 72, 40), 0) << "an icon too many";
  // Starts 24 pixels in, past the icon column, so only the names and counts of the two rows are
  // searched.
  EXPECT_GT(Count(0xFF000000, left + 24, top + 24, left + 309, top + 72, 40), 40) << "no rows";
}

}  // namespace
