// The whole program on a virtual display, driven by xdotool's quick key presses and clicks: the
// sample's choice with the pointer on its second row and its tip. Each layer opened over it covers
// the choice and its tip, compared pixel by pixel with the frame that showed them: F5's backlog
// (closed with Escape); F6's system menu and its "セーブ" row's save screen; the notice after a
// click on an empty slot saves there, which closes the menus as the notice opens, over the scene's
// dimmed picture where the system menu stood; the save screen once more, where "削除" and the saved
// slot ask whether to delete it ("y" does); the load screen, where the empty slot 002 still asks
// whether to load it ("n" declines); then the system menu's "ゲーム終了" asks to quit over
// the dimmed frame. The choice is never answered, and "y" ends the program. Pictures of the choice
// and of each layer over it are kept in the artefacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/process.h"
#include "media/device/d3d_application.h"
#include "menu2/ui_layer_state.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"
#include "saveload/load_menu.h"
#include "saveload/menu_operations.h"
#include "saveload/message_box.h"
#include "saveload/save_menu.h"
#include "saveload/slot_operations.h"
#include "saveload/slot_screen_modes.h"
#include "saveload/slot_table.h"
#include "saveload/system_menu.h"
#include "scenario/backlog.h"
#include "scenario/engine_switches.h"
#include "tests/platform/d3d9/headless_device.h"
#include "tests/saveload/save_menu_on_display.h"
#include "tests/scenario/program_on_display.h"

namespace {

using display_test::TopMenu;

constexpr int32_t kSlot = 6;
constexpr int kSecond = 60;  // frames
// "セーブ", "ロード" and "ゲーム終了", the system menu's first, second and sixth rows.
constexpr int32_t kSaveRow = 0, kLoadRow = 1, kQuitRow = 5;
constexpr int32_t kEmptySlot = 1;  // nobody saves there

// The choice's box and its tip as the frame that showed them shows them: each pixel bright enough
// that half its brightness, the dimmed frame under a menu, tells from it.
class ChoicePicture {
 public:
  void Take(const RECT& box, const RECT& tip) {
    pixels_.clear();
    frame_ = Frame();
    const std::vector<D3DCOLOR>& frame = frame_;
    for (const RECT& area : {box, tip})
      for (LONG y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, height_); ++y)
        for (LONG x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, width_); ++x) {
          const size_t at = static_cast<size_t>(y) * width_ + static_cast<size_t>(x);
          if (Brightest(frame[at]) >= kBright) pixels_.emplace(at, frame[at]);
        }
  }
  size_t size() const { return pixels_.size(); }

  // The share of those pixels that the frame drawn last still shows as they were.
  double ShareShownNow() const {
    if (pixels_.empty()) return 1.0;
    const std::vector<D3DCOLOR> frame = Frame();
    size_t same = 0;
    for (const auto& [at, colour] : pixels_)
      if (at < frame.size() && Near(frame[at], colour)) ++same;
    return static_cast<double>(same) / static_cast<double>(pixels_.size());
  }

  // The share of the area's pixels outside `cover` that the frame drawn last shows as the frame of
  // the choice at the menu layer's half brightness.
  double ShareDimmedIn(const RECT& area, const RECT& cover) const {
    const std::vector<D3DCOLOR> frame = Frame();
    size_t dimmed = 0, seen = 0;
    for (LONG y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, height_); ++y)
      for (LONG x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, width_); ++x) {
        if (x >= cover.left && x < cover.right && y >= cover.top && y < cover.bottom) continue;
        const size_t at = static_cast<size_t>(y) * width_ + static_cast<size_t>(x);
        if (at >= frame.size() || at >= frame_.size()) continue;
        ++seen;
        if (Near(frame[at], Halved(frame_[at]))) ++dimmed;
      }
    return seen == 0 ? 0.0 : static_cast<double>(dimmed) / static_cast<double>(seen);
  }

 private:
  static constexpr int kBright = 48, kTolerance = 8;
  static int Channel(D3DCOLOR c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }
  static int Brightest(D3DCOLOR c) {
    return std::max({Channel(c, 0), Channel(c, 8), Channel(c, 16)});
  }
  static D3DCOLOR Halved(D3DCOLOR c) {
    D3DCOLOR half = 0;
    for (int shift = 0; shift < 24; shift += 8)
      half |= static_cast<D3DCOLOR>(Channel(c, shift) * 128 / 255) << shift;
    return half;
  }
  static bool Near(D3DCOLOR a, D3DCOLOR b) {
    for (int shift = 0; shift < 24; shift += 8)
      if (std::abs(Channel(a, shift) - Channel(b, shift)) > kTolerance) return false;
    return true;
  }
  // The back buffer, which keeps the frame drawn last.
  std::vector<D3DCOLOR> Frame() const {
    IDirect3DDevice9* device = TheD3DApplication != nullptr ? TheD3DApplication->device : nullptr;
    IDirect3DSurface9* back = nullptr;
    if (device == nullptr || FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)) ||
        back == nullptr)
      return {};
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    width_ = static_cast<LONG>(desc.Width);
    height_ = static_cast<LONG>(desc.Height);
    std::vector<D3DCOLOR> pixels = headless_device::ReadPixels(device, back);
    back->Release();
    return pixels;
  }

  std::map<size_t, D3DCOLOR> pixels_;
  std::vector<D3DCOLOR> frame_;  // the whole frame that showed the choice
  mutable LONG width_ = 0, height_ = 0;
};

enum StepId {
  kFindWindow,
  kChoiceShown,
  kTipShown,
  kBacklogShown,
  kBacklogClosed,
  kMenuShown,
  kToSaveRow,
  kSaveMenuShown,
  kPressCell,
  kReleaseCell,
  kNoticeShown,
  kNoticeClosed,
  kMenuAgain,
  kToSaveRowAgain,
  kSaveMenuAgain,
  kPressDelete,
  kReleaseDelete,
  kDeleteMode,
  kPressSaved,
  kReleaseSaved,
  kDeleteQuestion,
  kDeleted,
  kBackToMenu,
  kToLoadRow,
  kLoadMenuShown,
  kPressLoadCell,
  kReleaseLoadCell,
  kLoadQuestion,
  kLoadDeclined,
  kBackToMenuAgain,
  kToQuitRow,
  kBoxShown,
  kDone
};

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kFindWindow, kDone, std::chrono::seconds(240)) {}

  bool choiceShown = false;
  size_t choicePixels = 0;
  // By layer: the share of the choice's and its tip's pixels still shown over it.
  std::map<std::string, double> shownOver;
  bool boxShown = false;
  bool choiceOpenUnderBox = false;
  // Where the system menu stood, outside the notice: the share of pixels showing the dimmed scene.
  double sceneWhereMenuStood = 0;

 private:
  void Step() override {
    switch (step_) {
      case kFindWindow:
        window_ = display_test::FocusProgramWindow();
        if (!window_.empty()) step_ = kChoiceShown;
        return;
      case kChoiceShown: {
        if (IsTopProcess("Title")) {
          PassTitle();
          return;
        }
        TurnPageBackFromLoad();
        if (TheEngineSwitches.choiceOpen == 0 || UiWindow_List().empty()) return;
        EmptySlot();
        RECT row{};
        if (!UiWindow_RowRect(1, UiWindow_List().back(), &row)) return;
        choiceShown = true;
        Act(display_test::MoveToClient(window_, (row.left + row.right) / 2,
                                       (row.top + row.bottom) / 2),
            kTipShown);
        return;
      }
      case kTipShown: {
        if (TheUiLayerState.balloon == nullptr) return;  // the tip's delay
        choice_.Take(UiWindow_List().back()->outerRect, TheUiLayerState.balloon->rect);
        choicePixels = choice_.size();
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "choice_with_tip");
        Act("key F5", kBacklogShown);
        return;
      }
      case kBacklogShown:
        if (!IsBacklogOpen()) return;
        Look("backlog");
        WaitFrames(kSecond / 2);  // the backlog takes no key while it opens
        step_ = kBacklogClosed;
        return;
      // Escape, again every half second until the backlog has gone.
      case kBacklogClosed:
        if (IsBacklogOpen()) {
          WaitFrames(kSecond / 2);
          Act("key Escape", kBacklogClosed);
          return;
        }
        Act("key F6", kMenuShown);
        return;
      case kMenuShown:
        if (TopMenu<system_menu_t>() == nullptr) return;
        menuArea_ = RowsArea(*TopMenu<system_menu_t>()->menu);
        Look("system_menu");
        Act(display_test::MoveToClient(window_, 5, 5), kToSaveRow);
        return;
      case kToSaveRow: ToRow(kSaveRow, kToSaveRow, kSaveMenuShown); return;
      case kSaveMenuShown: {
        const save_menu_t* menu = TopMenu<save_menu_t>();
        if (menu == nullptr) return;
        Look("save_menu");
        Act(display_test::MoveToCell(window_, *menu, kSlot), kPressCell);
        return;
      }
      case kPressCell: Act("mousedown 1", kReleaseCell); return;
      case kReleaseCell: Act("mouseup 1", kNoticeShown); return;
      case kNoticeShown: {  // a save left by an earlier run is overwritten after its question
        const messagebox_t* box = TopMenu<messagebox_t>();
        if (box == nullptr) return;
        if (!box->ok_only) {
          Act("key y", kNoticeShown);
          return;
        }
        Look("notice");  // the notice is closed on the way
        sceneWhereMenuStood = choice_.ShareDimmedIn(menuArea_, Around(*box->menu));
        step_ = kNoticeClosed;
        return;
      }
      // Once the notice has gone: the save screen again, from wherever the save left the menus.
      case kNoticeClosed:
        if (TopMenu<messagebox_t>() != nullptr) return;
        if (TopMenu<save_menu_t>() != nullptr)
          step_ = kSaveMenuAgain;
        else if (TopMenu<system_menu_t>() != nullptr)
          step_ = kToSaveRowAgain;
        else
          Act("key F6", kMenuAgain);
        return;
      case kMenuAgain:
        if (TopMenu<system_menu_t>() == nullptr) return;
        step_ = kToSaveRowAgain;
        return;
      case kToSaveRowAgain: ToRow(kSaveRow, kToSaveRowAgain, kSaveMenuAgain); return;
      case kSaveMenuAgain: {
        const save_menu_t* menu = TopMenu<save_menu_t>();
        if (menu == nullptr) return;
        if (++framesOnScreen_ < 10) return;  // laid out and drawn whole before its bar is clicked
        framesOnScreen_ = 0;
        const menu2::CellRect rect = menu->command_bar->GetCellRect({0, kModeDelete - 1});
        Act(display_test::MoveToClient(window_, static_cast<int>((rect.left + rect.right) / 2),
                                       static_cast<int>((rect.top + rect.bottom) / 2)),
            kPressDelete);
        return;
      }
      case kPressDelete: Act("mousedown 1", kReleaseDelete); return;
      case kReleaseDelete: Act("mouseup 1", kDeleteMode); return;
      case kDeleteMode: {
        const save_menu_t* menu = TopMenu<save_menu_t>();
        if (menu != nullptr && menu->mode != kModeDelete && ++framesOnScreen_ > kSecond) {
          step_ = kSaveMenuAgain;  // the click went astray: once more
          framesOnScreen_ = 0;
          return;
        }
        if (menu == nullptr || menu->mode != kModeDelete) return;
        framesOnScreen_ = 0;
        Act(display_test::MoveToCell(window_, *menu, kSlot), kPressSaved);
        return;
      }
      case kPressSaved: Act("mousedown 1", kReleaseSaved); return;
      case kReleaseSaved: Act("mouseup 1", kDeleteQuestion); return;
      case kDeleteQuestion: Answer("delete_question", "y", kDeleted); return;
      case kDeleted:
        if (TopMenu<save_menu_t>() == nullptr) return;
        step_ = kBackToMenu;
        return;
      case kBackToMenu: BackToMenu(kBackToMenu, kToLoadRow); return;
      case kToLoadRow: ToRow(kLoadRow, kToLoadRow, kLoadMenuShown); return;
      // The load screen, and its question over the empty slot 002, answered no.
      case kLoadMenuShown: {
        const load_menu_t* menu = TopMenu<load_menu_t>();
        if (menu == nullptr) return;
        if (++framesOnScreen_ < 10) return;
        framesOnScreen_ = 0;
        Look("load_menu");
        Act(display_test::MoveToCell(window_, *menu, kEmptySlot), kPressLoadCell);
        return;
      }
      case kPressLoadCell: Act("mousedown 1", kReleaseLoadCell); return;
      case kReleaseLoadCell: Act("mouseup 1", kLoadQuestion); return;
      case kLoadQuestion: Answer("load_question", "n", kLoadDeclined); return;
      case kLoadDeclined:
        if (TopMenu<load_menu_t>() == nullptr) return;
        step_ = kBackToMenuAgain;
        return;
      case kBackToMenuAgain: BackToMenu(kBackToMenuAgain, kToQuitRow); return;
      case kToQuitRow: ToRow(kQuitRow, kToQuitRow, kBoxShown); return;
      case kBoxShown:
        if (!is_end_messagebox_open()) return;
        boxShown = true;
        choiceOpenUnderBox = TheEngineSwitches.choiceOpen != 0;
        Look("quit_box");
        Act("key y", kDone);
        return;
      case kDone: return;
    }
  }

  // Once a question of the layer shows: how much of the choice shows over it, and the answer.
  void Answer(const char* layer, const char* key, StepId next) {
    const messagebox_t* box = TopMenu<messagebox_t>();
    if (box == nullptr || box->ok_only) return;
    Look(layer);
    Act(std::string("key ") + key, next);
  }

  // Escape once a frame until the system menu is on top again.
  void BackToMenu(StepId again, StepId next) {
    if (TopMenu<system_menu_t>() != nullptr) {
      step_ = next;
      return;
    }
    Act("key Escape", again);
  }

  // Once the system menu shows: a quick press of the key that brings its cursor nearer the row,
  // then Return on the row.
  void ToRow(int32_t row, StepId again, StepId chosen) {
    system_menu_t* menu = TopMenu<system_menu_t>();
    if (menu == nullptr) return;
    const int32_t at = menu->menu->GetCursor().row;
    if (at == row) {
      Act("key Return", chosen);
      return;
    }
    Act(at < row ? "key Down" : "key Up", again);
  }

  // A save left in the slot by an earlier run is deleted, so that the click saves at once, as a new
  // player's first save does, with no question between it and the notice.
  void EmptySlot() {
    if (slotEmptied_) return;
    slotEmptied_ = true;
    LoadSlotHeaders();
    if (SlotTable()[kSlot].exists) DeleteSaveSlot(kSlot);
  }

  // The area of a menu's rows.
  static RECT RowsArea(menu2::CMenu2& menu) {
    const menu2::CellRect first = menu.GetCellRect({0, 0});
    const menu2::CellRect last =
        menu.GetCellRect({0, static_cast<int32_t>(menu.GetRowCount()) - 1});
    return {static_cast<LONG>(first.left), static_cast<LONG>(first.top),
            static_cast<LONG>(last.right), static_cast<LONG>(last.bottom)};
  }

  // The menu with its frame, which stands a little outside its area.
  static RECT Around(const menu2::CMenu2& menu) {
    constexpr float kFrame = 16.0f;
    return {static_cast<LONG>(menu.x - kFrame), static_cast<LONG>(menu.y - kFrame),
            static_cast<LONG>(menu.areaR + kFrame), static_cast<LONG>(menu.areaB + kFrame)};
  }

  // How much of the choice shows over the layer that has just opened; its picture kept as
  // choice_under_<layer>.png.
  void Look(const std::string& layer) {
    shownOver[layer] = choice_.ShareShownNow();
    display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, ("choice_under_" + layer).c_str());
  }

  ChoicePicture choice_;
  RECT menuArea_{};
  bool slotEmptied_ = false;
  int framesOnScreen_ = 0;
};

TEST(ChoiceUnderMenuOnDisplayTest, EveryLayerOverTheChoiceCoversItAndItsTipAndTakesTheKeys) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);
  EXPECT_TRUE(player.choiceShown);
  EXPECT_GT(player.choicePixels, 1000u) << "the choice and its tip were seen";
  for (const char* layer : {"backlog", "system_menu", "save_menu", "notice", "delete_question",
                            "load_menu", "load_question", "quit_box"}) {
    ASSERT_TRUE(player.shownOver.count(layer)) << layer << " never opened";
    EXPECT_LT(player.shownOver[layer], 0.2) << "the choice shows over the " << layer;
  }
  EXPECT_GT(player.sceneWhereMenuStood, 0.8)
      << "the notice opened as the menus closed stands over the scene, not over those menus";
  EXPECT_TRUE(player.boxShown) << "quick presses of Down and one of Return reach the quit row";
  EXPECT_TRUE(player.choiceOpenUnderBox) << "no key reached the choice under the menus";
}

}  // namespace
