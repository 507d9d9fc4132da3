// Dialogs on a real display (run under xvfb-run), read back from the toolkit: controls at their
// template rectangles, the items, values, captions, tips and icons that messages set, keys typed by
// xdotool, and windows that leave the screen as soon as they end. Skipped without a display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/dinput/dik_codes.h"
#include "platform/dinput/input_feed.h"
#include "platform/fs/paths.h"
#include "platform/win32/control_tooltip.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/dialog_probe.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"
#include "platform/win32/popup_menu.h"
#include "platform/win32/sdl_events.h"
#include "platform/win32/sdl_window_events.h"
#include "platform/win32/timers.h"
#include "platform/win32/toolkit_pump.h"
#include "platform/win32/window.h"
#include "tests/platform/dialogs/shown_layout.h"

namespace {

// A virtual display has no window manager to focus the new window: xdotool does it, then types.
// Its search can fail when another window goes away while it walks the window tree, and a Return
// can come while the box still counts the key as held from before: it types again every quarter
// second until the window has gone, for at most a minute.
void TypeReturnSoon(const std::string& title) {
  std::thread([title] {
    const std::string search = "timeout 5 xdotool search --onlyvisible --name '^" + title + "$'";
    const std::string find = search + " >/dev/null";
    const std::string type = search + " windowfocus --sync key Return";
    bool seen = false;
    for (int attempt = 0; attempt < 240; ++attempt) {
      const bool shown = std::system(find.c_str()) == 0;
      if (seen && !shown) return;
      if (shown) {
        seen = true;
        std::system(type.c_str());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
  }).detach();
}

// The toolkit's events for a while, as a dialog's loop would run them.
void Pump(int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    PumpToolkitEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The toolkit's events until `done` holds, at most five seconds; whether it came.
bool PumpUntil(bool (*done)()) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    PumpToolkitEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool NoTooltipShown() { return !TooltipWindowShown(); }

int& TimerTicks() {
  static int ticks = 0;
  return ticks;
}

INT_PTR FilledProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    SendDlgItemMessageA(dialog, 10, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("\x8D\x95"));
    SendDlgItemMessageA(dialog, 10, CB_SETCURSEL, 0, 0);
    SendDlgItemMessageA(dialog, 11, TBM_SETRANGE, TRUE, MAKELPARAM(0, 12));
    SendDlgItemMessageA(dialog, 11, TBM_SETPOS, TRUE, 8);
    SetDlgItemTextA(dialog, 12, "line one\r\nline two");
    SetTimer(dialog, 3, 10, nullptr);
    return TRUE;
  }
  // The key is typed once our timer has ticked, so a quick typist cannot end the dialog before
  // it. Nobody at the keyboard after five seconds: the test fails instead of hanging.
  if (message == WM_TIMER && ++TimerTicks() == 1) TypeReturnSoon("probe");
  if (message == WM_TIMER && TimerTicks() > 500) EndDialog(dialog, 0);
  if (message == WM_COMMAND && LOWORD(wParam) <= IDCANCEL) EndDialog(dialog, LOWORD(wParam) + 10);
  return FALSE;
}

INT_PTR QuietProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

constexpr DWORD kShown = WS_VISIBLE | WS_TABSTOP;

// Every kind of control, some touching, a static over a group box, and a tab control for a page.
const DialogTemplate kProbe{
    9145,
    "layout probe",
    300,
    200,
    {{ControlKind::GroupBox, 20, "&Group", 5, 5, 140, 60, WS_VISIBLE},
     {ControlKind::Static, 21, "Name && _id (&N)", 10, 18, 60, 10, WS_VISIBLE},
     {ControlKind::Edit, 22, "", 70, 16, 70, 12},
     {ControlKind::CheckBox, 23, "&Check", 10, 32, 60, 10},
     {ControlKind::ComboBox, 24, "", 10, 45, 130, 80, kShown | CBS_DROPDOWNLIST},
     {ControlKind::Trackbar, 25, "", 150, 5, 100, 15},
     {ControlKind::Progress, 26, "", 150, 20, 100, 8},
     {ControlKind::Tab, 27, "", 150, 30, 145, 120},
     {ControlKind::PushButton, 1, "&Start", 180, 180, 55, 14, kShown | BS_DEFPUSHBUTTON},
     {ControlKind::PushButton, 2, "Close", 235, 180, 60, 14}}};
const DialogTemplate kProbePage{9146,
                                "",
                                135,
                                100,
                                {{ControlKind::CheckBox, 30, "&Inner", 0, 0, 70, 10},
                                 {ControlKind::PushButton, 31, "Reset", 75, 86, 60, 14}}};

class ShownDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (DialogsHeadless()) GTEST_SKIP() << "no display";
    RegisterDialogTemplate(kProbe);
    RegisterDialogTemplate(kProbePage);
    dialog_ = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kProbe.id), nullptr, QuietProc, 0);
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override {
    if (dialog_) DestroyWindow(dialog_);
  }
  HWND Item(int id) const { return GetDlgItem(dialog_, id); }
  LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessageA(dialog_, id, message, wParam, lParam);
  }
  void AddTab(const char* text) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(text);
    Send(27, TCM_INSERTITEMA, static_cast<WPARAM>(Send(27, TCM_GETITEMCOUNT)),
         reinterpret_cast<LPARAM>(&item));
  }
  HWND dialog_ = nullptr;
};

TEST_F(ShownDialogTest, ControlsAndPagesKeepTheirTemplateRectangles) {
  AddTab("One");
  AddTab("Two");
  const HWND page =
      CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kProbePage.id), Item(27), QuietProc, 0);
  ASSERT_NE(page, nullptr);
  Pump(300);
  shown_layout::ExpectPageShownInTab(dialog_, page, Item(27), "probe_dialog.png");
  DestroyWindow(page);
}

TEST_F(ShownDialogTest, ListsSlidersAndTabsShowWhatTheirMessagesSet) {
  Send(24, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("1024 x 576 "));
  Send(24, CB_ADDSTRING, 0,
       reinterpret_cast<LPARAM>("1280 x 720 \x81\x69\x83\x8F\x83\x43\x83\x68\x81\x6A"));
  Send(24, CB_SETCURSEL, 1);
  EXPECT_EQ(ShownControlItems(Item(24)),
            (std::vector<std::string>{"1024 x 576 ", "1280 x 720 （ワイド）"}));
  EXPECT_EQ(ShownControlSelection(Item(24)), 1);
  Send(24, CB_DELETESTRING, 0);
  EXPECT_EQ(ShownControlItems(Item(24)).size(), 1u);
  EXPECT_EQ(ShownControlSelection(Item(24)), 0) << "the selected line moved up";
  Send(24, CB_RESETCONTENT);
  EXPECT_TRUE(ShownControlItems(Item(24)).empty());
  EXPECT_EQ(ShownControlSelection(Item(24)), -1);

  Send(25, TBM_SETRANGEMIN, FALSE, 1);
  Send(25, TBM_SETRANGEMAX, FALSE, 4);
  Send(25, TBM_SETPOS, TRUE, 3);
  ShownRange range = ShownSliderRange(Item(25));
  EXPECT_EQ(range.minimum, 1);
  EXPECT_EQ(range.maximum, 4);
  EXPECT_EQ(range.value, 3);
  Send(25, TBM_SETRANGE, TRUE, MAKELPARAM(0, 359));
  Send(25, TBM_SETPOS, TRUE, 400);
  range = ShownSliderRange(Item(25));
  EXPECT_EQ(range.maximum, 359);
  EXPECT_EQ(range.value, 359);

  AddTab("\x83\x54\x83\x45\x83\x93\x83\x68(&S)");
  AddTab("Other");
  Send(27, TCM_SETCURSEL, 1);
  EXPECT_EQ(ShownControlItems(Item(27)), (std::vector<std::string>{"サウンド(_S)", "Other"}));
  EXPECT_EQ(ShownControlSelection(Item(27)), 1);
}

TEST_F(ShownDialogTest, CaptionsShowAccessKeysTheToolkitsWay) {
  struct Case {
    int id;
    const char* shown;
  };
  const Case cases[] = {
      {1, "_Start"}, {2, "Close"}, {21, "Name & __id (_N)"}, {20, "_Group"}, {23, "_Check"}};
  for (const Case& c : cases) {
    const ShownCaption caption = ShownControlCaption(Item(c.id));
    EXPECT_EQ(caption.text, c.shown) << c.id;
    EXPECT_TRUE(caption.mnemonic) << c.id;
  }
  SetDlgItemTextA(dialog_, 23, "\x83\x74\x83\x8B\x83\x4A\x83\x89\x81\x5B(&C)");
  EXPECT_EQ(ShownControlCaption(Item(23)).text, "フルカラー(_C)");
}

bool tipsShown = true;
TooltipTiming TestTiming() { return {tipsShown, 500}; }

TEST_F(ShownDialogTest, TipsShowWhenThePointerRestsAndTheTimingAllows) {
  ASSERT_TRUE(SetControlTooltip(Item(1), "\x8A\x4A\x8E\x6E\r\nline two", TestTiming));
  EXPECT_EQ(ShownControlTooltip(Item(1)), "開始\nline two");
  EXPECT_EQ(ShownControlTooltip(Item(2)), "");
  Pump(300);
  tipsShown = true;
  ASSERT_TRUE(MovePointerOver(Item(1)));
  EXPECT_TRUE(PumpUntil(TooltipWindowShown));
  MovePointerOver(Item(23));
  EXPECT_TRUE(PumpUntil(NoTooltipShown));
  tipsShown = false;
  MovePointerOver(Item(1));
  Pump(1500);
  EXPECT_FALSE(TooltipWindowShown()) << "tips switched off";
  tipsShown = true;
}

// An 8 x 8 picture of one red (200, 30, 30).
constexpr unsigned char kRedPicture[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x08, 0x08, 0x06, 0x00, 0x00, 0x00, 0xc4,
    0x0f, 0xbe, 0x8b, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x38,
    0x21, 0x27, 0xf7, 0x1f, 0x1f, 0x66, 0x18, 0x19, 0x0a, 0x00, 0x53, 0x46, 0x80, 0xc1, 0x2e,
    0xed, 0x74, 0x0a, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The red pixels of the picture inside the control's rectangle.
int RedPixelsIn(const ShownImage& image, const RECT& rect) {
  int red = 0;
  for (int y = std::max<int>(0, rect.top); y < std::min<int>(image.height, rect.bottom); ++y) {
    for (int x = std::max<int>(0, rect.left); x < std::min<int>(image.width, rect.right); ++x) {
      const uint32_t pixel = image.pixels[static_cast<size_t>(y * image.width + x)];
      if (pixel == 0xC81E1E) ++red;
    }
  }
  return red;
}

TEST(DialogDisplayTest, AStaticGivenAnIconShowsThePictureOfItsNumber) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  const std::filesystem::path folder =
      std::filesystem::path(platform::ToDiskPath(platform::GetProgramFolder())) / "icons";
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder / "9190.png", std::ios::binary);
    out.write(reinterpret_cast<const char*>(kRedPicture), sizeof kRedPicture);
  }
  std::filesystem::remove(folder / "9191.png");
  const DialogTemplate iconProbe{9149,
                                 "icon probe",
                                 120,
                                 40,
                                 {{ControlKind::Static, 40, "", 7, 7, 21, 20, WS_VISIBLE},
                                  {ControlKind::Static, 41, "", 36, 7, 21, 20, WS_VISIBLE}}};
  RegisterDialogTemplate(iconProbe);
  const HWND dialog =
      CreateDialogParamA(nullptr, MAKEINTRESOURCEA(iconProbe.id), nullptr, QuietProc, 0);
  ASSERT_NE(dialog, nullptr);
  SendDlgItemMessageA(dialog, 40, STM_SETICON, reinterpret_cast<WPARAM>(MAKEINTRESOURCEA(9190)), 0);
  SendDlgItemMessageA(dialog, 41, STM_SETICON, reinterpret_cast<WPARAM>(MAKEINTRESOURCEA(9191)), 0);
  Pump(300);
  RECT shown{}, missing{};
  ASSERT_TRUE(ShownControlRect(GetDlgItem(dialog, 40), &shown));
  ASSERT_TRUE(ShownControlRect(GetDlgItem(dialog, 41), &missing));
  ShownImage image = CaptureDialog(dialog, shown_layout::ArtefactPath("static_icon.png"));
  const int side = std::min(shown.right - shown.left, shown.bottom - shown.top);
  EXPECT_GE(RedPixelsIn(image, shown), side * side * 9 / 10) << "scaled to fill the control";
  EXPECT_EQ(RedPixelsIn(image, missing), 0) << "an icon without a picture shows nothing";

  SendDlgItemMessageA(dialog, 40, STM_SETICON, 0, 0);
  Pump(300);
  image = CaptureDialog(dialog, shown_layout::ArtefactPath("static_icon_cleared.png"));
  EXPECT_EQ(RedPixelsIn(image, shown), 0) << "no icon, no picture";
  DestroyWindow(dialog);
  std::filesystem::remove(folder / "9190.png");
}

TEST(DialogDisplayTest, ReturnPressesTheFocusedDefaultButton) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  const DialogTemplate shown{
      9144,
      "probe",
      220,
      150,
      {{ControlKind::ComboBox, 10, "", 5, 5, 100, 60},
       {ControlKind::Trackbar, 11, "", 5, 25, 100, 15},
       {ControlKind::Edit, 12, "", 5, 45, 200, 60, WS_VISIBLE | ES_MULTILINE | ES_READONLY},
       {ControlKind::PushButton, 1, "OK", 5, 120, 60, 14,
        WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
       {ControlKind::PushButton, 2, "Cancel", 70, 120, 60, 14}}};
  TimerTicks() = 0;
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &shown, nullptr, FilledProc, 0), 11);
  EXPECT_GT(TimerTicks(), 0) << "our timers ran while the dialog was up";
  EXPECT_FALSE(shown_layout::WindowOnScreen("probe"))
      << "an ended dialog leaves the screen at once";
}

void AnswerNo(HWND, UINT, UINT_PTR id, DWORD) {
  if (AnswerShownMessageBox(IDNO)) KillTimer(nullptr, id);
}

TEST(DialogDisplayTest, MessageBoxButtonsCarryAccessKeysAndLeaveTheScreenAtOnce) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  // Read and pictured once the box is up, then answered by a later tick.
  static std::vector<ShownCaption> buttons;
  static ShownImage image;
  buttons.clear();
  image = {};
  SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
    buttons = ShownMessageBoxButtons();
    if (buttons.empty()) return;
    image = CaptureMessageBox(shown_layout::ArtefactPath("message_box.png"));
    KillTimer(nullptr, id);
    SetTimer(nullptr, 0, 10, AnswerNo);
  });
  EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "Question", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_FALSE(shown_layout::WindowOnScreen("Question"))
      << "an answered box leaves the screen at once";
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].text, "はい(_Y)");
  EXPECT_TRUE(buttons[0].mnemonic);
  EXPECT_EQ(buttons[1].text, "いいえ(_N)");
  EXPECT_GT(image.width, 0);
  EXPECT_TRUE(shown_layout::HasInk(image, {0, 0, image.width, image.height}));
}

// A box's standard icon is the picture of its number beside the program, as a static's icon is;
// an icon without a picture, or a box without an icon, shows none.
TEST(DialogDisplayTest, AMessageBoxShowsThePictureOfItsStandardIcon) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  const std::filesystem::path folder =
      std::filesystem::path(platform::ToDiskPath(platform::GetProgramFolder())) / "icons";
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder / "32516.png", std::ios::binary);  // the information icon's
    out.write(reinterpret_cast<const char*>(kRedPicture), sizeof kRedPicture);
  }
  std::filesystem::remove(folder / "32514.png");  // the question icon's
  struct Case {
    UINT type;
    bool pictured;
  };
  for (const Case& c : {Case{MB_YESNO | MB_ICONINFORMATION, true},
                        Case{MB_YESNO | MB_ICONQUESTION, false}, Case{MB_YESNO, false}}) {
    static ShownImage image;
    image = {};
    SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
      if (ShownMessageBoxButtons().empty()) return;
      image = CaptureMessageBox(shown_layout::ArtefactPath("message_box_icon.png"));
      KillTimer(nullptr, id);
      SetTimer(nullptr, 0, 10, AnswerNo);
    });
    EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "Question", c.type), IDNO);
    ASSERT_GT(image.width, 0);
    const int red = RedPixelsIn(image, {0, 0, image.width, image.height});
    if (c.pictured) {
      EXPECT_GE(red, 32 * 32 * 9 / 10) << "the picture at the icon's size, type " << c.type;
    } else {
      EXPECT_EQ(red, 0) << "type " << c.type;
    }
  }
  std::filesystem::remove(folder / "32516.png");
}

// Without a window manager nobody places a box: the program centres it on the screen itself.
TEST(DialogDisplayTest, AMessageBoxWithoutOwnerStandsInTheMiddleOfTheScreen) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Rect screen{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0) << SDL_GetError();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  static RECT shown;
  shown = {};
  SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
    if (!ShownMessageBoxRect(&shown)) return;
    KillTimer(nullptr, id);
    SetTimer(nullptr, 0, 10, AnswerNo);
  });
  EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "Question", MB_YESNO), IDNO);
  ASSERT_GT(shown.right, shown.left);
  EXPECT_NEAR(shown.left + shown.right, screen.w, 2) << shown_layout::Describe(shown);
  EXPECT_NEAR(shown.top + shown.bottom, screen.h, 2) << shown_layout::Describe(shown);
}

// Our queue, with SDL's events, until `done` holds, at most `limit`; whether it came.
bool PumpQueueUntil(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A window of SDL's with the focus, fed to the input devices and its procedure as the main
// window is; it ends with the scope.
class FocusOwner {
 public:
  FocusOwner() {
    StartSdlEvents();
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Proc;
    windowClass.lpszClassName = "focus_owner";
    RegisterClassExA(&windowClass);
    hwnd = CreateWindowExA(0, "focus_owner", "focus owner", 0, 0, 0, 200, 100, nullptr, nullptr,
                           nullptr, nullptr);
    if (!AttachSdlWindow(hwnd)) return;
    ShowTableWindow(hwnd, SW_SHOWNORMAL);
    SetInputWindow(hwnd);
    ResetInputFeed();
    SetSdlEventHook([owner = hwnd](const SDL_Event& event) {
      HandleInputEvent(event);
      PostWindowMessages(owner, event);
    });
    NoteWindowFocus(hwnd, false);
    // The focus comes from xdotool: nobody else gives it on a display without a window manager.
    // Its search waits for the window without an end of its own.
    for (int attempt = 0; attempt < 20 && !Focused(); ++attempt) {
      std::system(
          "timeout 10 xdotool search --sync --onlyvisible --name '^focus owner$' windowfocus "
          "--sync >/dev/null 2>&1");
      PumpQueueUntil([this] { return Focused(); });
    }
    keyDowns() = 0;
  }
  ~FocusOwner() {
    SetSdlEventHook({});
    DestroyWindow(hwnd);
    UnregisterClassA("focus_owner", nullptr);
    ResetInputFeed();
  }
  bool Focused() const { return GetForegroundWindow() == hwnd; }
  static int& keyDowns() {
    static int count = 0;
    return count;
  }
  // WM_ACTIVATEAPP heard with 0: the program told it is no longer the active application.
  static int& deactivations() {
    static int count = 0;
    return count;
  }

  HWND hwnd = nullptr;

 private:
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) ++keyDowns();
    if (message == WM_ACTIVATEAPP && wParam == 0) ++deactivations();
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
};

// A virtual display has no window manager: nobody hands the focus back to the window that had it
// when a box closes, so the window takes it again itself.
TEST(DialogDisplayTest, AnAnsweredBoxHandsTheFocusBackToTheWindowThatHadIt) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  FocusOwner owner;
  const auto focused = [&owner] { return owner.Focused(); };
  ASSERT_TRUE(focused()) << "the window system gave the window the focus";

  SetTimer(nullptr, 0, 300, AnswerNo);
  EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "Question", MB_YESNO), IDNO);
  EXPECT_TRUE(PumpQueueUntil(focused)) << "the focus came back after the box";
}

// A dialog of the window's own takes the focus from it, and gives it back: the focus stays with
// the program, which is never told it was deactivated (a full-screen game would minimise itself
// behind its own dialog). The window hears that it lost the focus, as a window does whose owned
// dialog takes it.
bool FocusLeftOwner = false;
HWND FocusOwnerWindow = nullptr;

INT_PTR FocusProbeProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    SetTimer(dialog, 3, 10, nullptr);
    return TRUE;
  }
  if (message == WM_TIMER && ++TimerTicks() == 30) {
    FocusLeftOwner = GetForegroundWindow() != FocusOwnerWindow;
    EndDialog(dialog, 1);
  }
  return FALSE;
}

TEST(DialogDisplayTest, AnOwnedDialogTakingTheFocusLeavesTheProgramActive) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  FocusOwner owner;
  const auto focused = [&owner] { return owner.Focused(); };
  ASSERT_TRUE(focused()) << "the window system gave the window the focus";
  const DialogTemplate shown{9148,
                             "focus probe",
                             160,
                             60,
                             {{ControlKind::PushButton, 1, "Close", 50, 40, 60, 14,
                               WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON}}};
  FocusOwner::deactivations() = 0;
  FocusLeftOwner = false;
  FocusOwnerWindow = owner.hwnd;
  TimerTicks() = 0;
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &shown, owner.hwnd, FocusProbeProc, 0), 1);
  EXPECT_TRUE(PumpQueueUntil(focused)) << "the focus came back after the dialog";
  PumpQueueUntil([] { return false; }, std::chrono::milliseconds(300));  // whatever else comes
  EXPECT_TRUE(FocusLeftOwner) << "the dialog took the focus";
  EXPECT_EQ(FocusOwner::deactivations(), 0);
}

// Escape typed while a dialog is up, with nobody but the program to give the dialog the focus:
// the dialog ends as its cancel, and the key never reaches the window behind it, not even once
// that window has the focus again.
INT_PTR EscapeProbeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    SetTimer(dialog, 3, 10, nullptr);
    return TRUE;
  }
  if (message == WM_TIMER && ++TimerTicks() == 1) {
    std::thread([] { std::system("xdotool sleep 0.3 key Escape"); }).detach();
  }
  if (message == WM_TIMER && TimerTicks() > 500) EndDialog(dialog, 0);
  if (message == WM_COMMAND) EndDialog(dialog, LOWORD(wParam) + 10);
  return FALSE;
}

TEST(DialogDisplayTest, EscapeEndsADialogAsItsCancelAndNeverReachesTheWindowBehind) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  FocusOwner owner;
  ASSERT_TRUE(owner.Focused()) << "the window system gave the window the focus";
  const DialogTemplate shown{9147,
                             "escape probe",
                             160,
                             60,
                             {{ControlKind::CheckBox, 10, "&Check", 5, 5, 100, 10},
                              {ControlKind::PushButton, 1, "Close", 50, 40, 60, 14,
                               WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON}}};
  TimerTicks() = 0;
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &shown, owner.hwnd, EscapeProbeProc, 0),
            IDCANCEL + 10);
  EXPECT_TRUE(PumpQueueUntil([&owner] { return owner.Focused(); }));
  PumpQueueUntil([] { return false; }, std::chrono::seconds(1));  // whatever else comes
  uint8_t keys[256] = {};
  for (int take = 0; take < 3; ++take) {
    TakeKeyboardBytes(keys);
    EXPECT_EQ(keys[DIK_ESCAPE] & 0x80, 0) << "take " << take;
  }
  EXPECT_EQ(FocusOwner::keyDowns(), 0);
}

// Return held down on the window behind as a dialog opens over it, as a player still holds the key
// that chose what opened it, past the display's repeat delay. Its repeats press none of the
// dialog's buttons, while Return let go and pressed again does; held on until the dialog has ended,
// its repeats are no press of the window's either.
enum class HeldReturn : LPARAM { kLetGoAndPressedAgain, kHeldPastTheEnd };
std::atomic<bool> ReturnLetGo{false};
bool PressedBeforeLetGo = false;

INT_PTR HeldReturnProbeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  static auto shownAt = std::chrono::steady_clock::now();
  static auto mode = HeldReturn::kLetGoAndPressedAgain;
  const auto shownFor = std::chrono::steady_clock::now() - shownAt;
  if (message == WM_INITDIALOG) {
    shownAt = std::chrono::steady_clock::now();
    mode = static_cast<HeldReturn>(lParam);
    SetTimer(dialog, 3, 10, nullptr);
    if (mode == HeldReturn::kLetGoAndPressedAgain) {
      std::thread([] {
        std::system("xdotool sleep 1.5 keyup Return");
        ReturnLetGo = true;
        std::system("xdotool sleep 0.3 key Return");
      }).detach();
    }
    return TRUE;
  }
  const auto limit = mode == HeldReturn::kHeldPastTheEnd ? std::chrono::milliseconds(1500)
                                                         : std::chrono::milliseconds(8000);
  if (message == WM_TIMER && shownFor > limit) EndDialog(dialog, 0);
  if (message == WM_COMMAND) {
    PressedBeforeLetGo = !ReturnLetGo;
    EndDialog(dialog, LOWORD(wParam) + 10);
  }
  return FALSE;
}

TEST(DialogDisplayTest, AReturnHeldFromBeforeTheDialogPressesNothingUntilLetGo) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  const DialogTemplate shown{9149,
                             "held return probe",
                             160,
                             60,
                             {{ControlKind::PushButton, 1, "OK", 50, 40, 60, 14,
                               WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON}}};
  for (const HeldReturn mode : {HeldReturn::kLetGoAndPressedAgain, HeldReturn::kHeldPastTheEnd}) {
    SCOPED_TRACE(static_cast<int>(mode));
    FocusOwner owner;
    ASSERT_TRUE(owner.Focused()) << "the window system gave the window the focus";
    std::system("xdotool keydown Return");
    EXPECT_TRUE(PumpQueueUntil([] { return FocusOwner::keyDowns() > 0; }));
    ReturnLetGo = false;
    PressedBeforeLetGo = false;
    const INT_PTR result = DialogBoxIndirectParamA(nullptr, &shown, owner.hwnd, HeldReturnProbeProc,
                                                   static_cast<LPARAM>(mode));
    if (mode == HeldReturn::kLetGoAndPressedAgain) {
      EXPECT_EQ(result, IDOK + 10) << "Return pressed anew answers the dialog";
      EXPECT_FALSE(PressedBeforeLetGo) << "the held key's repeats pressed the default button";
      continue;
    }
    EXPECT_EQ(result, 0) << "the held key's repeats pressed the default button";
    EXPECT_TRUE(PumpQueueUntil([&owner] { return owner.Focused(); }));
    PumpQueueUntil([] { return false; }, std::chrono::milliseconds(500));  // repeats meanwhile
    uint8_t keys[256] = {};
    TakeKeyboardBytes(keys);
    std::system("xdotool keyup Return");
    EXPECT_EQ(keys[DIK_RETURN] & 0x80, 0) << "the held key's repeats came to the window as a press";
  }
}

TEST(DialogDisplayTest, ReturnAnswersAMessageBoxWithItsDefault) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  TypeReturnSoon("Question");
  EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "Question", MB_YESNO | MB_DEFBUTTON2), IDNO);
}

TEST(DialogDisplayTest, MenuItemsCarryAccessKeys) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  const HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 100, "&Save && quit");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, 101, "snake_case");
  static std::vector<ShownCaption> items;
  items.clear();
  SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    items = ShownMenuItems();
    DismissShownMenu();
  });
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr), 0);
  DestroyMenu(menu);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, "_Save & quit");
  EXPECT_TRUE(items[0].mnemonic);
  EXPECT_EQ(items[1].text, "snake__case");
}

// The program opens its menus from its own keys and clicks, which the toolkit never saw: it is
// given an event to open the menu for, and warns of none missing.
TEST(DialogDisplayTest, AMenuOpensWithoutAToolkitWarning) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  const HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 100, "&Load");
  SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    DismissShownMenu();
  });
  testing::internal::CaptureStderr();
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 40, 40, 0, nullptr, nullptr), 0);
  const std::string warnings = testing::internal::GetCapturedStderr();
  DestroyMenu(menu);
  EXPECT_EQ(warnings.find("no trigger event"), std::string::npos) << warnings;
}

TEST(DialogDisplayTest, TheClosePictureShowsBeforeAnItemsText) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  const HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 100, "&Load");
  AppendMenuA(menu, MF_STRING, 101, "E&xit\tAlt+F4");
  SetMenuItemPicture(menu, 101, MF_BYCOMMAND, kMenuPictureClose);
  static std::vector<ShownCaption> items;
  static ShownImage image;
  items.clear();
  image = {};
  SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    items = ShownMenuItems();
    image = CaptureShownMenu(shown_layout::ArtefactPath("menu_close_picture.png"));
    DismissShownMenu();
  });
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 40, 40, 0, nullptr, nullptr), 0);
  DestroyMenu(menu);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_FALSE(items[0].picture);
  EXPECT_TRUE(items[1].picture);
  EXPECT_EQ(items[1].text, "E_xit") << "the text after the picture";
  EXPECT_GT(image.width, 0);
}

}  // namespace
