// The notice of a save over the status menu's item list, in the whole program on a virtual display,
// clicked away by xdotool as a player clicks: a quick click and a click held for half a second on
// the notice's text, which lies over a row of the list, while the list's cursor is on another
// row. Each closes the notice and nothing more: the list's cursor stays on its row (the row under
// the pointer does not open) and no press of the click is left to the list. The list after the
// held click is kept in artefacts/ as notice_over_items_after.png.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/process.h"
#include "media/input/input.h"
#include "modes/button_key.h"
#include "saveload/menu_layer.h"
#include "saveload/message_box.h"
#include "saveload/save_load_actions.h"
#include "screens/item_selector_phase_l1.h"
#include "screens/status_menu.h"
#include "services/scenario.h"
#include "tests/scenario/program_on_display.h"

namespace {

using namespace orvane::usual;
using orvane::button_t;

enum StepId {
  kLeaveTitle,
  kWaitMenu,
  kPressItems,
  kReleaseItems,
  kItemsShown,
  kNoticeShown,
  kRelease,
  kSecondClick,
  kClosed,
  kDone
};

// How the player clicks the notice away.
struct ClickCase {
  const char* name;
  const char* first;   // xdotool's command at the notice
  const char* then;    // after some frames, or null
  int frames_between;  // frames between the two
};

const ClickCase kCases[] = {
    {"quick click", "click 1", nullptr, 0},
    {"held click", "mousedown 1", "mouseup 1", 30},
};

struct Outcome {
  bool notice_shown = false;
  bool over_a_row = false;
  bool closed = false;
  int32_t row_before = -1, row_after = -2;
  bool list_pressed = false;
};

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(150)) { LeaveNoticesToPlayer(); }

  Outcome outcomes[std::size(kCases)];
  bool items_page = false;

 private:
  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        ScenarioServices().ExecScript("status", "top");
        step_ = kWaitMenu;
        return;
      case kWaitMenu:
        if (CloseScriptNotice()) return;
        menu_ = dynamic_cast<status_menu_t*>(FindProcess("status_menu"));
        if (menu_ == nullptr) return;
        PointAt(GroupTab(1), kPressItems);
        WaitFrames(2);
        return;
      case kPressItems:
        Act("mousedown 1", kReleaseItems);
        WaitFrames(3);
        return;
      case kReleaseItems:
        Act("mouseup 1", kItemsShown);
        WaitFrames(10);
        return;
      case kItemsShown: {
        const auto page = menu_->current_page();
        auto* items = page ? dynamic_cast<item_selector_phase_l1_t*>(page.get()) : nullptr;
        list_ = items != nullptr ? items->list : nullptr;
        if (list_ == nullptr) {
          step_ = kDone;
          return;
        }
        items_page = true;
        ShowNotice();
        return;
      }
      case kNoticeShown: {
        const auto* box = Notice();
        if (box == nullptr) return;
        Outcome& outcome = outcomes[case_];
        outcome.notice_shown = true;
        const menu2::CellRect cell = box->menu->GetCellRect({0, 0});
        const int x = static_cast<int>((cell.left + cell.right) / 2);
        const int y = static_cast<int>((cell.top + cell.bottom) / 2);
        const menu2::GridT under = list_->HitTest({static_cast<float>(x), static_cast<float>(y)});
        outcome.over_a_row = list_->GetItem(under) != nullptr;
        if (list_->GetCursor() == under) list_->SetCursor({0, under.row == 0 ? 1 : 0});
        outcome.row_before = list_->GetCursor().row;
        Act(display_test::MoveToClient(window_, x, y), kRelease);
        WaitFrames(5);
        return;
      }
      case kRelease: {
        const ClickCase& c = kCases[case_];
        Act(c.first, c.then != nullptr ? kSecondClick : kClosed);
        WaitFrames(c.then != nullptr ? c.frames_between : 20);
        return;
      }
      case kSecondClick:
        if (kCases[case_].then != nullptr) {
          Act(kCases[case_].then, kClosed);
          WaitFrames(20);
        }
        return;
      case kClosed: {
        Outcome& outcome = outcomes[case_];
        outcome.closed = Notice() == nullptr;
        outcome.row_after = list_->GetCursor().row;
        outcome.list_pressed = list_->press != nullptr;
        if (case_ == 1)
          display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "notice_over_items_after.png");
        if (++case_ == std::size(kCases)) {
          step_ = kDone;
          return;
        }
        ShowNotice();
        return;
      }
      case kDone: return;
    }
  }

  // The notice a save shows, over the list.
  void ShowNotice() {
    SaveAndNotify(0, 0, true, -1, 0, {});
    step_ = kNoticeShown;
    WaitFrames(30);
  }
  static const messagebox_t* Notice() {
    const auto& menus = open_menus();
    const auto* box =
        menus.empty() ? nullptr : dynamic_cast<const messagebox_t*>(menus.back().get());
    return box != nullptr && box->ok_only ? box : nullptr;
  }
  button_t* GroupTab(int32_t group) {
    for (const auto& page : menu_->all_pages()) {
      auto* status = dynamic_cast<status_menu_phase_t*>(page.get());
      if (status == nullptr) continue;
      for (button_t& button : *status->buttons) {
        const auto* record = key_as<bs_phase_t::group_data_t>(button.key);
        if (record != nullptr && record->group == group) return &button;
      }
    }
    return nullptr;
  }
  void PointAt(button_t* button, StepId next) {
    if (button == nullptr) {
      step_ = kDone;
      return;
    }
    const auto [left, top, right, bottom] = button->bounds();
    Act(display_test::MoveToClient(window_, static_cast<int>((left + right) / 2),
                                   static_cast<int>((top + bottom) / 2)),
        next);
  }

  void Finish() override {
    menu_ = nullptr;
    list_ = nullptr;
  }

  status_menu_t* menu_ = nullptr;
  std::shared_ptr<menu2::CMenu2> list_;
  size_t case_ = 0;
};

TEST(NoticeOverItemsOnDisplayTest, EveryKindOfClickClosesTheNoticeAndLeavesTheListBelowAlone) {
  SKIP_WITHOUT_DISPLAY();
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);

  EXPECT_EQ(player.step_, kDone);
  ASSERT_TRUE(player.items_page);
  for (size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].name);
    const Outcome& o = player.outcomes[i];
    EXPECT_TRUE(o.notice_shown);
    EXPECT_TRUE(o.over_a_row) << "the notice's text lies over a row of the list";
    EXPECT_NE(o.row_before, -1);
    EXPECT_TRUE(o.closed);
    EXPECT_EQ(o.row_after, o.row_before)
        << "the click that closed the notice put the list's cursor on the row under it";
    EXPECT_FALSE(o.list_pressed) << "the list holds a press of the click that closed the notice";
  }
}

}  // namespace
