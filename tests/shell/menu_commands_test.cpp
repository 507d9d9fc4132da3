// Menu 102 and the main window's commands: the menu's layout, what the commands do and hand to the
// save and load handler, what a disguise blocks, the states a menu opens with, the question before
// full screen is left, the pages Help opens, the system menu key before the scenario is ready, the
// version dialog, and the window sizes that count the menu bar.
#include "shell/window/menu_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/login_state.h"
#include "core/path_table.h"
#include "core/shell_state.h"
#include "core/version.h"
#include "media/movie/movie.h"
#include "media/sound/sound.h"
#include "platform/dsound/sound_device.h"
#include "platform/fs/paths.h"
#include "platform/open/shell_open.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/message_box.h"
#include "platform/win32/popup_menu.h"
#include "platform/win32/window_icon.h"
#include "services/save_menus.h"
#include "services/scenario.h"
#include "shell/disguise/window_disguise.h"
#include "shell/window/main_menu.h"
#include "shell/window/menu_states.h"
#include "shell/window/version_dialog.h"
#include "tests/media/sound/sound_fixture.h"
#include "tests/shell/main_window_fixture.h"

namespace {

// A disguise that changes nothing but being there.
class PlainDisguise : public TDISGUISE {
 public:
  PlainDisguise() : TDISGUISE(0, nullptr) {}
};

// The defaulted comparison lets a test compare the whole list of recorded calls with the expected
// one.
struct SlotCall {
  int32_t command, a, b;
  bool operator==(const SlotCall&) const = default;
};
// The service replacements in SetUp capture nothing, so what they record and what they answer
// lives at namespace scope. It outlasts a test, which is why SetUp clears it.
std::vector<SlotCall> slotCalls;
bool systemFlags[16];
bool quickSlotUsed;

class MenuCommandsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Both tables are copied whole before any entry is replaced. A test may therefore override
    // further entries, such as `toggle_system_menu`, without restoring them itself: TearDown puts
    // back everything.
    savedMenus = SaveMenusServices();
    savedScenario = ScenarioServices();
    slotCalls.clear();
    std::fill(std::begin(systemFlags), std::end(systemFlags), false);
    quickSlotUsed = false;
    SaveMenusServices().do_slot_command = [](int32_t command, int32_t a, int32_t b) {
      slotCalls.push_back({command, a, b});
    };
    SaveMenusServices().IsQuickSlotUsed = [] { return quickSlotUsed; };
    ScenarioServices().GetSystemFlag = [](int32_t index) {
      // An index outside 0 to 15 answers false instead of reading past the array.
      return index >= 0 && index < 16 && systemFlags[index];
    };
    // Auto and skip are allowed by default, so a test that wants one of them greyed has to replace
    // its entry before it opens the menu.
    ScenarioServices().CanToggleAuto = [] { return true; };
    ScenarioServices().CanToggleSkip = [] { return true; };
    // What the desktop is asked to open is written to a file, one line each, and nothing opens.
    const std::string temp = std::getenv("TMPDIR");
    opened_ = temp + "/menu_opened.txt";
    const std::string opener = temp + "/menu_opener.sh";
    // The script appends its first argument as one line, so several openers can add to the same
    // file. The stream is a temporary and closes at the end of this statement, before the script
    // can be run.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened_ << "'\n";
    // The owner's execute permission is needed because the script is started as a program.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    SetShellOpenProgram(opener);
    // Lines left in the file from before would be counted by Opened as pages of this test.
    std::remove(opened_.c_str());
  }
  void TearDown() override {
    SetShellOpenProgram("xdg-open");
    // The disguise is ended while the main window still exists; the base class destroys the window
    // last.
    SetActiveDisguise(nullptr);
    SetMessageBoxHook(nullptr);
    SaveMenusServices() = savedMenus;
    ScenarioServices() = savedScenario;
    MainWindowTest::TearDown();
  }

  HMENU BarMenu(int position) const { return GetSubMenu(MainMenu, position); }
  // Opens a menu of the bar as the menu loop does: the window sets its states first.
  HMENU Open(int position) {
    const HMENU popup = BarMenu(position);
    // Sent, not posted, so the item states are already set when the popup is returned and can be
    // read at once.
    SendMessageA(MainWindow, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), position);
    return popup;
  }
  static bool Greyed(HMENU menu, UINT item, UINT by) {
    // `by` says how `item` is read: as a position in the menu or as a command id.
    return (GetMenuState(menu, item, by) & MF_GRAYED) != 0;
  }
  static bool Checked(HMENU menu, UINT command) {
    return (GetMenuState(menu, command, MF_BYCOMMAND) & MF_CHECKED) != 0;
  }

  // The addresses opened so far, once `count` of them have arrived (the opener runs apart).
  std::vector<std::string> Opened(size_t count) const {
    std::vector<std::string> lines;
    // Waits at most 300 times 10 ms, about three seconds, then returns what has come, so a missing
    // page fails the caller's size check instead of hanging the test. With a count of 0 the first
    // pass is enough and nothing is waited for.
    for (int i = 0; i < 300; ++i) {
      // Each pass reads the file from its beginning, so lines of the pass before must go or they
      // would count twice.
      lines.clear();
      std::ifstream in(opened_);
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      if (lines.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return lines;
  }

  save_menus_services savedMenus{};
  scenario_services savedScenario{};
  std::string opened_;
};

// The slot ids run on through the pages, ten to a page: a load item is 40200 + 10 * page + item,
// so page 9, item 9 is 40299 and the automatic page, at position 10, ends at 40309. Saves start at
// 40400, which makes page 4, item 2 the id 40442.
TEST_F(MenuCommandsTest, TheMenuHasFourMenusAndTwoLevelsOfSlotPages) {
  ASSERT_NE(MainMenu, nullptr);
  EXPECT_EQ(GetMenu(MainWindow), MainMenu) << "attached in a window";
  ASSERT_EQ(GetMenuItemCount(MainMenu), 4);
  char title[64];
  GetMenuStringA(MainMenu, 0, title, sizeof title, MF_BYPOSITION);
  EXPECT_STREQ(title, SjisText("ファイル(&F)"));
  GetMenuStringA(MainMenu, 3, title, sizeof title, MF_BYPOSITION);
  EXPECT_STREQ(title, SjisText("ヘルプ(&H)"));

  const HMENU file = BarMenu(kFileMenu);
  const HMENU loads = GetSubMenu(file, kFileLoad);
  // Ten numbered pages and the automatic one; the save menu has no automatic page and so counts
  // 10.
  ASSERT_EQ(GetMenuItemCount(loads), 11);
  GetMenuStringA(loads, 9, title, sizeof title, MF_BYPOSITION);
  EXPECT_STREQ(title, SjisText("ロード項目 1&0"));
  EXPECT_EQ(GetMenuItemID(GetSubMenu(loads, 0), 0), 40200u);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(loads, 9), 9), 40299u);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(loads, 10), 9), 40309u) << "the automatic page";
  const HMENU saves = GetSubMenu(file, kFileSave);
  ASSERT_EQ(GetMenuItemCount(saves), 10);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(saves, 4), 2), 40442u);
  EXPECT_EQ(GetMenuItemID(file, kFileExit), 40001u);
  EXPECT_EQ(GetMenuItemID(file, kFileReturnToTitle), 40012u);
  EXPECT_EQ(GetMenuItemID(BarMenu(kSettingsMenu), 6), 40102u);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(BarMenu(kHelpMenu), 0), 3), 41043u);
}

TEST_F(MenuCommandsTest, SaveAndLoadCommandsReachTheHandlerWithTheirArguments) {
  struct Case {
    WPARAM wParam;
    SlotCall call;
  };
  // The low word of wParam is the command and the high word its argument. The quick commands do
  // not arrive under their own ids: quick load becomes 40200 with 1 and -1, quick save 40400 with
  // -1 and -1. The high word 1 that marks an accelerator is not handed on, so the quick slot key
  // arrives with 0 and 0.
  const Case cases[] = {
      {MAKEWPARAM(40203, 0), {40203, 0, 0}},
      {MAKEWPARAM(40405, kSlotCommandNoAsk), {40405, -1, 0}},
      {MAKEWPARAM(40405, kSlotCommandAsk), {40405, 1, 0}},
      {MAKEWPARAM(kCmdQuickLoad, 0), {40200, 1, -1}},
      {MAKEWPARAM(kCmdQuickSave, 0), {40400, -1, -1}},
      {MAKEWPARAM(kCmdQuickSlotKey, 1), {41028, 0, 0}},
      {MAKEWPARAM(33333, 0), {33333, 0, 0}},  // unknown to all: the handler refuses it
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the comparison with a list of one also proves that the command
    // reached the handler exactly once.
    slotCalls.clear();
    Post(WM_COMMAND, c.wParam);
    EXPECT_EQ(slotCalls, std::vector<SlotCall>{c.call}) << LOWORD(c.wParam);
  }
  slotCalls.clear();
  Post(WM_COMMAND, kCmdDisguiseKey);
  EXPECT_TRUE(slotCalls.empty()) << "41014 without a disguise is default processing only";
}

TEST_F(MenuCommandsTest, ADisguiseBlocksTheGamesCommandsAndGreysItsMenus) {
  SetActiveDisguise(std::make_unique<PlainDisguise>());
  slotCalls.clear();
  // The same command reaches the handler as {40203, 0, 0} when there is no disguise.
  Post(WM_COMMAND, MAKEWPARAM(40203, 0));
  Feed(KeyEvent(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true));
  Feed(KeyEvent(SDL_SCANCODE_I, SDLK_i, true));
  Feed(KeyEvent(SDL_SCANCODE_I, SDLK_i, false));
  Feed(KeyEvent(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false));
  EXPECT_TRUE(slotCalls.empty());
  EXPECT_EQ(ShowFps, 0) << "Shift+I does nothing while disguised";

  for (int position = 0; position < GetMenuItemCount(MainMenu); ++position) {
    const HMENU popup = Open(position);
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
      const UINT id = GetMenuItemID(popup, i);
      // Leaving the program and the two disguise commands must stay usable, or a disguise could
      // not be ended from the menu.
      const bool stays = id == kCmdExit || id == kCmdDisguise || id == kCmdDisguiseKey;
      const UINT state = GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
      if (state & MF_SEPARATOR) continue;
      // Compared both ways: a game command left enabled fails, and so does one of the three
      // exceptions when it is greyed.
      EXPECT_EQ((state & MF_GRAYED) == 0, stays) << position << "/" << i;
    }
  }
  EXPECT_TRUE(Checked(BarMenu(kHelpMenu), kCmdDisguise));

  // Screenshot formats still follow the player.
  Post(WM_COMMAND, kCmdCapturePng);
  EXPECT_EQ(Settings.CaptureFormat, 3);
}

TEST_F(MenuCommandsTest, F1DuringAMovieDeletesThePlayerAndDisguises) {
  Settings.WindowDisguiseType = 5;  // the black screen
  // The path need not lead to a film: the test only needs the player object, and `playing` is set
  // by hand so that the key finds a movie running.
  DSMovie9::Create("Z:\\nowhere\\movie.avi");
  ASSERT_NE(TheMovie, nullptr);
  TheMovie->playing = 1;
  Post(WM_KEYDOWN, VK_F1);
  EXPECT_EQ(TheMovie, nullptr);
  ASSERT_NE(ActiveDisguise(), nullptr);
  EXPECT_EQ(LoopPaused, 1) << "the disguise holds the pause";
}

TEST_F(MenuCommandsTest, TheFileMenuFollowsWhatTheScenarioAllows) {
  struct Case {
    bool load, save, title, quickSlot, boxOpen;
    bool loadGreyed, quickLoadGreyed, saveGreyed, titleGreyed;
  };
  // Quick load depends on two things, the load flag and a used slot, so the second case greys it
  // alone while the third greys it although the slot is used. Quick save follows the save flag
  // only, whatever the slot holds. An open box greys all of them even with every flag set.
  const Case cases[] = {
      {true, true, true, true, false, false, false, false, false},
      {true, true, true, false, false, false, true, false, false},  // slot 00 empty
      {false, false, false, true, false, true, true, true, true},
      {true, true, true, true, true, true, true, true, true},  // a box of the layer is open
  };
  for (const Case& c : cases) {
    systemFlags[0] = c.load;
    systemFlags[1] = c.save;
    systemFlags[2] = c.title;
    quickSlotUsed = c.quickSlot;
    // Static because the lambda below captures nothing, and assigned on a line of its own because
    // a static's initialiser would run for the first case only.
    static bool boxOpen;
    boxOpen = c.boxOpen;
    SaveMenusServices().IsMessageBoxOpen = [] { return boxOpen; };
    const HMENU file = Open(kFileMenu);
    SCOPED_TRACE(::testing::Message() << c.load << c.quickSlot << c.boxOpen);
    EXPECT_EQ(Greyed(file, kFileLoad, MF_BYPOSITION), c.loadGreyed);
    EXPECT_EQ(Greyed(file, kFileQuickLoad, MF_BYPOSITION), c.quickLoadGreyed);
    EXPECT_EQ(Greyed(file, kFileSave, MF_BYPOSITION), c.saveGreyed);
    EXPECT_EQ(Greyed(file, kFileQuickSave, MF_BYPOSITION), c.saveGreyed);
    EXPECT_EQ(Greyed(file, kFileReturnToTitle, MF_BYPOSITION), c.titleGreyed);
    EXPECT_FALSE(Greyed(file, kFileExit, MF_BYPOSITION));
  }
  // Exit stayed enabled in the last case with an ordinary box open; it is the quit box that greys
  // it.
  SaveMenusServices().IsEndMessageBoxOpen = [] { return true; };
  EXPECT_TRUE(Greyed(Open(kFileMenu), kFileExit, MF_BYPOSITION)) << "while the quit box is open";
}

TEST_F(MenuCommandsTest, ViewAndSettingsStatesAndCheckMarks) {
  Settings.ConnectNetwork = 0;
  systemFlags[13] = true;
  systemFlags[14] = true;  // skipping
  const HMENU view = Open(kViewMenu);
  EXPECT_TRUE(Greyed(view, kCmdScreenshotPost, MF_BYCOMMAND)) << "networking is off";
  EXPECT_FALSE(Greyed(view, kCmdScreenshot, MF_BYCOMMAND));
  EXPECT_FALSE(Checked(view, kCmdScreenMode));

  Post(WM_COMMAND, kCmdCaptureJpeg);
  EXPECT_EQ(Settings.CaptureFormat, 1);
  // The command has to change both the running setting and the stored one, so the registry is read
  // as well.
  int32_t stored = -1;
  ASSERT_TRUE(RegReadValue("main", "CaptureFormat", &stored, sizeof stored));
  EXPECT_EQ(stored, 1);
  // The formats are a submenu of the view menu, out of reach of Open, which takes positions on the
  // bar. The test sends the message itself, and again after the change to PNG, before the marks
  // are read.
  const HMENU formats = GetSubMenu(view, 4);
  SendMessageA(MainWindow, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(formats), 4);
  EXPECT_TRUE(Checked(formats, kCmdCaptureJpeg));
  Post(WM_COMMAND, kCmdCapturePng);
  SendMessageA(MainWindow, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(formats), 4);
  EXPECT_FALSE(Checked(formats, kCmdCaptureJpeg));
  EXPECT_TRUE(Checked(formats, kCmdCapturePng));

  // Replaced before the menu is opened, because the states are worked out at that moment. Skip
  // keeps the permission given in SetUp, so only auto may turn grey.
  ScenarioServices().CanToggleAuto = [] { return false; };
  const HMENU settings = Open(kSettingsMenu);
  EXPECT_TRUE(Checked(settings, kCmdSkipMode));
  EXPECT_FALSE(Checked(settings, kCmdAutoMode));
  EXPECT_TRUE(Greyed(settings, kCmdAutoMode, MF_BYCOMMAND));
  EXPECT_FALSE(Greyed(settings, kCmdSkipMode, MF_BYCOMMAND));
  EXPECT_TRUE(Greyed(settings, kCmdSystemMenu, MF_BYCOMMAND)) << "the layer cannot open it";
}

TEST_F(MenuCommandsTest, CommandsNeedingTheDesktopAskBeforeLeavingFullScreen) {
  ASSERT_TRUE(SetScreenMode(1));
  std::vector<std::string> asked;
  int answer = IDNO;
  // The hook holds `answer` by reference, so changing the variable between two commands changes
  // the reply. The second button is the default, which makes "no" the choice of a hasty Enter.
  SetMessageBoxHook([&](const char* text, const char* caption, UINT type) {
    asked.push_back(caption);
    EXPECT_EQ(type, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
    EXPECT_NE(std::string(text).find(SjisText("セーブをお奨めします。")), std::string::npos);
    return answer;
  });
  Post(WM_COMMAND, kCmdWebPage1);
  EXPECT_TRUE(IsFullScreen()) << "no cancels the command";
  EXPECT_TRUE(Opened(0).empty());
  answer = IDYES;
  Post(WM_COMMAND, kCmdWebPage1);
  EXPECT_FALSE(IsFullScreen());
  // One caption from the refused attempt and one from the accepted one: each command asked exactly
  // once.
  EXPECT_EQ(asked, (std::vector<std::string>{SjisText("警告！"), SjisText("警告！")}));
  EXPECT_EQ(GdiModeActive, 0);
  EXPECT_EQ(Opened(1).size(), 1u) << "yes opens the page";
  Post(WM_COMMAND, kCmdWebPage2);
  EXPECT_EQ(asked.size(), 2u) << "a window asks nothing";
  EXPECT_EQ(Opened(2).size(), 2u);
}

TEST_F(MenuCommandsTest, TheFourHelpPagesOpenTheMakersAddresses) {
  for (const WORD command : {kCmdWebPage1, kCmdWebPage2, kCmdWebPage3, kCmdWebPage4})
    Post(WM_COMMAND, command);
  std::vector<std::string> opened = Opened(4);
  std::sort(opened.begin(), opened.end());  // each opener runs on its own
  // In sorted order, not in the order the commands were posted.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://www.brenlowworks.example/",
                                              "https://www.brenlowworks.example/community/",
                                              "https://www.brenlowworks.example/news/",
                                              "https://www.brenlowworks.example/support/"}));
}

// Only the refusal's sound is on disk: a sound heard is the refusal.
TEST_F(MenuCommandsTest, TheSystemMenuKeyBeforeTheScenarioIsReadySoundsTheRefusal) {
  IDirectSound8* device = nullptr;
  ASSERT_EQ(CreatePulledDirectSound8(&device), DS_OK);
  ASSERT_EQ(DirectSound::CreateOn(MainWindow, device), S_OK);
  // The program folder is a path in the game's form with backslashes; it must become a disk path
  // before the file system functions can use it.
  const std::filesystem::path refusal =
      platform::ToDiskPath(platform::GetProgramFolder() + "sound\\se003.wav");
  std::filesystem::create_directories(refusal.parent_path());
  const std::vector<uint8_t> wave =
      sound_test::WaveFile(1, 22050, 16, sound_test::Samples16(std::vector<int16_t>(22050, 500)));
  std::ofstream(refusal, std::ios::binary)
      .write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  static int toggles = 0;
  // The initialiser above runs once per process, so this assignment is what resets the count when
  // the test is repeated.
  toggles = 0;
  // The comma expression counts the call and then answers true, which tells the command that the
  // menu opened.
  SaveMenusServices().toggle_system_menu = [] { return ++toggles, true; };

  // ScenarioReady is a global, so its value is kept here and put back below.
  const int32_t ready = ScenarioReady;
  ScenarioReady = 0;
  Post(WM_COMMAND, MAKEWPARAM(kCmdSystemMenu, 1));
  EXPECT_EQ(toggles, 0) << "no layer to open it on";
  // The list grows to one with the refusal and must still hold one after the menu has opened,
  // which shows that no second refusal was sounded.
  EXPECT_EQ(TheDirectSound->sounds.size(), 1u);
  ScenarioReady = 1;
  Post(WM_COMMAND, MAKEWPARAM(kCmdSystemMenu, 1));
  EXPECT_EQ(toggles, 1);
  EXPECT_EQ(TheDirectSound->sounds.size(), 1u) << "opened: the opening sound, not on disk here";
  ScenarioReady = ready;
  DirectSound::Destroy();
  std::filesystem::remove(refusal);
}

TEST_F(MenuCommandsTest, TheClientAreaStaysTheScreenSizeWithTheMenuBar) {
  // `when` names the step in the failure text, since the same check runs after each change of the
  // window.
  const auto expectClient = [](const char* when) {
    RECT client{};
    GetClientRect(MainWindow, &client);
    EXPECT_EQ(client.right, LaunchSettings.ScreenWidth) << when;
    EXPECT_EQ(client.bottom, LaunchSettings.ScreenHeight) << when;
  };
  expectClient("after the style is applied");
  ASSERT_TRUE(SetScreenMode(1));
  EXPECT_EQ(GetMenu(MainWindow), nullptr);
  // The full-screen bar comes with a move onto the top row and goes with the next move.
  Post(WM_MOUSEMOVE, 0, MAKELPARAM(10, 0));
  EXPECT_EQ(GetMenu(MainWindow), MainMenu);
  EXPECT_EQ(GdiModeActive, 1);
  Post(WM_MOUSEMOVE, 0, MAKELPARAM(10, 40));
  EXPECT_EQ(GetMenu(MainWindow), nullptr);
  EXPECT_EQ(GdiModeActive, 0);
  // The bar is brought up once more so that the switch back to a window starts with the bar
  // attached and the GDI mode on, and has to undo both.
  Post(WM_MOUSEMOVE, 0, MAKELPARAM(10, 0));
  ASSERT_TRUE(SetScreenMode(0)) << "the bar goes with the mode";
  EXPECT_EQ(GdiModeActive, 0);
  expectClient("back in a window");
  Post(kMsgRefit);
  expectClient("after a refit");

  // A stored rectangle gives the place, never the size.
  const RECT stored{40, 30, 41, 31};
  RegWriteValue("main", "WindowRect", REG_BINARY, &stored, sizeof stored);
  // Destroyed directly and not through WM_CLOSE, whose path stores the window's own rectangle in
  // place of the one just written.
  DestroyWindow(MainWindow);
  Pump();
  ASSERT_NE(CreateMainWindow(), nullptr);
  expectClient("a new window");
  // Creation alone must already give the right client size, and applying the style afterwards must
  // not change it.
  ApplyWindowStyle();
  expectClient("the new window's style");
  RECT outer{};
  GetWindowRect(MainWindow, &outer);
  EXPECT_EQ(outer.left, 40);
  EXPECT_EQ(outer.top, 30);
}

TEST_F(MenuCommandsTest, TheVersionDialogShowsTheIconAndAboutTextInsideTheGdiMode) {
  // Without a display the dialog needs no user to end it, so the posted command returns and the
  // test can go on.
  ForceHeadlessDialogs(true);
  SetDialogLogHook([](const char*) {});
  int shown = 0;
  // The dialog and its GDI mode last only as long as the command, so its text, icon and mode are
  // checked from inside this hook; afterwards the mode must be 0 again.
  SetDialogShownHook([&](HWND dialog, int templateId) {
    // Counted because the expectations in here would be silently left out if the dialog never
    // appeared.
    ++shown;
    EXPECT_EQ(templateId, 105);
    EXPECT_EQ(GdiModeActive, 1);
    char text[512] = {};
    GetDlgItemTextA(dialog, kVersionDialogText, text, sizeof text);
    EXPECT_EQ(std::string(text),
              GetAboutText() + std::string("\n'Mika' ") + SjisText("でログインしています。"));
    const LRESULT icon = SendDlgItemMessageA(dialog, kVersionDialogIcon, STM_GETICON, 0, 0);
    EXPECT_EQ(IconResourceId(reinterpret_cast<HICON>(icon)), 197);
  });
  // Set before the command, since the dialog's text includes the login line: the about text, a
  // line break, then the nickname in quotes.
  LoginValues = {{"id", "7"}, {"NickName", "Mika"}};
  Post(WM_COMMAND, kCmdVersion);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(GdiModeActive, 0);
  LoginValues.clear();
  EXPECT_EQ(VersionDialogText(), GetAboutText()) << "no login, no login line";
  SetDialogShownHook(nullptr);
  SetDialogLogHook(nullptr);
}

}  // namespace
