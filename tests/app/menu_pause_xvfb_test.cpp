// The sample fight stands still while the window's File menu is open, however a player opens it (a
// click on the bar held for a second before it comes up, a quick click, Alt), and while the load
// question waits for its answer; the frame after the menu takes no more than one clamped step and
// the click on the bar never reaches the fight. One visit walks the pointer into the load items'
// submenu and the one it opens, and rests there. The menu opened by Alt is closed by an Escape held
// for two seconds, whose repeats never reach the fight either. The kobold bites the idle swordsman
// all the while, so his hit points are the fight's clock beside the time the frames hand the game.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "media/input/input.h"
#include "platform/dinput/dik_codes.h"
#include "platform/win32/dialog_probe.h"
#include "platform/win32/menu_bar.h"
#include "platform/win32/menu_bar_picture.h"
#include "platform/win32/sdl_window_events.h"
#include "platform/win32/timers.h"
#include "platform/win32/virtual_keys.h"
#include "saveload/menu_layer.h"
#include "saveload/message_box.h"
#include "services/save_menus.h"
#include "shell/frame_loop.h"
#include "tests/battle/battle_on_display.h"
#include "tests/scenario/program_on_display.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

enum StepId { kStartFight, kBitten, kOpen, kInMenu, kAsk, kAsked, kAnswered, kDone };

constexpr int kSecond = 60;  // frames

// How a player opens the File menu.
struct Opening {
  const char* name;
  bool click;       // on the bar's first title; else Alt
  bool held;        // the button stays down a while before it comes up
  bool heldEscape;  // the Escape that closes the menu stays down two seconds
  bool submenus;    // the pointer goes on into the first item's submenu and its first item's
};
constexpr Opening kOpenings[] = {
    {"held click", true, true, false, false},
    {"quick click", true, false, false, false},
    {"Alt", false, false, true, false},
    {"quick click, pointer into the submenus", true, false, false, true}};

// How far right of an item's middle the pointer goes to reach the submenu it opened.
constexpr int kIntoSubmenu = 150;

// Where the fight stood: the time the frames have handed the game, and the swordsman's hit points.
struct Reading {
  double gameTime = 0.0;
  float hp = 0.0f;
};

// One visit to the menu as the timer of its loop saw it, and the first frame after it.
struct Visit {
  Clock::time_point sent;
  std::optional<Reading> held, beforeRelease;  // the button down on the bar
  std::optional<Reading> shown, beforeClose;   // the menu on the screen
  std::optional<Clock::time_point> shownAt, escapedAt;
  int pointerMoves = 0;  // toward the submenus
  Clock::time_point movedAt;
  bool released = false;
  bool closed = false;
  // The first frame after the menu: its step, and the left button as the fight read it.
  std::optional<double> stepAfter;
  bool buttonSeenAfter = false;
  // An Escape held past the menu: down until its release is sent, and whether the fight saw it.
  bool escapeDown = false;
  int framesEscapeHeld = 0;
  bool escapeSeenAfter = false;
};

class Player;
Player* player = nullptr;

class Player : public display_test::FightPlayer<StepId> {
 public:
  Player() : FightPlayer(kStartFight, kDone, std::chrono::seconds(240)) {
    ::player = this;
    LeaveNoticesToPlayer();
  }
  ~Player() override { ::player = nullptr; }

  Visit visits[std::size(kOpenings)];
  size_t opened = 0;  // visits begun
  std::optional<Reading> asked, beforeAnswer;
  bool questionShown = false;
  bool questionAnswered = false;

  void MenuTick(UINT_PTR timer) {
    Visit& visit = visits[opened - 1];
    const Clock::time_point now = Clock::now();
    if (kOpenings[opened - 1].held && !visit.released) {
      if (!visit.held) {
        if (GetAsyncKeyState(VK_LBUTTON) & 0x8000) visit.held = Read();
        if (now - visit.sent > 30s) visit.released = true;  // never held: the checks say so
        return;
      }
      if (now - visit.sent < 1500ms) return;
      visit.beforeRelease = Read();
      display_test::Shell("xdotool mouseup 1");
      visit.released = true;
      return;
    }
    const bool shown = !ShownMenuItems().empty();
    if (visit.escapedAt) {
      if (!shown) {
        visit.closed = true;
        KillTimer(nullptr, timer);
      } else if (now - *visit.escapedAt > 2s) {
        DismissShownMenu();
      }
      return;
    }
    if (!shown) {
      if (now - visit.sent > 30s) {
        visit.escapedAt = now;  // never shown: the checks say so
        visit.closed = true;
        KillTimer(nullptr, timer);
      }
      return;
    }
    if (!visit.shownAt && kOpenings[opened - 1].submenus && visit.pointerMoves < 3) {
      if (visit.pointerMoves > 0 && now - visit.movedAt < 500ms) return;
      if (visit.pointerMoves == 0) {
        POINT load{};
        if (!ShownMenuItemPoint(0, &load)) return;
        pointer_ = load;
      } else if (visit.pointerMoves == 1) {
        pointer_.x += kIntoSubmenu;
      }
      // The last turn only lets the submenu the pointer came to open.
      if (visit.pointerMoves < 2)
        display_test::Shell("xdotool mousemove " + std::to_string(pointer_.x) + " " +
                            std::to_string(pointer_.y));
      ++visit.pointerMoves;
      visit.movedAt = now;
      return;
    }
    if (!visit.shownAt) {
      visit.shownAt = now;
      visit.shown = Read();
      return;
    }
    if (now - *visit.shownAt < 1500ms) return;
    visit.beforeClose = Read();
    visit.escapedAt = now;
    visit.escapeDown = kOpenings[opened - 1].heldEscape;
    // Each Escape closes one menu; the menu that stays up after two seconds is dismissed.
    display_test::Shell(visit.escapeDown                 ? "xdotool keydown Escape"
                        : kOpenings[opened - 1].submenus ? "xdotool key Escape Escape Escape"
                                                         : "xdotool key Escape");
  }

 private:
  static void OnMenuTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    if (::player != nullptr) ::player->MenuTick(timer);
  }

  Reading Read() const {
    Reading reading{gameTime_, 0.0f};
    if (orvane::battle::system_t* battle = display_test::RunningBattle()) {
      if (const auto swordsman = battle->player_control.unit()) reading.hp = swordsman->hp;
    }
    return reading;
  }

  void EveryFrame() override {
    gameTime_ += LastFrameStep();
    if (opened == 0) return;
    Visit& visit = visits[opened - 1];
    if (visit.closed && visit.escapeDown) {
      if (TheDIApplication != nullptr && (TheDIApplication->keys[DIK_ESCAPE] & 0x80) != 0)
        visit.escapeSeenAfter = true;
      ++visit.framesEscapeHeld;
      // Two seconds of the clock, not of frames: on a loaded machine the frames' clamped steps
      // would give the kobold long enough to win the fight.
      if (Clock::now() - *visit.escapedAt >= 2s) {
        display_test::Shell("xdotool keyup Escape");
        visit.escapeDown = false;
        Heal();
      }
    }
    if (!visit.escapedAt || visit.stepAfter) return;
    visit.stepAfter = LastFrameStep();
    if (TheDIApplication != nullptr) {
      visit.buttonSeenAfter = (TheDIApplication->mouseState.rgbButtons[0] & 0x80) != 0 ||
                              (TheDIApplication->previousMouseState.rgbButtons[0] & 0x80) != 0;
    }
  }

  // The swordsman back to full health, so that the kobold's bites last the whole test.
  static void Heal() {
    if (orvane::battle::system_t* battle = display_test::RunningBattle()) {
      if (const auto swordsman = battle->player_control.unit())
        swordsman->set_hp(swordsman->max_hp);
    }
  }

  std::string OpeningCommand(const Opening& opening) const {
    if (!opening.click) return "key alt";
    const std::vector<MenuBarTitle> titles = LayOutMenuBar(GetMenu(MainWindow));
    const int x = titles.empty() ? 20 : (titles[0].left + titles[0].right) / 2;
    return "mousemove --window " + window_ + " " + std::to_string(x) + " " +
           std::to_string(kMenuBarHeight / 2) + (opening.held ? " mousedown 1" : " click 1");
  }

  bool Bitten() const {
    const Reading now = Read();
    orvane::battle::system_t* battle = display_test::RunningBattle();
    const auto swordsman = battle != nullptr ? battle->player_control.unit() : nullptr;
    return swordsman && now.hp < swordsman->max_hp;
  }

  void Step() override {
    switch (step_) {
      case kStartFight:
        if (!FightStarted()) return;
        step_ = kBitten;
        return;
      case kBitten:
        if (!Bitten()) return;
        step_ = kOpen;
        return;
      case kOpen: {
        Heal();
        Visit& visit = visits[opened++];
        visit.sent = Clock::now();
        SetTimer(nullptr, 0, 20, OnMenuTimer);
        display_test::Shell("xdotool " + OpeningCommand(kOpenings[opened - 1]));
        step_ = kInMenu;
        return;
      }
      case kInMenu: {
        const Visit& visit = visits[opened - 1];
        if (!visit.closed || !visit.stepAfter || visit.escapeDown) return;
        WaitFrames(kSecond / 2);
        step_ = opened < std::size(kOpenings) ? kOpen : kAsk;
        return;
      }
      case kAsk:
        if (!Bitten()) return;
        Heal();
        // An empty slot's load asks as a saved one does.
        PostMessageA(MainWindow, WM_COMMAND, kFirstLoadCommand + 1, 0);
        questionFrames_ = 0;
        step_ = kAsked;
        return;
      case kAsked: {
        if (!QuestionOpen()) {
          if (++questionFrames_ > 10 * kSecond) GiveUp();
          return;
        }
        questionShown = true;
        ++questionFrames_;
        if (questionFrames_ == kSecond / 2) asked = Read();
        if (questionFrames_ < 3 * kSecond) return;
        beforeAnswer = Read();
        Act("key n", kAnswered);
        return;
      }
      case kAnswered:
        if (QuestionOpen()) return;
        questionAnswered = display_test::RunningBattle() != nullptr;
        step_ = kDone;
        return;
      case kDone: return;
    }
  }

  static bool QuestionOpen() {
    const auto& menus = open_menus();
    const auto* box =
        menus.empty() ? nullptr : dynamic_cast<const messagebox_t*>(menus.back().get());
    return box != nullptr && !box->ok_only;
  }

  POINT pointer_{};  // on the screen, where the pointer was sent last
  double gameTime_ = 0.0;
  int questionFrames_ = 0;
};

TEST(MenuPauseOnDisplayTest, TheFightStandsStillWhileTheFileMenuOrTheLoadQuestionIsOpen) {
  SKIP_WITHOUT_DISPLAY();
  Player play;
  display_test::PlayToTheEnd(play);
  ASSERT_EQ(play.opened, std::size(kOpenings));
  for (size_t i = 0; i < std::size(kOpenings); ++i) {
    const Visit& visit = play.visits[i];
    SCOPED_TRACE(kOpenings[i].name);
    if (kOpenings[i].held) {
      ASSERT_TRUE(visit.held && visit.beforeRelease);
      EXPECT_EQ(visit.beforeRelease->gameTime, visit.held->gameTime)
          << "the game ran on while the button was held on the bar";
      EXPECT_EQ(visit.beforeRelease->hp, visit.held->hp);
    }
    ASSERT_TRUE(visit.shown && visit.beforeClose) << "the menu was shown";
    EXPECT_EQ(visit.beforeClose->gameTime, visit.shown->gameTime);
    EXPECT_EQ(visit.beforeClose->hp, visit.shown->hp);
    ASSERT_TRUE(visit.stepAfter);
    EXPECT_LE(*visit.stepAfter, kMaxFrameStep) << "no leap after the menu";
    EXPECT_FALSE(visit.buttonSeenAfter) << "the click on the bar reached the fight";
    if (kOpenings[i].submenus) {
      EXPECT_EQ(visit.pointerMoves, 3) << "the pointer reached the submenus";
    }
    if (kOpenings[i].heldEscape) {
      EXPECT_GT(visit.framesEscapeHeld, 0);
      EXPECT_FALSE(visit.escapeSeenAfter) << "the Escape held on the menu reached the fight";
    }
  }
  ASSERT_TRUE(play.questionShown);
  ASSERT_TRUE(play.asked && play.beforeAnswer);
  EXPECT_GT(play.beforeAnswer->gameTime, play.asked->gameTime) << "the question is drawn in frames";
  EXPECT_EQ(play.beforeAnswer->hp, play.asked->hp) << "the fight stood still behind the question";
  EXPECT_TRUE(play.questionAnswered);
}

}  // namespace
