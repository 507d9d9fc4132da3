// The backlog window: where it opens in the history, scrolling by page and by held pad buttons, the
// wheel that opens and closes it (not over a slot menu), the skip that opening ends, Escape and the
// wheel block, a click that replays a page's voices, and the older 2D windows hidden while it is
// open.
#include "scenario/backlog.h"

#include "core/canvas.h"
#include "core/settings.h"
#include "menu2/ui_window_list.h"
#include "platform/dsound/sound_device.h"
#include "scenario/backlog_entries.h"
#include "scenario/engine_switches.h"
#include "scenario/voice_groups.h"
#include "scenario/voices.h"
#include "services/save_menus.h"
#include "services/shell.h"
#include "tests/scenario/scenario_harness.h"
#include "tests/scenario/voice_fixture.h"

namespace {

class BacklogWindowTest : public scenario_test::ScenarioHarness {
 protected:
  void SetUp() override {
    ScenarioHarness::SetUp();
    if (HasFatalFailure()) return;
    LetterboxRect = RECT{0, 0, 1024, 576};
    Settings.AdvEffectEnable = 1;
    ResetBacklog();
  }
  void TearDown() override {
    StopAllVoices();
    ResetBacklog();
    if (DirectSound::IsCreated()) DirectSound::Destroy();
    ScenarioHarness::TearDown();
  }
  // Pages "page 1" .. "page n" in the history, the last one voiced when asked.
  static void Pages(int count, const char* lastVoice = nullptr) {
    for (int i = 1; i <= count; ++i) {
      AddBacklogLine("page " + std::to_string(i));
      if (i == count && lastVoice != nullptr) AddBacklogVoice(lastVoice);
      CommitBacklogPage();
    }
  }
  // A scenario process with a page waiting, as the wheel needs it.
  void WaitingPage() {
    WriteGlobal();
    WriteWaitingScript("scene");
    ASSERT_TRUE(ExecScript("scene", "top"));
    TheMessageState.pageWaiting = true;
    TheMessageState.textShown = true;
  }
  // One frame of backlog input with the wheel moved by that many half notches beyond its dead
  // zone (negative: towards the reader).
  bool WheelFrame(int direction) {
    Frame();
    const int32_t half = WheelHalfNotch();
    TheScenarioState.wheelAccumulator = direction * (half + 1);
    bool consumed = false;
    BacklogInput(Pointer(), kFrame, consumed);
    return consumed;
  }
  bool InputFrame() {
    bool consumed = false;
    BacklogInput(Pointer(), kFrame, consumed);
    return consumed;
  }
};

TEST_F(BacklogWindowTest, FivePagesOpenOnTheNewestFourAndPageUpShowsTheFirst) {
  Pages(5);
  OpenBacklog(false);
  ASSERT_TRUE(IsBacklogOpen());
  EXPECT_EQ(BacklogPosition(), 1u) << "pages 2 to 5";
  EXPECT_EQ(BacklogCursor(), 3) << "on page 5";
  EXPECT_TRUE(ScrollBacklogUp(2));
  EXPECT_EQ(BacklogPosition(), 0u) << "pages 1 to 4";
  EXPECT_TRUE(ScrollBacklogUp(1));
  EXPECT_EQ(BacklogCursor(), 2) << "the view is at the oldest page: the cursor moves instead";
  EXPECT_TRUE(ScrollBacklogDown(3));
  EXPECT_EQ(BacklogPosition(), 1u);
  EXPECT_EQ(BacklogCursor(), 3);
  AddBacklogLine("ignored while open");
  EXPECT_TRUE(CurrentBacklogEntry().lines.empty());
}

TEST_F(BacklogWindowTest, TheWheelOpensItOnTheNewestPagesAndClosesItPastThem) {
  ASSERT_GT(WheelHalfNotch(), 0);
  Pages(2);
  WaitingPage();
  EXPECT_FALSE(WheelFrame(+1));
  ASSERT_TRUE(IsBacklogOpen());
  EXPECT_FALSE(TheMessageState.textShown) << "the page's text gives way";
  EXPECT_EQ(BacklogCursor(), 1);
  EXPECT_EQ(TheScenarioState.inputBlockSeconds, 0.2);
  EXPECT_TRUE(WheelFrame(-1)) << "past the newest page: closed and the input used";
  EXPECT_FALSE(IsBacklogOpen());
  EXPECT_TRUE(TheMessageState.textShown);
  EXPECT_EQ(TheScenarioState.wheelBlockSeconds, 0.5);
}

TEST_F(BacklogWindowTest, EscapeClosesItAndBlocksTheWheel) {
  Pages(1);
  WaitingPage();
  OpenBacklog(false);
  Frame();
  Press(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(InputFrame());
  EXPECT_FALSE(IsBacklogOpen());
  EXPECT_EQ(TheScenarioState.wheelBlockSeconds, 0.5);
}

// A held page button pages again after the repeat delay, as a held Page Up or Page Down key does.
TEST_F(BacklogWindowTest, HeldPadPageButtonsKeepPaging) {
  const struct {
    uint32_t button;
    bool up;
  } cases[] = {{4, true}, {6, true}, {5, false}, {7, false}};
  for (const auto& c : cases) {
    ResetBacklog();
    Pages(12);
    OpenBacklog(!c.up);
    Frame();
    TheDIApplication->padState.rgbButtons[c.button] = 0x80;
    std::vector<size_t> seen{BacklogPosition()};
    for (int frame = 0; frame < 45 && IsBacklogOpen(); ++frame) {
      Frame();
      InputFrame();
      if (IsBacklogOpen() && BacklogPosition() != seen.back()) seen.push_back(BacklogPosition());
    }
    TheDIApplication->padState.rgbButtons[c.button] = 0;
    const std::vector<size_t> expected =
        c.up ? std::vector<size_t>{8, 5, 2, 0} : std::vector<size_t>{0, 3, 6, 8};
    EXPECT_EQ(seen, expected) << "button " << c.button;
  }
}

// Opening ends a latched skip as well as a held one; the wheel opens nothing over an open slot
// menu.
TEST_F(BacklogWindowTest, OpeningEndsLatchedSkipAndTheWheelWaitsForAnOpenSlotMenu) {
  Pages(2);
  TheMessageWindow.skipLatched = true;
  OpenBacklog(false);
  EXPECT_FALSE(TheMessageWindow.skipLatched);
  ResetBacklog();

  Pages(2);
  WaitingPage();
  const save_menus_services saved = SaveMenusServices();
  SaveMenusServices().is_menu_open = [] { return true; };
  WheelFrame(+1);
  EXPECT_FALSE(IsBacklogOpen());
  SaveMenusServices() = saved;
  WheelFrame(+1);
  EXPECT_TRUE(IsBacklogOpen());
}

TEST_F(BacklogWindowTest, ClickingAVoicedPageReplaysItsVoices) {
  IDirectSound8* device = nullptr;
  ASSERT_EQ(CreatePulledDirectSound8(&device), DS_OK);
  ASSERT_EQ(DirectSound::CreateOn(window_, device), S_OK);
  voice_test::ClearVoiceSection();
  ForgetVoiceGroups();
  LoadVoiceSettings();
  VoiceLevel = 10000;
  const std::string path = platform::ToDiskPath(platform::GetProgramFolder() + "voice\\Vs0901.wav");
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const std::vector<uint8_t> wave =
      sound_test::WaveFile(1, 22050, 16, sound_test::Samples16(std::vector<int16_t>(22050, 500)));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
  written_.push_back(path);

  Pages(3, "Vs0901");
  OpenBacklog(false);
  EXPECT_EQ(SlotUnderPointer(POINT{100, 144 * 2 + 5}), 2);
  EXPECT_EQ(SlotUnderPointer(POINT{1024 - 100, 5}), -1) << "the scroll bar's side";
  EXPECT_EQ(SlotUnderPointer(POINT{100, 144 * 3 + 5}), -1) << "an empty slot";
  Pointer() = POINT{100, 144 * 2 + 5};
  Frame();
  EXPECT_FALSE(InputFrame());
  LeftClick();
  EXPECT_TRUE(InputFrame());
  EXPECT_TRUE(IsAnyVoicePlaying());
  EXPECT_TRUE(TheMessageState.newPageForVoice) << "the scenario's next voice stops it";
  voice_test::ClearVoiceSection();
  ForgetVoiceGroups();
}

// Two shown windows and a hidden one: opening hides the shown ones, the focus moving on until none
// is left; closing shows them again, the last hidden focused, and leaves the hidden one alone.
TEST_F(BacklogWindowTest, OlderWindowsHideWhileItIsOpen) {
  const auto window = [](uint32_t flags) {
    UiWindow* made = UiWindow_Create(10, 10, 20, nullptr, nullptr, kUiWindowNoInputHold | flags);
    UiItem row;
    row.text = "row";
    UiWindow_AddItem(row, made);
    return made;
  };
  UiWindow* first = window(0);
  UiWindow* hidden = window(kUiWindowHidden);
  UiWindow* second = window(0);
  UiWindow_SetFocus(second);
  Pages(1);
  OpenBacklog(false);
  for (UiWindow* w : {first, hidden, second}) EXPECT_NE(w->flags & kUiWindowHidden, 0u);
  EXPECT_EQ(UiWindow_GetFocused(), nullptr);
  EXPECT_TRUE(UiWindow_AllClosed());
  CloseBacklog();
  EXPECT_EQ(first->flags & kUiWindowHidden, 0u);
  EXPECT_EQ(second->flags & kUiWindowHidden, 0u);
  EXPECT_NE(hidden->flags & kUiWindowHidden, 0u);
  EXPECT_EQ(UiWindow_GetFocused(), first) << "hidden last, focused again";
  UiWindow_DestroyAll();
}

// Closing while links wait with none lit sends the main window a pointer move at the pointer, so
// that the link under it lights up; not while the keys have the pointer (cursor shape 0).
TEST_F(BacklogWindowTest, ClosingOverWaitingLinksMovesThePointerOnce) {
  static std::vector<LPARAM> moves;
  WNDCLASSEXA moveClass{};
  moveClass.cbSize = sizeof moveClass;
  moveClass.lpszClassName = "backlog_pointer_moves";
  moveClass.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_MOUSEMOVE) moves.push_back(lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
  };
  RegisterClassExA(&moveClass);
  const HWND movesWindow = CreateWindowExA(0, "backlog_pointer_moves", "", 0, 0, 0, 1024, 576,
                                           nullptr, nullptr, nullptr, nullptr);
  MainWindow = movesWindow;
  SetForegroundWindow(movesWindow);  // the pointer is the game's only while its window is active
  const shell_services savedShell = ShellServices();
  static int32_t shape = 1;
  ShellServices().CursorShape = [] { return shape; };
  Pages(1);
  TheEngineSwitches.linkWait = 1;
  TheEngineSwitches.hoveredLink = -1;
  Pointer() = POINT{300, 200};
  for (const int32_t given : {1, 0}) {
    shape = given;
    moves.clear();
    OpenBacklog(false);
    CloseBacklog();
    EXPECT_EQ(moves, given != 0 ? std::vector<LPARAM>{300 | (200 << 16)} : std::vector<LPARAM>{})
        << "shape " << given;
    ResetBacklog();
    Pages(1);
  }
  ShellServices() = savedShell;
  MainWindow = window_;
  SetForegroundWindow(window_);
  DestroyWindow(movesWindow);
}

}  // namespace
