// The icon item list page and the synthesis selector over the sample's items on the headless
// device: the row marks and icons, the materials block of known recipes with its balloons, and the
// selector's pages, number prompt, rare-colour warning and result words.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "gamedata/resolved_item.h"
#include "media/fonts/d3d_font.h"
#include "menu2/draw_menus.h"
#include "menu2/frame_appearance.h"
#include "modes/button_key.h"
#include "platform/text/cp932.h"
#include "screens/row_icon.h"
#include "screens/synthetic_selector.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/screens/shop_fixture.h"

namespace screens_test {
namespace {

using orvane::resolve_item;

class icon_page_t : public item_selector_phase_l2_t {
 public:
  icon_page_t(book_style_dialog_t* book, const item_page_desc_t& contents, const page_desc_t& desc,
              std::nullptr_t)
      : item_selector_phase_l2_t(book, contents, desc) {}
  bool decide_item(const orvane::item_t&, const itemdat_t&, menu2::CMenu2&,
                   const menu2::GridT&) override {
    return true;
  }
};

TEST(RowIconFitTest, PicturesAreFittedToThirtyTwoPixels) {
  struct Case {
    uint32_t width, height;
    float fit;
  };
  for (const Case& c : {Case{16, 16, 2.0f}, Case{64, 64, 0.5f}, Case{64, 16, 0.5f},
                        Case{32, 0, 0.0f}, Case{0, 32, 0.0f}})
    EXPECT_EQ(orvane::usual::row_icon_fit(c.width, c.height), c.fit) << c.width << "x" << c.height;
}

class IconPageTest : public ShopDevice {
 protected:
  void SetUp() override {
    ShopDevice::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    user->add_item_count(kBook, 1);  // knows the ingot and the sword
    user->add_item_count(kOre, 9);
    user->add_item_count(kCharcoal, 1);
    user->add_item_count(kFineCharcoal, 2);
    for (item_id id : {kIngot, kFineCharcoal, kOre}) {
      entries_.push_back(make_itemdat(*user, {resolve_item(id), 0, {1}, true}, kIngot));
    }
  }
  void TearDown() override {
    page_.reset();
    ShopDevice::TearDown();
  }
  void OpenPage() {
    book_ = new book_test::test_book_t({100.0f, 0.0f}, 550);
    page_ = book_->add_page<icon_page_t>(0, 1, item_page_desc_t{&assortments_, &entries_, 0});
    book_->layout_tabs({});
  }
  size_t BalloonButtons() const {
    size_t count = 0;
    for (const orvane::button_t& button : page_->buttons->buttons)
      count += button.key == button_key(page_->balloon_key) ? 1 : 0;
    return count;
  }
  void Show(item_id id) {
    const itemdat_t entry = make_itemdat(*user, {resolve_item(id), 0, {1}, true}, {});
    page_->show_item(entry.item, entry);
  }

  std::vector<int32_t> assortments_ = {1, 2};
  std::deque<itemdat_t> entries_;
  book_test::test_book_t* book_ = nullptr;
  std::shared_ptr<icon_page_t> page_;
};

TEST_F(IconPageTest, RowsShowTheMarkerTheRareMarkAndTheIcon) {
  OpenPage();
  page_->rebuild(true);  // marks survive a rebuild
  const std::vector<D3DCOLOR> pixels = DrawScreen(*book_, "icon_item_page.png");
  const auto pixel = [&](float x, float y) {
    return pixels[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)];
  };
  int32_t marked = 0, rare = 0;
  for (size_t row = 0; row < page_->list->GetRowCount(); ++row) {
    const itemdat_t* entry = page_->entry_of(page_->list->RowAt(row));
    if (entry == nullptr || entry->separator != nullptr) continue;
    const menu2::CellRect cell = page_->list->GetCellRect({0, static_cast<int32_t>(row)});
    const bool is_marked = orvane::id_of(entry->item) == kIngot;
    const bool is_rare = orvane::id_of(entry->item) == kFineCharcoal;
    EXPECT_EQ(pixel(cell.left + 3, cell.top + 13) == kMarkerColour, is_marked) << row;
    EXPECT_EQ(pixel(cell.left + 232 + 4, cell.top + 13 + 4) == kTagColour, is_rare) << row;
    EXPECT_FALSE(const_cast<itemdat_t*>(entry)->icon.empty()) << "the 64-pixel icon loaded";
    marked += is_marked ? 1 : 0;
    rare += is_rare ? 1 : 0;
  }
  EXPECT_EQ(marked, 1);
  EXPECT_EQ(rare, 1);
}

// The amount column stands 15 pixels from the row's right edge: a count of more digits is moved
// left until it ends inside the row instead of being cut off there.
TEST_F(IconPageTest, WideCountsAreDrawnWholeInsideTheRow) {
  entries_.clear();
  for (const char* count : {"9", "9999"}) {
    itemdat_t entry = make_itemdat(*user, {resolve_item(kOre), 0, {1}, true}, {});
    entry.texts[2] = count;
    entries_.push_back(entry);
  }
  OpenPage();
  const std::vector<D3DCOLOR> pixels = DrawScreen(*book_, "icon_item_page_counts.png");
  struct Ink {
    int32_t left = INT32_MAX, right = -1;
  };
  std::map<std::string, Ink> inks;
  for (size_t row = 0; row < page_->list->GetRowCount(); ++row) {
    const itemdat_t* entry = page_->entry_of(page_->list->RowAt(row));
    if (entry == nullptr || entry->separator != nullptr) continue;
    const menu2::CellRect cell = page_->list->GetCellRect({0, static_cast<int32_t>(row)});
    Ink ink;
    // White letters right of the name and up to a few pixels past the row: only the amount.
    for (int32_t y = static_cast<int32_t>(cell.top); y < static_cast<int32_t>(cell.bottom); ++y) {
      for (int32_t x = static_cast<int32_t>(cell.left) + 200; x < cell.right + 4; ++x) {
        if (pixels[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)] != 0xffffffff) continue;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
      }
    }
    ASSERT_GE(ink.right, 0) << "row " << row << " shows its amount";
    EXPECT_LT(ink.right, static_cast<int32_t>(cell.right) - 1) << "row " << row << " cut off";
    inks[entry->texts[2]] = ink;
  }
  ASSERT_EQ(inks.size(), 2u);
  EXPECT_LT(inks["9999"].left, inks["9"].left) << "four digits start left of the column";
}

// A material held more than 9999 times over its variants ends its count before the needed count.
TEST_F(IconPageTest, AFiveDigitMaterialCountStaysClearOfTheNeededCount) {
  user->add_item_count(kCharcoal, 9999);
  user->add_item_count(kFineCharcoal, 9999);
  OpenPage();
  Show(kIngot);
  ASSERT_EQ(page_->extra_texts.size(), 8u);
  const text_entry_t& owned = page_->extra_texts[6];
  const text_entry_t& needed = page_->extra_texts[7];
  EXPECT_EQ(owned.text, "19998");
  int32_t width = 0, height = 0;
  owned.font->GetTextExtent(owned.text.c_str(), &width, &height);
  EXPECT_LT(owned.x + width, needed.x);
  EXPECT_LT(owned.x, page_->extra_texts[2].x) << "the ore's short count keeps its column";
}

TEST_F(IconPageTest, AnIconThatDidNotLoadIsNotAskedForOnLaterFrames) {
  itemdat_t entry;
  entry.item = resolve_item(item_id{999, 0, 0});  // no record, no icon
  EXPECT_TRUE(orvane::usual::row_icon_of(entry, 1.0f).empty());
  EXPECT_TRUE(entry.icon_tried);
  // Even once the entry's item has a picture, the next frames keep the first answer.
  entry.item = resolve_item(kIngot);
  ASSERT_FALSE(orvane::usual::load_row_icon(entry.item, 1.0f).empty());
  EXPECT_TRUE(orvane::usual::row_icon_of(entry, 1.0f).empty());
}

TEST_F(IconPageTest, AKnownRecipeListsItsMaterialsWithEveryVariantOwned) {
  OpenPage();
  Show(kIngot);
  ASSERT_EQ(page_->extra_texts.size(), 8u) << "two materials, four texts each";
  EXPECT_EQ(Cp932ToUtf8(page_->extra_texts[1].text), "銅鉱石");
  EXPECT_EQ(page_->extra_texts[2].text, "9");
  EXPECT_EQ(page_->extra_texts[3].text, "3");
  EXPECT_EQ(Cp932ToUtf8(page_->extra_texts[5].text), "炭");
  EXPECT_EQ(page_->extra_texts[6].text, "3") << "plain and rare charcoal";
  EXPECT_EQ(page_->extra_images.size(), 2u);
  EXPECT_EQ(BalloonButtons(), 0u) << "ore and charcoal are made of nothing";

  Show(kSword);
  EXPECT_EQ(page_->extra_texts.size(), 4u);
  EXPECT_EQ(BalloonButtons(), 1u) << "the ingot has a recipe of its own";

  user->set_recipe(kSword, false);
  Show(kSword);
  EXPECT_TRUE(page_->extra_texts.empty()) << "an unknown recipe shows no materials";
  EXPECT_EQ(BalloonButtons(), 0u);
}

// At every canvas scale an icon keeps its place beside the row's texts and beside its material's
// texts: its centre, in canvas units from the row's cell and from the book's origin, is where it is
// at the default size.
TEST_F(IconPageTest, IconsStayBesideTheirTextsAtEveryScale) {
  for (const double scale : {1.0, 1.125, 1.875}) {
    SCOPED_TRACE(scale);
    CanvasScale = scale;
    page_.reset();
    OpenPage();
    Show(kIngot);
    DrawScreen(*book_, "icon_item_page_scaled.png");
    const auto s = static_cast<float>(scale);
    const auto centre = [](orvane::image_quad_t& quad) {
      const std::array<float, 4> b = quad.bounds();
      return orvane::screen_point_t{(b[0] + b[2]) / 2, (b[1] + b[3]) / 2};
    };
    int32_t row = 0;
    while (page_->entry_of(page_->list->RowAt(row))->separator != nullptr) ++row;
    const menu2::CellRect cell = page_->list->GetCellRect({0, row});
    auto& entry = const_cast<itemdat_t&>(*page_->entry_of(page_->list->RowAt(row)));
    const orvane::screen_point_t row_icon = centre(entry.icon);
    EXPECT_NEAR((row_icon.x - cell.left) / s, 54.0f, 1.0f);
    EXPECT_NEAR((row_icon.y - cell.top) / s, 15.0f, 1.0f);
    ASSERT_FALSE(page_->extra_images.empty());
    const orvane::screen_point_t material = centre(page_->extra_images.front());
    EXPECT_NEAR((material.x - book_->origin.x) / s, 44.0f + 58.0f, 1.0f);
    EXPECT_NEAR((material.y - book_->origin.y) / s, 370.0f + 12.0f, 1.0f);
  }
}

class SyntheticSelectorTest : public IconPageTest {
 protected:
  synthetic_selector_phase_t& FirstPage() {
    return *std::dynamic_pointer_cast<synthetic_selector_phase_t>(selector_->current_page());
  }
  // The ingot's cell in the first page's list.
  menu2::GridT IngotCell() {
    synthetic_selector_phase_t& page = FirstPage();
    for (size_t row = 0; row < page.list->GetRowCount(); ++row) {
      const itemdat_t* entry = page.entry_of(page.list->RowAt(row));
      if (entry != nullptr && orvane::id_of(entry->item) == kIngot)
        return {0, static_cast<int32_t>(row)};
    }
    return {0, -1};
  }
  // Decides the ingot's row; the id of the number prompt.
  int32_t DecideIngot() {
    const menu2::GridT cell = IngotCell();
    if (cell.row >= 0) FirstPage().on_select(*FirstPage().list, true, &cell);
    return selector_->open_prompts.empty() ? -1 : selector_->open_prompts.back().id;
  }

  bool Resolve(int32_t id, int32_t value) {
    bool resolved = false;
    AsInUpdate(selector_, [&] { resolved = selector_->resolve_prompt(id, value); });
    return resolved;
  }

  synthetic_selector_t* selector_ = nullptr;
  close_record_t closed_;
};

TEST_F(SyntheticSelectorTest, WithoutKnownRecipesTheFirstTabStillOpens) {
  user->items.clear();
  selector_ = new recorded_t<synthetic_selector_t>(&closed_);
  ASSERT_NE(selector_->current_page(), nullptr);
  EXPECT_EQ(selector_->current_page()->tab, 1);
  EXPECT_TRUE(FirstPage().list->RowsEmpty());
}

// The selector's book is the list book of the image table, record 550, and stands on the
// letterbox's bottom edge as every book with a background does.
TEST_F(SyntheticSelectorTest, TheBookIsTheListBookStandingOnTheBottomEdge) {
  selector_ = new recorded_t<synthetic_selector_t>(&closed_);
  ASSERT_NE(selector_->background, nullptr);
  EXPECT_EQ(selector_->background->image_id, 550u);
  EXPECT_EQ(selector_->origin.y, 576.0f - 440.0f);
}

TEST_F(SyntheticSelectorTest, RareMaterialsAreOnlyUsedAfterTheWarning) {
  selector_ = new recorded_t<synthetic_selector_t>(&closed_);
  const int32_t number = DecideIngot();
  ASSERT_GE(number, 0);
  const auto& prompt = *selector_->open_prompts.back().menu;
  EXPECT_EQ(Cp932ToUtf8(prompt.begin()->text), "3回 x2 = 6個") << "the most syntheses on top";
  ASSERT_TRUE(selector_->resolve_prompt(number, 2));  // exact materials make one
  ASSERT_EQ(selector_->open_prompts.size(), 1u) << "the warning";
  std::vector<std::string> warning;
  for (auto row = selector_->open_prompts.back().menu->begin();
       row != selector_->open_prompts.back().menu->end(); ++row)
    warning.push_back(Cp932ToUtf8(row->text));
  EXPECT_EQ(warning, (std::vector<std::string>{"銅の延べ棒を2回合成すると", "レアの炭を1個使います",
                                               "合成しますか？", "はい", "いいえ"}))
      << "the syntheses asked for and the rare pieces they take, in words";
  sounds.clear();
  ASSERT_TRUE(selector_->resolve_prompt(selector_->open_prompts.back().id, 2));  // No
  EXPECT_EQ(sounds, (std::vector<std::string>{"se002"}));
  EXPECT_EQ(selector_->state_words, (std::array<int32_t, 4>{}));

  ASSERT_TRUE(selector_->resolve_prompt(DecideIngot(), INT32_MIN));  // cancelled
  EXPECT_EQ(selector_->state_words, (std::array<int32_t, 4>{}));
  EXPECT_TRUE(closed_.values.empty());

  ASSERT_TRUE(selector_->resolve_prompt(DecideIngot(), 2));
  ASSERT_TRUE(Resolve(selector_->open_prompts.back().id, 1));  // Yes
  EXPECT_EQ(closed_.words, (std::array<int32_t, 4>{static_cast<int32_t>(kIngot.bits()), 2, 2, 0}));
  EXPECT_EQ(closed_.values, (std::vector<int32_t>{1}));
}

// The count prompt stands right of the decided row with its frame, which the menu draws outside its
// rectangle, clear of the row's count at the row's right end, and whole on the screen.
TEST_F(SyntheticSelectorTest, TheCountPromptStandsClearOfTheRowsCountOnTheScreen) {
  selector_ = new recorded_t<synthetic_selector_t>(&closed_);
  ASSERT_GE(DecideIngot(), 0);
  menu2::CMenu2& prompt = *selector_->open_prompts.back().menu;
  prompt.RunPendingPasses();
  const auto* frame =
      dynamic_cast<const menu2::CStandardFrameAppearance*>(prompt.frameAppearance.get());
  ASSERT_NE(frame, nullptr);
  const float border = frame->CornerHalfWidth();
  ASSERT_GT(border, 0.0f) << "the sample's frame pictures";
  const menu2::CellRect row = FirstPage().list->GetCellRect(IngotCell());
  EXPECT_GE(prompt.x - border, row.right);
  EXPECT_EQ(prompt.y, row.top);
  EXPECT_LE(prompt.x + prompt.size.x + border, static_cast<float>(LetterboxRect.right));
}

TEST_F(SyntheticSelectorTest, EnoughExactMaterialsNeedNoWarning) {
  selector_ = new recorded_t<synthetic_selector_t>(&closed_);
  ASSERT_TRUE(Resolve(DecideIngot(), 1));
  EXPECT_EQ(closed_.words[2], 1);
  EXPECT_EQ(closed_.values, (std::vector<int32_t>{1}));
}

// The menus answer between the dialogs' updates: the count's own menu closes the dialog, which
// must outlive the answer it is taking.
TEST_F(SyntheticSelectorTest, ConfirmingTheCountInItsMenuClosesTheSelector) {
  selector_ = new recorded_t<synthetic_selector_t>(&closed_);
  ASSERT_GE(DecideIngot(), 0);
  const std::shared_ptr<menu2::CMenu2> count = selector_->open_prompts.back().menu;
  const menu2::GridT lowest{0, static_cast<int32_t>(count->GetRowCount()) - 1};
  count->Select(&lowest, true);
  EXPECT_EQ(closed_.words, (std::array<int32_t, 4>{static_cast<int32_t>(kIngot.bits()), 2, 1, 0}));
  EXPECT_EQ(closed_.values, (std::vector<int32_t>{1}));
}

}  // namespace
}  // namespace screens_test
