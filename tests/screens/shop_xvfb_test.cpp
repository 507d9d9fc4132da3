// The shop and the synthesis selector in the whole program on a virtual display, opened as the
// sample's scripts open them and driven by xdotool as a player would: "shop" is executed at "top",
// a notice lists the stock to sell that the keeper hands over at the first visit and, once it is
// clicked away, the shop opens on its buy page; Down, Return and Return buy one potion, the money
// drops by its price and the sell page lists it; then "synth" is executed at "top", a notice lists
// the book and the materials the first opening gives and, once it is clicked away, the selector
// lists the recipes with a materials block. The pointer on the copper ingot's row, Return and
// Return ask for one synthesis; the script makes it: three ore and the plain charcoal leave the
// stock, two ingots arrive and a notice says so. Pictures in artefacts/:
// shop_on_display_opened.png, _window.png, _gifts.png, _bought.png, synth_on_display.png,
// _count.png and _made.png. Keys are held for a few frames: the game reads their state once a
// frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/process.h"
#include "gamedata/item_display_name.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "media/fonts/d3d_font.h"
#include "menu2/image_quad.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"
#include "modes/dialog_text.h"
#include "screens/item_selector_phase_l2.h"
#include "screens/shop_menu.h"
#include "screens/shop_quantity_window.h"
#include "screens/synthetic_selector.h"
#include "services/scenario.h"
#include "tests/scenario/program_on_display.h"

namespace {

using namespace orvane::usual;

constexpr orvane::item_id kPotion{40, 0, 0};
// The copper ingot (two a synthesis) and its materials: three ore and one charcoal a synthesis,
// the plain charcoal before the fine one.
constexpr orvane::item_id kIngot{11, 0, 0}, kOre{10, 0, 0}, kCharcoal{12, 0, 0},
    kFineCharcoal{12, 1, 0};
constexpr orvane::item_id kSynthesisStock[] = {kIngot, kOre, kCharcoal, kFineCharcoal};

enum StepId {
  kLeaveTitle,
  kShopGifts,
  kWaitShop,
  kOpened,
  kReleaseDown,
  kDecide,
  kReleaseDecide,
  kWindow,
  kReleaseConfirm,
  kBought,
  kWaitSynth,
  kSynthGifts,
  kSynth,
  kPointIngot,
  kReleaseRow,
  kCount,
  kReleaseCount,
  kSynthClosed,
  kMade,
  kDone
};

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone) {}

  int64_t moneyBefore = -1, moneyAfter = -1;
  int32_t potionsAfter = -1;
  bool onBuyPage = false, windowOpened = false, sellPageListsPotion = false;
  float windowMargin = -1.0f;  // from the window's left side to its buy mark or number
  size_t recipeRows = 0, materialTexts = 0;
  float numberGap = -1.0f;  // from a material's number to its icon
  int pictures = 0;
  bool synthClosed = false;
  orvane::item_id cursorItem{};
  std::array<int32_t, 4> stockBefore{}, stockAfter{};  // free counts of kSynthesisStock
  std::vector<std::string> notice;
  // The lines of the notices that told what the first visit of each screen gave, and the free
  // counts of kSynthesisStock while the pot's notice stood.
  std::vector<std::string> shopGifts, synthGifts;
  std::array<int32_t, 4> stockWithSynthGifts{};

 private:
  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        ScenarioServices().ExecScript("shop", "top");
        step_ = kShopGifts;
        return;
      case kShopGifts:
        if (!TakeGiftNotice(shopGifts)) return;
        Picture("shop_on_display_gifts");
        Act(ClickOnNotice(), kWaitShop);
        return;
      case kWaitShop:
        shop_ = dynamic_cast<shop_menu_t*>(FindProcess("shop_menu"));
        if (shop_ == nullptr) return;
        step_ = kOpened;
        WaitFrames(60);
        return;
      case kOpened:
        onBuyPage = shop_->current_page() != nullptr && shop_->current_page()->group == 0;
        moneyBefore = current_user()->money;
        Picture("shop_on_display_opened");
        Act("keydown Down", kReleaseDown);
        return;
      case kReleaseDown: Act("keyup Down", kDecide); return;
      case kDecide: Act("keydown Return", kReleaseDecide); return;
      case kReleaseDecide: Act("keyup Return", kWindow); return;
      case kWindow:
        if (const auto window = shop_->quantity_window.lock()) {
          windowOpened = true;
          windowMargin = LeftMargin(*window);
        }
        Picture("shop_on_display_window");
        Act("keydown Return", kReleaseConfirm);
        return;
      case kReleaseConfirm:
        Act("keyup Return", kBought);
        WaitFrames(10);
        return;
      case kBought: {
        moneyAfter = current_user()->money;
        potionsAfter = current_user()->stock(kPotion).total;
        for (const auto& page : shop_->all_pages()) {
          const auto* sell = dynamic_cast<const shop_sell_phase_t*>(page.get());
          if (sell == nullptr || sell->tab != 1) continue;
          for (const menu2::CMenu2Item& row : *sell->list) {
            const itemdat_t* entry = sell->entry_of(row);
            if (entry != nullptr && orvane::id_of(entry->item) == kPotion)
              sellPageListsPotion = true;
          }
        }
        shop_->select_group(1);
        WaitFrames(5);
        step_ = kWaitSynth;
        return;
      }
      case kWaitSynth:
        if (shop_ != nullptr) {
          Picture("shop_on_display_bought");
          shop_->close(0);
          shop_ = nullptr;
          return;
        }
        if (!IsTopProcess("Script")) return;
        ScenarioServices().ExecScript("synth", "top");
        step_ = kSynthGifts;
        return;
      case kSynthGifts:
        if (!TakeGiftNotice(synthGifts)) return;
        stockWithSynthGifts = FreeCounts();
        Act(ClickOnNotice(), kSynth);
        return;
      case kSynth: {
        auto* selector = dynamic_cast<synthetic_selector_t*>(FindProcess("synthetic_selector"));
        if (selector == nullptr) return;
        if (++synthFrames_ < 60) return;
        page_ = std::dynamic_pointer_cast<item_selector_phase_l2_t>(selector->current_page());
        if (page_ == nullptr) return;
        recipeRows = page_->list->GetRowCount();
        materialTexts = page_->extra_texts.size();
        if (!page_->extra_texts.empty() && !page_->extra_images.empty())
          numberGap = GapBeforeIcon(page_->extra_texts.front(), page_->extra_images.front());
        Act(PointAtIngot(), kPointIngot);
        return;
      }
      case kPointIngot:
        if (const menu2::CMenu2Item* row = page_->list->PeekCursorItem())
          if (const itemdat_t* entry = page_->entry_of(*row))
            cursorItem = orvane::id_of(entry->item);
        MakeNextSynthesesSucceed();
        stockBefore = FreeCounts();
        Picture("synth_on_display");
        page_ = nullptr;  // the page goes before its dialog
        Act("keydown Return", kReleaseRow);
        return;
      case kReleaseRow:
        Act("keyup Return", kCount);
        WaitFrames(10);
        return;
      case kCount:
        Picture("synth_on_display_count");
        Act("keydown Return", kReleaseCount);
        return;
      case kReleaseCount:
        Act("keyup Return", kSynthClosed);
        WaitFrames(10);
        return;
      case kSynthClosed:
        synthClosed = FindProcess("synthetic_selector") == nullptr;
        step_ = kMade;
        WaitFrames(10);
        return;
      case kMade:
        stockAfter = FreeCounts();
        for (const UiWindow* window : UiWindow_List())
          for (const auto& line : window->items) notice.push_back(line->text);
        Picture("synth_on_display_made");
        step_ = kDone;
        return;
      case kDone: return;
    }
  }
  // The lines of the notice on screen, once one has stood there half a second, as long as a
  // player takes to see it before clicking it away.
  bool TakeGiftNotice(std::vector<std::string>& lines) {
    if (UiWindow_List().empty()) return false;
    if (++noticeFrames_ < 30) return false;
    noticeFrames_ = 0;
    for (const auto& line : UiWindow_List().back()->items) lines.push_back(line->text);
    return !lines.empty();
  }
  std::string ClickOnNotice() const {
    return display_test::MoveToClient(window_, (LetterboxRect.left + LetterboxRect.right) / 2,
                                      (LetterboxRect.top + LetterboxRect.bottom) / 2) +
           " click 1";
  }
  static float LeftMargin(shop_quantity_window_t& window) {
    const float left = window.background.bounds()[0];
    const float mark = window.buy_mark.bounds()[0];
    const float number = window.texts.empty() ? mark : static_cast<float>(window.texts[0].x);
    return std::min(mark, number) - left;
  }
  static float GapBeforeIcon(const text_entry_t& number, orvane::image_quad_t& icon) {
    int32_t width = 0, height = 0;
    number.font->GetTextExtent(number.text.c_str(), &width, &height);
    return icon.bounds()[0] - static_cast<float>(number.x + width);
  }
  // The luck of the ingot's next attempt is set to a sure success (the table's entry 2, 50, under
  // a rate of 90), so that the run does not hang on the clock's seed.
  static void MakeNextSynthesesSucceed() {
    ITEMSTOCK& luck = current_user()->stock_for_write(kIngot);
    luck.external[1] = 2;  // start
    luck.external[2] = 0;  // offset
    luck.external[3] = 0;  // counter
  }
  // The pointer onto the ingot's row, which puts the list's cursor there as it does for a player.
  std::string PointAtIngot() {
    int32_t index = 0;
    for (const menu2::CMenu2Item& row : *page_->list) {
      const itemdat_t* entry = page_->entry_of(row);
      if (entry != nullptr && orvane::id_of(entry->item) == kIngot) break;
      ++index;
    }
    const menu2::CellRect cell = page_->list->GetCellRect({page_->list->GetCursor().column, index});
    return display_test::MoveToClient(window_, static_cast<int>((cell.left + cell.right) / 2),
                                      static_cast<int>((cell.top + cell.bottom) / 2));
  }
  static std::array<int32_t, 4> FreeCounts() {
    std::array<int32_t, 4> counts{};
    for (size_t i = 0; i < counts.size(); ++i)
      counts[i] = current_user()->stock(kSynthesisStock[i]).count;
    return counts;
  }
  void Picture(const char* name) {
    pictures += display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, name) ? 1 : 0;
  }

  shop_menu_t* shop_ = nullptr;  // the process stack holds it until it closes
  std::shared_ptr<item_selector_phase_l2_t> page_;
  int synthFrames_ = 0;
  int noticeFrames_ = 0;
};

TEST(ShopOnDisplayTest, DownReturnReturnBuysAPotionAndTheSelectorMakesIngots) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);
  // Each gift is told with its count: the keeper's two ingots and three pieces of fine charcoal,
  // then the pot's book, nine ore, one charcoal and two pieces of fine charcoal.
  const auto tells = [](const std::vector<std::string>& lines, orvane::item_id item, int count) {
    const std::string name = orvane::item_name(orvane::resolve_item(item));
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.rfind(name, 0) == 0 && line.find(std::to_string(count)) != std::string::npos;
    });
  };
  EXPECT_EQ(player.shopGifts.size(), 3u);
  EXPECT_TRUE(tells(player.shopGifts, kIngot, 2));
  EXPECT_TRUE(tells(player.shopGifts, kFineCharcoal, 3));
  EXPECT_EQ(player.synthGifts.size(), 5u);
  for (const auto& [item, count] :
       {std::pair{orvane::item_id{900, 0, 0}, 1}, {kOre, 9}, {kCharcoal, 1}, {kFineCharcoal, 2}})
    EXPECT_TRUE(tells(player.synthGifts, item, count))
        << orvane::item_name(orvane::resolve_item(item));
  EXPECT_GE(player.stockWithSynthGifts[1], 9) << "the ore is in the stock while the notice stands";
  EXPECT_TRUE(player.onBuyPage);
  EXPECT_TRUE(player.windowOpened);
  EXPECT_GE(player.windowMargin, 12.0f) << "the buy mark and the number stand clear of the frame";
  EXPECT_EQ(player.moneyBefore - player.moneyAfter, 20) << "one potion";
  EXPECT_EQ(player.potionsAfter, 1);
  EXPECT_TRUE(player.sellPageListsPotion);
  EXPECT_GE(player.recipeRows, 2u);
  EXPECT_GT(player.materialTexts, 0u) << "the cursor row's materials";
  EXPECT_GE(player.numberGap, 0.0f) << "a material's number runs under its icon";
  EXPECT_EQ(player.cursorItem, kIngot);
  EXPECT_TRUE(player.synthClosed);
  const std::array<int32_t, 4> spent{-2, 3, 1, 0};  // ingots made; ore and charcoal taken
  for (size_t i = 0; i < spent.size(); ++i)
    EXPECT_EQ(player.stockBefore[i] - player.stockAfter[i], spent[i]) << "stock entry " << i;
  ASSERT_EQ(player.notice.size(), 1u) << "one line: the ingots made";
  const std::string ingot = orvane::item_name(orvane::resolve_item(kIngot));
  EXPECT_EQ(player.notice[0].rfind(ingot, 0), 0u) << player.notice[0];
  EXPECT_NE(player.notice[0].find('2'), std::string::npos) << player.notice[0];
  EXPECT_EQ(player.pictures, 7);
}

}  // namespace
