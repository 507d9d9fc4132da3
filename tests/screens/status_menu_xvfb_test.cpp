// The status menu in the whole program on a virtual display, opened as the sample's "status" module
// opens it (a second time: the first comes after the notice of what it gives) and driven by xdotool
// as a player would: the menu shows the first character; a click on
// the other-character tab, moved to and clicked in one go while a frame is drawn as soon as the
// menu is up (while the menu still glides the pointer onto a tab), shows the second; a click on the
// items tab shows the item lists, where a wheel step toward the player moves the list's cursor down
// a row, and one on the status tab the character again; a click on the keyboard tab opens its page
// beside the panel, where Return on the first row and then Q bind Q to the attack, and Escape goes
// back to the status page, storing the set; a click on the title line opens the title tab, which
// Escape closes again; a click on the mouse tab opens its page, where a click on the attack row
// opens the capture prompt, one quick Escape cancels the capture alone and another closes the page;
// a click on the close tab closes the menu with the second character as the one shown last, which
// the module logs. Pictures in artefacts/: status_menu_on_display.png, _other_character.png,
// _items.png, _keyboard_tab.png, _title_tab.png, _mouse_tab.png and _mouse_prompt.png. Buttons and
// keys are held for a few frames: the game reads their state once a frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/path_table.h"
#include "core/process.h"
#include "gamedata/player/unit.h"
#include "gamedata/player/user.h"
#include "media/input/command_bindings.h"
#include "modes/button_key.h"
#include "platform/dinput/dik_codes.h"
#include "platform/fs/paths.h"
#include "screens/config_pages.h"
#include "screens/item_selector_phase_l1.h"
#include "screens/status_menu.h"
#include "screens/title_phase.h"
#include "services/scenario.h"
#include "tests/scenario/program_on_display.h"

namespace {

using namespace orvane::usual;
using orvane::button_t;

enum StepId {
  kLeaveTitle,
  kFirstOpening,
  kFirstClosed,
  kReopen,
  kWaitMenu,
  kOpened,
  kOtherShown,
  kPressItems,
  kReleaseItems,
  kItemsShown,
  kWheelDown,
  kWheelMoved,
  kPressStatus,
  kReleaseStatus,
  kStatusShown,
  kPressKeyboardTab,
  kReleaseKeyboardTab,
  kKeyboardTab,
  kReleaseReturn,
  kPressQ,
  kReleaseQ,
  kPressEscape,
  kReleaseEscape,
  kBackOnStatusPage,
  kPressTitle,
  kReleaseTitle,
  kTitleTab,
  kReleaseTitleEscape,
  kTitleClosed,
  kPressMouseTab,
  kReleaseMouseTab,
  kMouseTab,
  kMousePrompt,
  kPromptClosed,
  kReleaseMouseEscape,
  kMouseTabClosed,
  kPressClose,
  kReleaseClose,
  kClosed,
  kLogged,
  kDone
};

// The program's log as written so far.
std::string LogText() {
  std::ifstream file(platform::ToDiskPath(BuildPath(PathKey::kUserFile, "corvalis_plus.log")),
                     std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(150)) {}

  int32_t first_race = -1, other_race = -1;
  bool gliding_at_click = false;
  bool items_page = false, status_page_again = false;
  int32_t row_before_wheel = -1, row_after_wheel = -1;
  bool keyboard_page = false, prompt_seen = false, back_on_status_page = false;
  bool title_tab = false, title_closed = false, mouse_page = false;
  bool mouse_prompt = false, prompt_closed_by_one_escape = false, still_on_mouse_page = false;
  int32_t attack = -2, stored_attack = -2;
  int32_t closed_race = -1;
  bool closed_open_flag = true;
  bool logged = false;
  int pictures = 0;

 private:
  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        ScenarioServices().ExecScript("status", "top");
        step_ = kFirstOpening;
        return;
      // The game's first opening: the notice of what it gives, clicked away, and the menu left with
      // Escape; the pointer, which the menu glided onto a tab, goes off it, and the module runs again
      // for the opening the player walks.
      case kFirstOpening:
        if (CloseScriptNotice() || FindProcess("status_menu") == nullptr) return;
        WaitFrames(30);
        Keys({"Escape"}, kFirstClosed);
        return;
      case kFirstClosed:
        if (FindProcess("status_menu") != nullptr || !IsTopProcess("Script")) return;
        Act(display_test::MoveToClient(window_, 900, 500), kReopen);
        return;
      case kReopen:
        ScenarioServices().ExecScript("status", "top");
        step_ = kWaitMenu;
        return;
      case kWaitMenu:
        menu_ = dynamic_cast<status_menu_t*>(FindProcess("status_menu"));
        if (menu_ == nullptr) return;
        step_ = kOpened;
        WaitFrames(2);
        return;
      case kOpened:
        if (menu_->unit) first_race = menu_->unit->race();
        Picture("status_menu_on_display.png");
        gliding_at_click = !display_test::PointerAtRest();
        ClickAt(GroupTab(5), kOtherShown);
        return;
      case kOtherShown:
        if (menu_->unit) other_race = menu_->unit->race();
        Picture("status_menu_other_character.png");
        PointAt(GroupTab(1), kPressItems);
        return;
      case kPressItems: Press(kReleaseItems); return;
      case kReleaseItems: Release(kItemsShown); return;
      case kItemsShown: {
        const auto page = menu_->current_page();
        items_page = page && page->group == 1;
        Picture("status_menu_items.png");
        auto* items = page ? dynamic_cast<item_selector_phase_l1_t*>(page.get()) : nullptr;
        list_ = items != nullptr ? items->list : nullptr;
        if (list_ == nullptr) {
          step_ = kDone;
          return;
        }
        row_before_wheel = list_->GetCursor().row;
        const menu2::CellRect cell = list_->GetCellRect(list_->GetCursor());
        Act(display_test::MoveToClient(window_, static_cast<int>((cell.left + cell.right) / 2),
                                       static_cast<int>((cell.top + cell.bottom) / 2)),
            kWheelDown);
        return;
      }
      case kWheelDown:
        Act("click 5", kWheelMoved);
        WaitFrames(10);
        return;
      case kWheelMoved:
        row_after_wheel = list_->GetCursor().row;
        list_ = nullptr;
        PointAt(GroupTab(0), kPressStatus);
        return;
      case kPressStatus: Press(kReleaseStatus); return;
      case kReleaseStatus: Release(kStatusShown); return;
      case kStatusShown: {
        const auto page = menu_->current_page();
        status_page_again = page && page->group == 0 && page->tab == 0;
        PointAt(StarterTab(12), kPressKeyboardTab);
        return;
      }
      case kPressKeyboardTab: Press(kReleaseKeyboardTab); return;
      case kReleaseKeyboardTab: Release(kKeyboardTab); return;
      case kKeyboardTab: {
        auto* page = dynamic_cast<key_config_phase_t*>(menu_->top_phase().get());
        if (page == nullptr) {
          step_ = kDone;
          return;
        }
        keyboard_page = true;
        if (!menu_->open_prompts.empty()) {
          prompt_seen = true;
          Picture("status_menu_keyboard_tab.png");
          step_ = kPressQ;
          return;
        }
        Act("keydown Return", kReleaseReturn);
        WaitFrames(3);
        return;
      }
      case kReleaseReturn: Act("keyup Return", kKeyboardTab); return;
      case kPressQ:
        if (menu_->open_prompts.empty()) {
          if (auto* page = dynamic_cast<key_config_phase_t*>(menu_->top_phase().get()))
            attack = page->items[0].code;
          step_ = kPressEscape;
          return;
        }
        Act("keydown q", kReleaseQ);
        WaitFrames(3);
        return;
      case kReleaseQ: Act("keyup q", kPressQ); return;
      case kPressEscape:
        Act("keydown Escape", kReleaseEscape);
        WaitFrames(3);
        return;
      case kReleaseEscape: Act("keyup Escape", kBackOnStatusPage); return;
      case kBackOnStatusPage: {
        const auto page = menu_->current_page();
        back_on_status_page = menu_->groups.size() == 1 && page && page->tab == 0;
        orvane::input::binding_set_t codes{};
        if (orvane::input::load_keyboard_bindings(codes.data())) stored_attack = codes[0];
        if (status_ == nullptr) {
          step_ = kDone;
          return;
        }
        PointAt(status_->title_button, kPressTitle);
        return;
      }
      case kPressTitle: Press(kReleaseTitle); return;
      case kReleaseTitle: Release(kTitleTab); return;
      case kTitleTab:
        title_tab = status_ != nullptr && dynamic_cast<title_phase_t*>(status_->sub_phase.get());
        Picture("status_menu_title_tab.png");
        Act("keydown Escape", kReleaseTitleEscape);
        WaitFrames(3);
        return;
      case kReleaseTitleEscape: Act("keyup Escape", kTitleClosed); return;
      case kTitleClosed:
        title_closed = status_ != nullptr && status_->sub_phase == nullptr &&
                       FindProcess("status_menu") != nullptr;
        PointAt(StarterTab(10), kPressMouseTab);
        return;
      case kPressMouseTab: Press(kReleaseMouseTab); return;
      case kReleaseMouseTab: Release(kMouseTab); return;
      case kMouseTab:
        mouse_page = dynamic_cast<mouse_config_phase_t*>(menu_->top_phase().get()) != nullptr;
        Picture("status_menu_mouse_tab.png");
        ClickFirstRow(kMousePrompt);
        return;
      case kMousePrompt:
        mouse_prompt = !menu_->open_prompts.empty();
        Picture("status_menu_mouse_prompt.png");
        // A quick tap, pressed and released between two frames.
        Act("key Escape", kPromptClosed);
        WaitFrames(10);
        return;
      case kPromptClosed:
        prompt_closed_by_one_escape = menu_->open_prompts.empty();
        still_on_mouse_page =
            dynamic_cast<mouse_config_phase_t*>(menu_->top_phase().get()) != nullptr;
        Act("keydown Escape", kReleaseMouseEscape);
        WaitFrames(3);
        return;
      case kReleaseMouseEscape: Act("keyup Escape", kMouseTabClosed); return;
      case kMouseTabClosed: PointAt(GroupTab(4), kPressClose); return;
      case kPressClose: Press(kReleaseClose); return;
      case kReleaseClose: Release(kClosed); return;
      case kClosed:
        if (FindProcess("status_menu") != nullptr) return;
        menu_ = nullptr;
        if (const auto user = current_user()) {
          closed_race = user->dialog_states[MENUTYPE_Status].results[0];
          closed_open_flag = user->dialog_states[MENUTYPE_Status].open;
        }
        step_ = kLogged;
        return;
      case kLogged:
        // The module logs how the menu closed once the script runs again.
        logged = LogText().find("status: closed: [20,0,0,0]") != std::string::npos;
        if (logged || ++log_frames_ > 600) step_ = kDone;
        return;
      case kDone: return;
    }
  }

  void Picture(const char* name) {
    if (display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, name)) ++pictures;
  }
  status_menu_phase_t* StatusPage() {
    for (const auto& page : menu_->all_pages())
      if (auto* status = dynamic_cast<status_menu_phase_t*>(page.get())) return status_ = status;
    return nullptr;
  }
  button_t* GroupTab(int32_t group) {
    status_menu_phase_t* page = StatusPage();
    if (page == nullptr) return nullptr;
    for (button_t& button : *page->buttons) {
      const auto* record = key_as<orvane::usual::bs_phase_t::group_data_t>(button.key);
      if (record != nullptr && record->group == group) return &button;
    }
    return nullptr;
  }
  button_t* StarterTab(int32_t key) {
    status_menu_phase_t* page = StatusPage();
    if (page == nullptr) return nullptr;
    for (button_t& button : *page->buttons) {
      const auto* starter = dynamic_cast<sub_tab_starter_phase_t*>(menu_->page_of_key(button.key));
      if (starter != nullptr && starter->key == key) return &button;
    }
    return nullptr;
  }
  // The pointer goes to the button's middle in a step of its own.
  void PointAt(button_t* button, StepId next) { ActAt(button, "", next); }
  // The pointer goes to the button's middle and clicks there at once, as a quick player clicks,
  // while a frame is drawn, without waiting for a glide of the pointer to end.
  void ClickAt(button_t* button, StepId next) { ActAt(button, " click 1", next); }
  void ActAt(button_t* button, const std::string& then, StepId next) {
    if (button == nullptr) {
      step_ = kDone;
      return;
    }
    const auto [left, top, right, bottom] = button->bounds();
    const std::string move = display_test::MoveToClient(
        window_, static_cast<int>((left + right) / 2), static_cast<int>((top + bottom) / 2));
    if (then.empty()) {
      Act(move, next);
    } else {
      ActWithinFrame(move + then, next);
    }
  }
  // A click on the middle of the input-config page's first row, the attack.
  void ClickFirstRow(StepId next) {
    auto* page = dynamic_cast<config_phase_t*>(menu_->top_phase().get());
    if (page == nullptr || !page->list) {
      step_ = kDone;
      return;
    }
    const menu2::CellRect cell = page->list->GetCellRect({0, 0});
    Act(display_test::MoveToClient(window_, static_cast<int>((cell.left + cell.right) / 2),
                                   static_cast<int>((cell.top + cell.bottom) / 2)) +
            " click 1",
        next);
    WaitFrames(10);
  }
  void Press(StepId next) {
    Act("mousedown 1", next);
    WaitFrames(3);
  }
  void Release(StepId next) {
    Act("mouseup 1", next);
    WaitFrames(10);
  }

  void Finish() override {
    menu_ = nullptr;
    list_ = nullptr;
  }

  status_menu_t* menu_ = nullptr;
  status_menu_phase_t* status_ = nullptr;
  std::shared_ptr<menu2::CMenu2> list_;
  int log_frames_ = 0;
};

TEST(StatusMenuOnDisplayTest, TheSampleModuleOpensTheMenuAndThePlayerWalksItsTabs) {
  SKIP_WITHOUT_DISPLAY();
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);

  EXPECT_EQ(player.step_, kDone);
  EXPECT_EQ(player.first_race, 10);
  EXPECT_TRUE(player.items_page);
  EXPECT_EQ(player.row_after_wheel, player.row_before_wheel + 1)
      << "a wheel step toward the player over the item list moves its cursor down a row";
  EXPECT_TRUE(player.gliding_at_click) << "the menu glides the pointer onto a tab as it opens";
  EXPECT_TRUE(player.status_page_again);
  EXPECT_EQ(player.other_race, 20) << "the first click, which came while the pointer glided";
  EXPECT_TRUE(player.keyboard_page);
  EXPECT_TRUE(player.prompt_seen);
  EXPECT_EQ(player.attack, DIK_Q);
  EXPECT_EQ(player.stored_attack, DIK_Q);
  EXPECT_TRUE(player.back_on_status_page);
  EXPECT_TRUE(player.title_tab);
  EXPECT_TRUE(player.title_closed) << "the first Escape only closes the title tab";
  EXPECT_TRUE(player.mouse_page);
  EXPECT_TRUE(player.mouse_prompt) << "a click on the attack row opens the capture prompt";
  EXPECT_TRUE(player.prompt_closed_by_one_escape) << "one Escape cancels the capture";
  EXPECT_TRUE(player.still_on_mouse_page) << "and only the capture";
  EXPECT_EQ(player.closed_race, 20);
  EXPECT_FALSE(player.closed_open_flag);
  EXPECT_TRUE(player.logged) << "the module's log line of the closed menu";
  EXPECT_EQ(player.pictures, 7);
}

}  // namespace
