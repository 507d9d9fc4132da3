// Dialogs on a real display (run under xvfb-run): the focused default button answers the Return
// key typed by xdotool, through the toolkit's own signals; skipped without a display.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/message_box.h"
#include "platform/win32/timers.h"

namespace {

// A virtual display has no window manager to focus the new window: xdotool does it, then types.
// Its search can fail when another window goes away while it walks the window tree: it tries again.
void TypeReturnSoon(const std::string& title) {
  std::thread([title] {
    const std::string command =
        "xdotool search --sync --onlyvisible --name '^" + title + "$' windowfocus --sync key Return";
    for (int attempt = 0; attempt < 20 && std::system(command.c_str()) != 0; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
  }).detach();
}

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
  // Nobody at the keyboard after five seconds: the test fails instead of hanging.
  if (message == WM_TIMER && ++TimerTicks() > 500) EndDialog(dialog, 0);
  if (message == WM_COMMAND && LOWORD(wParam) <= IDCANCEL) EndDialog(dialog, LOWORD(wParam) + 10);
  return FALSE;
}

TEST(DialogDisplayTest, ReturnPressesTheFocusedDefaultButton) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  const DialogTemplate shown{9144, "probe", 220, 150,
                             {{ControlKind::ComboBox, 10, "", 5, 5, 100, 60},
                              {ControlKind::Trackbar, 11, "", 5, 25, 100, 15},
                              {ControlKind::Edit, 12, "", 5, 45, 200, 60,
                               WS_VISIBLE | ES_MULTILINE | ES_READONLY},
                              {ControlKind::PushButton, 1, "OK", 5, 120, 60, 14,
                               WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
                              {ControlKind::PushButton, 2, "Cancel", 70, 120, 60, 14}}};
  TimerTicks() = 0;
  TypeReturnSoon("probe");
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &shown, nullptr, FilledProc, 0), 11);
  EXPECT_GT(TimerTicks(), 0) << "our timers ran while the dialog was up";
}

TEST(DialogDisplayTest, ReturnAnswersAMessageBoxWithItsDefault) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  TypeReturnSoon("Question");
  EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "Question", MB_YESNO | MB_DEFBUTTON2), IDNO);
}

}  // namespace
