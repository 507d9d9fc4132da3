// The system menu's screen-mode row on a virtual display with no window manager, as a player uses
// it over a page of the sample scene: F6, the row chosen, and the game goes full screen with the
// menu still open, its row now naming full screen. Its settings row then opens the settings
// dialog over the full-screen game: the game stays the active application and is not minimised
// behind its own dialog, which stands above it. Escape ends the dialog, the game draws again, and
// F6 closes and opens the menu in full screen. The Return that chose the settings row is let go
// only after the dialog ended (the test's keys go up in the frames, which stand still meanwhile);
// the next Return, on the screen-mode row, still brings the window back. After the row's switch the
// game draws its pointer where the pointer rests. Pictures of the full-screen game after the switch and of the menu opened
// there are kept in artefacts/.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/process.h"
#include "core/shell_state.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/timers.h"
#include "platform/win32/window.h"
#include "saveload/menu_operations.h"
#include "saveload/system_menu.h"
#include "shell/frame_loop.h"
#include "shell/settings_dialog/settings_dialog.h"
#include "shell/window/main_window.h"
#include "tests/saveload/save_menu_on_display.h"
#include "tests/scenario/drawn_pointer_on_display.h"
#include "tests/scenario/program_on_display.h"

namespace {

constexpr UINT_PTR kLookTimer = 91, kCloseTimer = 92;
constexpr size_t kScreenModeRow = 2;
// What a page that turns by itself must have left of its time when the menu opens.
constexpr uint32_t kTimeToSpareMs = 2500;

// The settings dialog over the full-screen game, as read half a second after it showed.
struct DialogSeen {
  HWND dialog = nullptr;
  std::string gameWindow;
  bool looked = false;
  bool gameIconic = true;
  int32_t appActive = 0;
  std::string focus;  // the window with the keyboard
  std::string front;  // the upper of the dialog and the game
  bool closedByButton = false;
} Seen;

void LookAndEscape(HWND dialog, UINT, UINT_PTR id, DWORD) {
  KillTimer(dialog, id);
  Seen.looked = true;
  Seen.gameIconic = IsIconic(MainWindow) != FALSE;
  Seen.appActive = AppActive;
  Seen.focus = display_test::Shell("xdotool getwindowfocus");
  Seen.front = display_test::UpperWindow(Seen.focus, Seen.gameWindow);
  display_test::Shell("xdotool key Escape");
  // Still up three seconds later: closed by its button, so that the run goes on to say so.
  SetTimer(dialog, kCloseTimer, 3000, [](HWND shown, UINT, UINT_PTR timer, DWORD) {
    KillTimer(shown, timer);
    Seen.closedByButton = true;
    PressDlgButton(shown, IDOK);
  });
}

void WatchSettingsDialog(HWND dialog, int templateId) {
  if (templateId != kSettingsDialogTemplate) return;
  Seen.dialog = dialog;
  SetTimer(dialog, kLookTimer, 500, LookAndEscape);
}

system_menu_t* OpenSystemMenu() { return display_test::TopMenu<system_menu_t>(); }

std::string ScreenModeRowText() {
  const system_menu_t* menu = OpenSystemMenu();
  if (menu == nullptr || menu->menu->GetRowCount() <= kScreenModeRow) return {};
  return menu->menu->RowAt(kScreenModeRow).text;
}

enum StepId {
  kPage,
  kMenuShown,
  kToModeRow,
  kSwitching,
  kFullScreen,
  kToSettingsRow,
  kDialogDone,
  kMenuClosed,
  kMenuAgain,
  kMenuPictured,
  kBackToModeRow,
  kWindowedAgain,
  kDone
};

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kPage, kDone, std::chrono::seconds(150)) {}

  bool startedWindowed = false;
  std::string windowedRowText, fullRowText;
  bool fullScreenAfterRow = false, menuOpenAfterSwitch = false;
  bool fullScreenAfterDialog = false, menuOpenedByF6 = false;
  bool windowedByRowAfterDialog = false;
  display_test::PointerLook fullLook;

 private:
  // Moves the menu's cursor a row at a time with the arrows, then Return on `row`.
  void ChooseRow(int32_t row, StepId self, StepId next) {
    system_menu_t* menu = OpenSystemMenu();
    if (menu == nullptr) {
      GiveUp();
      return;
    }
    const int32_t at = menu->menu->GetCursor().row;
    if (at < row) {
      Keys({"Down"}, self);
    } else if (at > row) {
      Keys({"Up"}, self);
    } else {
      Keys({"Return"}, next);
    }
  }

  void Step() override {
    switch (step_) {
      case kPage:
        if (!ScenePageWithTimeToSpare(kTimeToSpareMs)) return;
        startedWindowed = !IsFullScreen();
        Act(display_test::MoveToClient(window_, 512, 300) + " key F6", kMenuShown);
        return;
      case kMenuShown:
        if (OpenSystemMenu() == nullptr || !display_test::PointerAtRest()) return;
        windowedRowText = ScreenModeRowText();
        step_ = kToModeRow;
        return;
      case kToModeRow: ChooseRow(kScreenModeRow, kToModeRow, kSwitching); return;
      case kSwitching:
        if (!IsFullScreen() && ++settleFrames_ < 3 * kFramesPerSecond) return;
        WaitFrames(30);  // the row's new text is posted behind the switch
        step_ = kFullScreen;
        return;
      case kFullScreen:
        fullScreenAfterRow = IsFullScreen();
        menuOpenAfterSwitch = OpenSystemMenu() != nullptr;
        fullRowText = ScreenModeRowText();
        fullLook = display_test::LookAtThePointer();
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "full_screen_after_switch.png");
        if (!fullScreenAfterRow || !menuOpenAfterSwitch) {
          GiveUp();
          return;
        }
        Seen.gameWindow = window_;
        SetDialogShownHook(WatchSettingsDialog);
        step_ = kToSettingsRow;
        return;
      case kToSettingsRow: ChooseRow(kScreenModeRow + 1, kToSettingsRow, kDialogDone); return;
      case kDialogDone:
        if (Seen.dialog == nullptr || IsWindow(Seen.dialog)) return;
        SetDialogShownHook(nullptr);
        fullScreenAfterDialog = IsFullScreen();
        step_ = kMenuClosed;
        WaitFrames(30);  // frames drawn again: a game stuck behind its dialog never gets here
        return;
      case kMenuClosed:
        // The settings row closed the menu; F6 opens it in full screen.
        Act("key F6", kMenuAgain);
        return;
      case kMenuAgain:
        if (OpenSystemMenu() == nullptr || !display_test::PointerAtRest()) return;
        menuOpenedByF6 = true;
        WaitFrames(20);
        step_ = kMenuPictured;
        return;
      case kMenuPictured:
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "system_menu_full_screen.png");
        settleFrames_ = 0;
        step_ = kBackToModeRow;
        return;
      case kBackToModeRow: ChooseRow(kScreenModeRow, kBackToModeRow, kWindowedAgain); return;
      case kWindowedAgain:
        if (IsFullScreen() && ++settleFrames_ < 6 * kFramesPerSecond) return;
        windowedByRowAfterDialog = !IsFullScreen();
        WaitFrames(30);
        Act("key F6", kDone);
        return;
      case kDone: return;
    }
  }

  int settleFrames_ = 0;
};

TEST(ScreenModeMenuOnDisplayTest, TheRowSwitchesToFullScreenWhereTheMenuAndDialogsStillShow) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);

  ASSERT_TRUE(player.startedWindowed);
  EXPECT_EQ(player.windowedRowText, SjisText("　ウィンドウ表示　"));
  EXPECT_TRUE(player.fullScreenAfterRow) << "the row did not switch to full screen";
  EXPECT_TRUE(player.menuOpenAfterSwitch) << "the menu stays open over the switched screen";
  EXPECT_EQ(player.fullRowText, SjisText("フルスクリーン表示"))
      << "the row does not name the mode the game now runs in";

  ASSERT_TRUE(Seen.looked) << "the settings dialog never showed";
  EXPECT_FALSE(Seen.gameIconic) << "the game minimised itself behind its own dialog";
  EXPECT_EQ(Seen.appActive, 1) << "the game counted itself inactive behind its own dialog";
  EXPECT_NE(Seen.focus, Seen.gameWindow) << "the dialog did not take the keyboard";
  EXPECT_EQ(Seen.front, Seen.focus) << "the dialog stands behind the full-screen game";
  EXPECT_FALSE(Seen.closedByButton) << "Escape typed into the dialog did not close it";
  EXPECT_TRUE(player.fullScreenAfterDialog);
  EXPECT_TRUE(player.menuOpenedByF6) << "F6 did not open the menu in full screen";
  EXPECT_TRUE(player.windowedByRowAfterDialog)
      << "Return on the row, in the menu opened again after the dialog, left the game full screen";
  display_test::ExpectDrawnAtThePointer(player.fullLook, "after the row's switch to full screen");
}

}  // namespace
