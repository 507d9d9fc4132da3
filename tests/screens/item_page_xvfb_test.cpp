// An item list page in the whole program on a virtual display, driven by xdotool as a player would:
// once the title is left, a book over the scene opens one page over the sample player's stock;
// Down twice moves the cursor two rows, and a click on the name-order button sorts the rows by
// name. Pictures in artefacts/: item_page_on_display_opened.png, _down.png and _name_order.png.
// Keys and the button are held for a few frames: the game reads their state once a frame.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "gamedata/player/user.h"
#include "screens/item_selector_phase_l1.h"
#include "tests/modes/test_book.h"
#include "tests/scenario/program_on_display.h"

namespace {

using namespace orvane::usual;
using orvane::button_t;

constexpr uint32_t kBookPicture = 550;  // the sample's book, 800 x 440 at the bottom of the canvas
constexpr int32_t kNameOrder = 2;

class stock_page_t : public item_selector_phase_l1_t {
 public:
  using item_selector_phase_l1_t::item_selector_phase_l1_t;
  bool decide_item(const orvane::item_t&, const itemdat_t&, menu2::CMenu2&,
                   const menu2::GridT&) override {
    return true;
  }
};

// One row per item the player holds, its total as the amount. The sample's fresh player holds
// three weapons; three more of the sample's own are given, so that the list has rows enough below
// wherever its cursor begins.
std::deque<itemdat_t> StockEntries() {
  std::deque<itemdat_t> entries;
  user_t& user = *current_user();
  for (const orvane::item_id weapon :
       {orvane::item_id{2, 0, 0}, orvane::item_id{4, 0, 0}, orvane::item_id{8, 0, 0}})
    user.add_item_count(weapon, 1);
  for (const auto& [id, stock] : user.items) {
    if (stock.total <= 0) continue;
    const itemchoice_t choice{orvane::resolve_item(id), 0, {stock.total}, true};
    entries.push_back(make_itemdat(user, choice, {}));
  }
  return entries;
}

enum StepId {
  kLeaveTitle,
  kOpened,
  kReleaseDown,
  kDownAgain,
  kReleaseDownAgain,
  kMoved,
  kClickOrder,
  kPressButton,
  kReleaseButton,
  kSorted,
  kDone
};

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone) {}

  size_t rows = 0;
  int32_t firstCursor = -1, movedCursor = -1;
  bool nameOrder = false;
  int pictures = 0;

 private:
  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        entries_ = StockEntries();
        book_ = new book_test::test_book_t({112.0f, 0.0f}, kBookPicture);
        page_ = book_->add_page<stock_page_t>(0, 1, item_page_desc_t{&assortments_, &entries_, 0});
        book_->layout_tabs({});
        book_->focus_current_page();
        step_ = kOpened;
        WaitFrames(120);
        return;
      case kOpened:
        rows = page_->list->GetRowCount();
        firstCursor = page_->list->GetCursor().row;
        Picture("item_page_on_display_opened");
        Act("keydown Down", kReleaseDown);
        return;
      case kReleaseDown: Act("keyup Down", kDownAgain); return;
      case kDownAgain: Act("keydown Down", kReleaseDownAgain); return;
      case kReleaseDownAgain: Act("keyup Down", kMoved); return;
      case kMoved:
        movedCursor = page_->list->GetCursor().row;
        Picture("item_page_on_display_down");
        step_ = kClickOrder;
        return;
      case kClickOrder: {
        button_t* button = OrderButton();
        if (button == nullptr) {
          step_ = kDone;
          return;
        }
        const auto [left, top, right, bottom] = button->bounds();
        const int x = static_cast<int>((left + right) / 2),
                  y = static_cast<int>((top + bottom) / 2);
        Act(display_test::MoveToClient(window_, x, y), kPressButton);
        return;
      }
      case kPressButton: Act("mousedown 1", kReleaseButton); return;
      case kReleaseButton: Act("mouseup 1", kSorted); return;
      case kSorted:
        nameOrder = page_->assortment_on(kNameOrder);
        Picture("item_page_on_display_name_order");
        page_.reset();  // the book's pages go with it
        book_->close(0);
        step_ = kDone;
        return;
      case kDone: return;
    }
  }

  button_t* OrderButton() const {
    for (button_t& button : page_->buttons->buttons) {
      const auto [id, found] = page_->assortment_of_button(&button);
      if (found && id == kNameOrder) return &button;
    }
    return nullptr;
  }
  void Picture(const char* name) {
    pictures += display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, name) ? 1 : 0;
  }

  std::vector<int32_t> assortments_ = {1, 2, 0, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12};
  std::deque<itemdat_t> entries_;
  book_test::test_book_t* book_ = nullptr;  // the process stack holds it until it closes
  std::shared_ptr<stock_page_t> page_;
};

TEST(ItemPageOnDisplayTest, DownTwiceMovesTheCursorAndTheOrderButtonSortsByName) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);
  EXPECT_GT(player.rows, static_cast<size_t>(player.firstCursor) + 2);
  EXPECT_EQ(player.movedCursor, player.firstCursor + 2);
  EXPECT_TRUE(player.nameOrder);
  EXPECT_EQ(player.pictures, 3);
}

}  // namespace
