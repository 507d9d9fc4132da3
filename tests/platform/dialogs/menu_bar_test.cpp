// The menu bar: Alt released alone opens the first title, Alt with a title's letter and a click on
// a title (held or quick) open theirs, inside a menu loop the window hears of; points below the bar
// reach the client area shifted by its height; the bar's picture shows its titles.
#include "platform/win32/menu_bar.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/dinput/input_feed.h"
#include "platform/win32/cursor.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/menu_bar_picture.h"
#include "platform/win32/popup_menu.h"
#include "platform/win32/sdl_window_events.h"
#include "platform/win32/timers.h"
#include "tests/platform/messages/sdl_key_event.h"
#include "tests/platform/messages/test_window.h"

namespace {

// Button events are always filled in as pressed, whatever type is given, so a caller that wants a
// release must set the state to SDL_RELEASED itself.
SDL_Event MouseEvent(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  // Motion and button events keep their coordinates in different members of the SDL_Event union,
  // so each kind has to be filled in through its own.
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x;
    event.motion.y = y;
    return event;
  }
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = SDL_PRESSED;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  return event;
}

class MenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ForceHeadlessDialogs(true);
    // The key state lives outside the fixture, so an Alt left down by an earlier test would
    // otherwise count in this one.
    ResetWindowKeyState();
    window = MakeWindow("menu_bar_owner");
    EmptyQueue();
    // "&File" > ("Open" 10, "Recent" > "one" 11), "&View" > "Zoom" 20, "&Help" > "About" 30.
    const HMENU recent = CreatePopupMenu();
    AppendMenuA(recent, MF_STRING, 11, "one");
    const HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 10, "Open");
    // With MF_POPUP the third argument is the submenu's handle and not a command number.
    AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "Recent");
    const HMENU view = CreatePopupMenu();
    AppendMenuA(view, MF_STRING, 20, "Zoom");
    const HMENU help = CreatePopupMenu();
    AppendMenuA(help, MF_STRING, 30, "About");
    bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
    SetMenu(window, bar);
    // The hook stands in for the user: it notes which menu was opened and returns the item to
    // choose. choice is read at that moment, so a test can set it after SetUp.
    SetPopupMenuHook([this](HMENU menu) {
      opened.push_back(menu);
      return choice;
    });
    // Cleared last, so that messages caused by making the window and setting its menu don't count.
    Seen().clear();
  }
  void TearDown() override {
    // The hook holds the fixture's this, so it is removed before anything else is taken down.
    SetPopupMenuHook(nullptr);
    DestroyWindow(window);
    DestroyMenu(bar);
    EmptyQueue();
  }

  // The event is turned into window messages and the queue is then emptied, so when Feed returns,
  // the window has dealt with all that the event led to.
  void Feed(const SDL_Event& event) {
    PostWindowMessages(window, event);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // Messages keep their order of arrival and their repeats, so comparing the result with a list
  // checks the sequence as well as the kinds.
  std::vector<UINT> SeenOf(std::initializer_list<UINT> kinds) const {
    std::vector<UINT> seen;
    for (const SeenMessage& m : Seen()) {
      if (std::find(kinds.begin(), kinds.end(), m.message) != kinds.end())
        seen.push_back(m.message);
    }
    return seen;
  }

  HWND window = nullptr;
  HMENU bar = nullptr;
  UINT_PTR choice = 0;
  std::vector<HMENU> opened;
};

TEST_F(MenuBarTest, AltAloneOpensTheFirstMenuInsideAMenuLoop) {
  // Item 11 sits in the submenu "Recent", so the choice also shows that a command from a nested
  // menu reaches the window.
  choice = 11;
  Feed(KeyEvent(SDL_SCANCODE_LALT, SDLK_LALT, true));
  Feed(KeyEvent(SDL_SCANCODE_LALT, SDLK_LALT, false));
  // The hook is called once, for "File", although WM_INITMENUPOPUP comes twice: the submenu is
  // announced but not opened separately.
  EXPECT_EQ(opened, std::vector<HMENU>{GetSubMenu(bar, 0)});
  const std::vector<UINT> loop = {WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_INITMENUPOPUP,
                                  WM_EXITMENULOOP, WM_COMMAND};
  EXPECT_EQ(SeenOf({WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND}), loop)
      << "the menu and its submenu are offered, the choice comes after the loop";
  const auto command = std::find_if(Seen().begin(), Seen().end(),
                                    [](const SeenMessage& m) { return m.message == WM_COMMAND; });
  // Checked fatally, because the next line reads through the iterator.
  ASSERT_NE(command, Seen().end());
  EXPECT_EQ(command->wParam, 11u);

  // Alt that took part in a key combination opens nothing.
  opened.clear();
  Feed(KeyEvent(SDL_SCANCODE_LALT, SDLK_LALT, true));
  Feed(KeyEvent(SDL_SCANCODE_RETURN, SDLK_RETURN, true));
  Feed(KeyEvent(SDL_SCANCODE_RETURN, SDLK_RETURN, false));
  Feed(KeyEvent(SDL_SCANCODE_LALT, SDLK_LALT, false));
  EXPECT_TRUE(opened.empty());
}

TEST_F(MenuBarTest, AltWithALetterOpensThatTitleAndAnUnknownLetterNone) {
  struct Case {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    int title;  // -1: none
  };
  const Case cases[] = {
      {SDL_SCANCODE_H, SDLK_h, 2}, {SDL_SCANCODE_V, SDLK_v, 1}, {SDL_SCANCODE_Q, SDLK_q, -1}};
  for (const Case& c : cases) {
    // Alt is released at the end of each case, so the list must also show that this release
    // doesn't open the first menu on top of the letter's. For H only "Help" is expected, and for Q
    // nothing.
    opened.clear();
    Feed(KeyEvent(SDL_SCANCODE_LALT, SDLK_LALT, true));
    Feed(KeyEvent(c.scancode, c.keycode, true));
    Feed(KeyEvent(c.scancode, c.keycode, false));
    Feed(KeyEvent(SDL_SCANCODE_LALT, SDLK_LALT, false));
    const std::vector<HMENU> expected =
        c.title < 0 ? std::vector<HMENU>{} : std::vector<HMENU>{GetSubMenu(bar, c.title)};
    EXPECT_EQ(opened, expected) << c.title;
  }
}

TEST_F(MenuBarTest, AClickOnATitleOpensItAndTheClientAreaStartsBelowTheBar) {
  const std::vector<MenuBarTitle> titles = LayOutMenuBar(bar);
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_LT(titles[0].right, titles[1].right);
  // The key is kept in lower case, though the caption is "&View".
  EXPECT_EQ(titles[1].key, 'v');
  // A title covers its left edge but not its right one, so the right edge of the last title
  // already belongs to none.
  EXPECT_EQ(MenuBarTitleAt(window, titles[1].left), 1);
  EXPECT_EQ(MenuBarTitleAt(window, titles[2].right), -1);

  // Held, the press starts the menu loop and drops the menu down at once (the game stops while the
  // button is down); the release, wherever it comes, is the bar's.
  Seen().clear();
  const int viewTitle = (titles[1].left + titles[1].right) / 2;
  struct Held {
    HWND window;
    bool loopWhileHeld = false;
    bool openedWhileHeld = false;
  };
  // The timer's callback must be a plain function, so its lambda can't capture and reaches these
  // values through a static. They are set afresh on the next line in case the test is repeated in
  // one run.
  static Held held;
  held = {window};
  // This plays the user letting go 50 ms later. It is set before the press, because Feed doesn't
  // return to the test while the press is being handled. The callback kills the timer by the
  // number it is given, so it fires once.
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    // Read before the release is posted; afterwards the button would no longer count as held.
    held.loopWhileHeld =
        MenuBarPressHeld() && std::any_of(Seen().begin(), Seen().end(), [](const SeenMessage& m) {
          return m.message == WM_ENTERMENULOOP;
        });
    // The pointer leaves the bar first and the button comes up 40 rows below it, to show that the
    // release still belongs to the press on the bar.
    PostWindowMessages(held.window, MouseEvent(SDL_MOUSEMOTION, 30, kMenuBarHeight + 40));
    SDL_Event release = MouseEvent(SDL_MOUSEBUTTONUP, 30, kMenuBarHeight + 40);
    release.button.state = SDL_RELEASED;
    PostWindowMessages(held.window, release);
  });
  // Replaces the fixture's hook so as to note also whether the button was still down when the menu
  // opened. It stays in place for the quick click below.
  SetPopupMenuHook([this](HMENU menu) {
    held.openedWhileHeld = MenuBarPressHeld();
    opened.push_back(menu);
    return choice;
  });
  Feed(MouseEvent(SDL_MOUSEBUTTONDOWN, viewTitle, 5));
  EXPECT_TRUE(held.loopWhileHeld) << "the loop begins with the press";
  EXPECT_TRUE(held.openedWhileHeld) << "the menu drops down on the press";
  EXPECT_EQ(opened, std::vector<HMENU>{GetSubMenu(bar, 1)});
  EXPECT_EQ(SeenOf({WM_ENTERMENULOOP, WM_EXITMENULOOP}),
            (std::vector<UINT>{WM_ENTERMENULOOP, WM_EXITMENULOOP}));
  EXPECT_TRUE(SeenOf({WM_LBUTTONUP}).empty()) << "the bar's release is not the client's";

  // Quick, the press and the release come together: the menu drops down at once.
  opened.clear();
  SDL_Event release = MouseEvent(SDL_MOUSEBUTTONUP, viewTitle, 5);
  release.button.state = SDL_RELEASED;
  // Press and release are both posted before the queue is emptied, so the release is already
  // waiting when the press is handled. Two calls of Feed would not test that.
  PostWindowMessages(window, MouseEvent(SDL_MOUSEBUTTONDOWN, viewTitle, 5));
  Feed(release);
  EXPECT_EQ(opened, std::vector<HMENU>{GetSubMenu(bar, 1)});

  Seen().clear();
  Feed(MouseEvent(SDL_MOUSEMOTION, 30, kMenuBarHeight + 7));
  // Row 3 lies inside the bar, so this move counts as outside the client area and comes as
  // WM_NCMOUSEMOVE.
  Feed(MouseEvent(SDL_MOUSEMOTION, 30, 3));
  ASSERT_EQ(SeenOf({WM_MOUSEMOVE, WM_NCMOUSEMOVE}),
            (std::vector<UINT>{WM_MOUSEMOVE, WM_NCMOUSEMOVE}));
  // The vertical position is the high word of lParam: the bar's height plus 7 has become 7. Index
  // 0 relies on Seen having been cleared just before.
  EXPECT_EQ(HIWORD(Seen()[0].lParam), 7) << "client rows start below the bar";
  SetInputWindow(window);
  HandleInputEvent(MouseEvent(SDL_MOUSEMOTION, 30, kMenuBarHeight + 7));
  POINT cursor{};
  ASSERT_TRUE(GetInputCursorPos(&cursor));
  EXPECT_EQ(cursor.y, 7) << "the game's pointer too";
  POINT screen{};
  ASSERT_TRUE(GetCursorPos(&screen));
  // The pointer is placed exactly where it was reported to be, so the bar's height must cancel
  // out. If it were applied in one direction only, the row would be off by that height.
  SetCursorPos(screen.x, screen.y);
  GetInputCursorPos(&cursor);
  EXPECT_EQ(cursor.y, 7) << "a placed pointer reads back in client rows";
  // Reset before TearDown destroys the window, so that the input side doesn't keep its handle.
  SetInputWindow(nullptr);

  SetMenu(window, nullptr);
  Seen().clear();
  // The same point that gave WM_NCMOUSEMOVE above is now an ordinary client position.
  Feed(MouseEvent(SDL_MOUSEMOTION, 30, 3));
  EXPECT_EQ(SeenOf({WM_MOUSEMOVE}), std::vector<UINT>{WM_MOUSEMOVE}) << "no bar, no shift";
}

TEST_F(MenuBarTest, ThePictureShowsTheTitlesOnTheBarsBackground) {
  const int width = 200;
  const std::vector<uint8_t> pixels = PaintMenuBar(bar, width);
  // Each pixel takes four bytes and the rows follow one another without padding, which the index
  // in the loop below relies on.
  ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * kMenuBarHeight * 4);
  const std::vector<MenuBarTitle> titles = LayOutMenuBar(bar);
  // Dark pixels of text lie inside the titles only; the rest is the light background.
  int darkInTitles = 0;
  int darkElsewhere = 0;
  for (int y = 0; y < kMenuBarHeight; ++y) {
    for (int x = 0; x < width; ++x) {
      // One colour byte, the second of the pixel, is enough to tell dark text from a light
      // background. For x 5 and y 2 it is at (2 * 200 + 5) * 4 + 1 = 1621.
      const bool dark = pixels[(static_cast<size_t>(y) * width + x) * 4 + 1] < 0x80;
      // The range runs from the start of the first title to the end of the last, so space between
      // titles counts as inside.
      const bool inTitle = x >= titles.front().left && x < titles.back().right;
      (inTitle ? darkInTitles : darkElsewhere) += dark ? 1 : 0;
    }
  }
  // A threshold and not an exact count, since the number of dark pixels depends on how the text is
  // drawn.
  EXPECT_GT(darkInTitles, 20);
  EXPECT_EQ(darkElsewhere, 0);
  EXPECT_EQ(pixels[3], 0xFF) << "opaque";
  // A handle that belongs to no menu gives an empty picture.
  EXPECT_TRUE(PaintMenuBar(reinterpret_cast<HMENU>(0x1234), width).empty());
}

}  // namespace
