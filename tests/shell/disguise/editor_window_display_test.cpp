// The editor window and the tray icon on a real (virtual) display: the text goes through the
// toolkit's text view, F1 and Escape typed by xdotool reach the editor's procedure, and a tray
// icon nobody embeds is refused. Skipped without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/dialog_gtk.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/dialog_template.h"
#include "platform/win32/editor_window.h"
#include "platform/win32/messages.h"
#include "platform/win32/toolkit_pump.h"
#include "platform/win32/tray_icon.h"
#include "platform/win32/virtual_keys.h"
#include "platform/win32/window.h"

namespace {

std::vector<std::pair<UINT, WPARAM>> seen;

LRESULT EditorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KEYDOWN || msg == WM_COMMAND) seen.emplace_back(msg, wParam);
  return msg == WM_CREATE ? 0 : DefWindowProcA(hwnd, msg, wParam, lParam);
}

void TypeSoon(const std::string& title, const std::string& keys) {
  std::thread([title, keys] {
    const std::string command = "xdotool search --sync --onlyvisible --name '^" + title +
                                "$' windowfocus --sync key " + keys;
    // The search can fail when another window goes away while it walks the window tree.
    for (int attempt = 0; attempt < 20 && std::system(command.c_str()) != 0; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
  }).detach();
}

// Runs the toolkit and our queue until the condition holds or five seconds pass.
template <typename Condition>
bool PumpUntil(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition() && std::chrono::steady_clock::now() < deadline) {
    PumpToolkitEvents();
    PumpQueueOnce(10);
  }
  return condition();
}

TEST(EditorWindowDisplay, TextAndKeysGoThroughTheToolkit) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  EditorWindowParams params;
  params.title = "memo-test";
  params.rect = RECT{40, 40, 440, 340};
  params.menu = {{"&File", 0, {{"E&xit", 40001}}}, {"&Edit", 65535, {}}};
  params.proc = EditorProc;
  const HWND editor = CreateEditorWindow(params);
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(IsEditorWindow(editor));

  // The text view breaks lines at LF only.
  SetEditorText(editor, "one\r\ntwo\rthree");
  EXPECT_EQ(GetEditorText(editor), "one\ntwo\nthree");
  SetEditorSelection(editor, -1, -1);
  ScrollEditorCaret(editor);
  FocusEditorText(editor);

  TypeSoon("memo-test", "F1 Escape");
  const std::pair<UINT, WPARAM> f1{WM_KEYDOWN, VK_F1};
  const std::pair<UINT, WPARAM> escape{WM_COMMAND, MAKEWPARAM(IDCANCEL, 0)};
  // F1 comes through the queue and Escape as a command sent at once, so their order may vary.
  ASSERT_TRUE(PumpUntil([&] { return seen.size() >= 2; }));
  EXPECT_NE(std::find(seen.begin(), seen.end(), f1), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), escape), seen.end());

  DestroyWindow(editor);
  EXPECT_FALSE(IsEditorWindow(editor));
  EXPECT_EQ(GetEditorText(editor), "");
}

// Without a window manager nobody hands the keyboard over: the editor takes it from the window
// that had it (the game's), so F1 typed at the focused window reaches the editor; and once the
// editor is destroyed its window is off the screen, though the toolkit's loop does not run again.
TEST(EditorWindowDisplay, TakesTheKeyboardAndLeavesTheScreenWhenDestroyed) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  EditorWindowParams gameParams;
  gameParams.title = "game-focus";
  gameParams.rect = RECT{500, 300, 700, 500};
  gameParams.proc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    return msg == WM_CREATE ? 0 : DefWindowProcA(hwnd, msg, wParam, lParam);
  };
  const HWND game = CreateEditorWindow(gameParams);
  ASSERT_NE(game, nullptr);
  SyncDisplay();
  // xdotool's search waits for the window without an end of its own.
  ASSERT_EQ(std::system("timeout 30 xdotool search --sync --onlyvisible --name '^game-focus$' "
                        "windowfocus --sync"),
            0)
      << "the window never showed, or never took the focus";

  seen.clear();
  EditorWindowParams params;
  params.title = "memo-focus";
  params.rect = RECT{40, 40, 340, 240};
  params.menu = {{"&File", 0, {{"E&xit", 40001}}}};
  params.proc = EditorProc;
  const HWND editor = CreateEditorWindow(params);
  ASSERT_NE(editor, nullptr);
  FocusEditorText(editor);
  SyncDisplay();
  // Typed at whatever window holds the keyboard, as a player types.
  std::thread([] {
    std::system("xdotool search --sync --onlyvisible --name '^memo-focus$' >/dev/null");
    std::system("xdotool key F1");
  }).detach();
  const std::pair<UINT, WPARAM> f1{WM_KEYDOWN, VK_F1};
  EXPECT_TRUE(PumpUntil([&] { return std::find(seen.begin(), seen.end(), f1) != seen.end(); }));

  DestroyWindow(editor);
  EXPECT_NE(std::system("xdotool search --name '^memo-focus$' >/dev/null"), 0);
  DestroyWindow(game);
}

TEST(EditorWindowDisplay, ATrayIconIsShownOnlyWhenTheDesktopTakesIt) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = "TrayOwner";
  RegisterClassExA(&windowClass);
  const HWND owner =
      CreateWindowExA(0, "TrayOwner", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  NOTIFYICONDATAA data{};
  data.cbSize = 504;
  data.hWnd = owner;
  data.uID = 1;
  data.uFlags = NIF_MESSAGE | NIF_TIP;
  data.uCallbackMessage = 0x40B;
  const BOOL added = Shell_NotifyIconA(NIM_ADD, &data);
  EXPECT_EQ(added != FALSE, IsTrayIconShown(owner, 1));
  EXPECT_EQ(Shell_NotifyIconA(NIM_DELETE, &data), added);
  EXPECT_FALSE(IsTrayIconShown(owner, 1));
  DestroyWindow(owner);
}

}  // namespace
