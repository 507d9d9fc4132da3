// Dialogs run without a display: the procedure sees WM_INITDIALOG, its timers and its default
// button; the test hook presses buttons as a user would.
#include "platform/win32/dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/clipboard.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/timers.h"
#include "platform/win32/window.h"

namespace {

constexpr int kNotice = 9144;
constexpr int kText = 1152;

// Button 1 carries BS_DEFPUSHBUTTON, which makes it the one a headless run presses. Buttons 2 and
// 3 are reached only through PressDlgButton.
DialogTemplate NoticeTemplate() {
  return {kNotice,
          "notice",
          200,
          120,
          {{ControlKind::Edit, kText, "", 5, 5, 190, 80, WS_VISIBLE | ES_MULTILINE | ES_READONLY},
           {ControlKind::PushButton, 1, "start", 5, 95, 60, 14, WS_VISIBLE | BS_DEFPUSHBUTTON},
           {ControlKind::PushButton, 2, "quit", 70, 95, 60, 14},
           {ControlKind::PushButton, 3, "mail", 135, 95, 60, 14}}};
}

// A dialog procedure is a plain function and can't capture a test's state, so the messages go to a
// static list. NoticeProc and LauncherProc both write to it, and SetUp empties it so that one test
// doesn't see another's messages.
std::vector<UINT>& NoticeMessages() {
  static std::vector<UINT> seen;
  return seen;
}

// The last argument of DialogBoxParamA arrives as lParam of WM_INITDIALOG and is taken here as a
// pointer to text. A caller that starts this dialog must therefore pass a C string that lives
// until then.
INT_PTR NoticeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  NoticeMessages().push_back(message);
  if (message == WM_INITDIALOG) {
    SetDlgItemTextA(dialog, kText, reinterpret_cast<const char*>(lParam));
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case 1:
    // The button's number becomes the dialog's result: button 2 makes DialogBoxParamA return 2.
    case 2: EndDialog(dialog, LOWORD(wParam)); return TRUE;
    case 3:
      // Button 3 answers TRUE without calling EndDialog, so the dialog stays open and can take
      // another press. The clipboard text is the trace by which a test knows that this branch ran.
      OpenClipboard(nullptr);
      EmptyClipboard();
      SetClipboardTextA("mailed");
      CloseClipboard();
      return TRUE;
    default: return FALSE;
  }
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Forced, so that the tests give the same results on a machine that does have a display.
    ForceHeadlessDialogs(true);
    RegisterDialogTemplate(NoticeTemplate());
    NoticeMessages().clear();
    log_.clear();
    SetDialogLogHook([this](const char* line) { log_.push_back(line); });
  }
  void TearDown() override {
    // The log hook holds the fixture's this and a shown hook may hold a test's locals by
    // reference. Both must be gone before those objects are.
    SetDialogLogHook(nullptr);
    SetDialogShownHook(nullptr);
  }
  std::vector<std::string> log_;
};

TEST_F(DialogTest, HeadlessRunPressesTheDefaultButtonAndLogs) {
  const char* text = "previous run ended badly";
  const INT_PTR result = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kNotice), nullptr, NoticeProc,
                                         reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(result, 1);
  ASSERT_FALSE(NoticeMessages().empty());
  EXPECT_EQ(NoticeMessages().front(), WM_INITDIALOG);
  // The count is checked first and fatally, since the lines below index into the log. Exactly
  // three lines also means that nothing else was logged during the run.
  ASSERT_EQ(log_.size(), 3u);
  EXPECT_EQ(log_[0], "Dialog 9144 [notice]: no display");
  EXPECT_EQ(log_[1], "Dialog 9144: default button 1");
  EXPECT_EQ(log_[2], "Dialog 9144: ended with 1");
  EXPECT_EQ(FindWindowA("#32770", nullptr), nullptr) << "the dialog window is gone afterwards";
}

TEST_F(DialogTest, ShownHookPressesButtonsAndSeesTheControls) {
  std::string shownText;
  // The hook runs while DialogBoxParamA is still waiting, after WM_INITDIALOG has filled the text
  // control. What it reads back is therefore what the procedure set.
  SetDialogShownHook([&](HWND dialog, int id) {
    ASSERT_EQ(id, kNotice);
    char buffer[64];
    GetDlgItemTextA(dialog, kText, buffer, sizeof buffer);
    shownText = buffer;
    EXPECT_TRUE(PressDlgButton(dialog, 3));    // stays open
    // The press that ends the dialog comes after button 3, whose effect needs the dialog to be
    // open. Its result of 2 also differs from the default button's 1, so the test can tell who
    // ended the run.
    EXPECT_TRUE(PressDlgButton(dialog, 2));    // ends it
    EXPECT_FALSE(PressDlgButton(dialog, 99));  // no such button
  });
  const INT_PTR result = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kNotice), nullptr, NoticeProc,
                                         reinterpret_cast<LPARAM>("text"));
  EXPECT_EQ(result, 2);
  EXPECT_EQ(shownText, "text");
  EXPECT_EQ(GetClipboardTextA(), "mailed");
  EXPECT_EQ(log_.back(), "Dialog 9144: ended with 2");
}

// The start button is disabled until a timer of the dialog finds the work done.
INT_PTR LauncherProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  NoticeMessages().push_back(message);
  if (message == WM_INITDIALOG) {
    EnableWindow(GetDlgItem(dialog, 1), FALSE);
    // The headless run has to let this 20 ms timer fire before it presses button 1; a press made
    // straight away would find the button disabled.
    SetTimer(dialog, 2, 20, nullptr);
    return TRUE;
  }
  if (message == WM_TIMER && wParam == 2) {
    EnableWindow(GetDlgItem(dialog, 1), TRUE);
    // A timer repeats until it is killed, and one tick is all that is needed here.
    KillTimer(dialog, 2);
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == 1) {
    // The result tells the two cases apart: 1 when the timer enabled the button first, 99 when the
    // press came too early. The test accepts only 1.
    EndDialog(dialog, IsWindowEnabled(GetDlgItem(dialog, 1)) ? 1 : 99);
  }
  return FALSE;
}

TEST_F(DialogTest, HeadlessRunLetsTimersEnableTheDefaultButton) {
  DialogTemplate launcher = NoticeTemplate();
  // The Indirect call takes the template itself, so this changed copy needs no registration.
  launcher.id = 9220;
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &launcher, nullptr, LauncherProc, 0), 1);
  EXPECT_NE(std::find(NoticeMessages().begin(), NoticeMessages().end(), WM_TIMER),
            NoticeMessages().end());
}

// One dialog refuses its default button but takes cancel; another takes nothing at all.
INT_PTR StubbornProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only a cancel that names no control, with lParam 0, is accepted. The result 77 differs from
  // IDCANCEL, so the test can see that the procedure ended the dialog and not the run's own last
  // resort.
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && lParam == 0) {
    EndDialog(dialog, 77);
  }
  return FALSE;
}
INT_PTR DeafProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST_F(DialogTest, HeadlessRunNeverHangsOnADialogThatStaysOpen) {
  const DialogTemplate notice = NoticeTemplate();
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &notice, nullptr, StubbornProc, 0), 77);
  // Nothing ends this dialog from inside, so the run gives up by itself and returns IDCANCEL.
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &notice, nullptr, DeafProc, 0), IDCANCEL);
}

TEST_F(DialogTest, UnknownTemplateOrNoProcedureFails) {
  // A modal call reports failure as -1, since 0 and above can be results of EndDialog. The
  // modeless call returns a window and so reports failure as null, here for a template named by a
  // string.
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(4321), nullptr, NoticeProc, 0), -1);
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kNotice), nullptr, nullptr, 0), -1);
  EXPECT_EQ(CreateDialogParamA(nullptr, "named", nullptr, NoticeProc, 0), nullptr);
}

// Pages of a tab control: made inside the tab, gone with the dialog, hearing WM_DESTROY.
std::vector<HWND>& PagesDestroyed() {
  static std::vector<HWND> pages;
  return pages;
}
INT_PTR PageProc(HWND page, UINT message, WPARAM, LPARAM) {
  // The window is recorded, not just a count, so the test can check which page heard WM_DESTROY
  // and that it heard it once.
  if (message == WM_DESTROY) PagesDestroyed().push_back(page);
  return FALSE;
}

TEST_F(DialogTest, PagesLiveInsideTheirDialogAndDieWithIt) {
  const DialogTemplate host{9163,
                            "settings",
                            200,
                            150,
                            {{ControlKind::Tab, 1203, "", 5, 5, 190, 120},
                             {ControlKind::PushButton, 1, "close", 5, 130, 60, 14}}};
  const DialogTemplate pageTemplate{
      9137, "", 180, 100, {{ControlKind::CheckBox, 1434, "mute", 5, 5, 60, 10}}};
  PagesDestroyed().clear();
  // A modeless dialog returns at once with its window, so the test has to destroy it itself.
  const HWND dialog = CreateDialogIndirectParamA(nullptr, &host, nullptr, DeafProc, 0);
  ASSERT_NE(dialog, nullptr);
  const HWND tab = GetDlgItem(dialog, 1203);
  const HWND page = CreateDialogIndirectParamA(nullptr, &pageTemplate, tab, PageProc, 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(GetParent(page), tab);
  // SetParent returns the previous parent, which is why the tab is expected here and the dialog
  // only on the next line. The page's own check box stays inside the page.
  EXPECT_EQ(SetParent(page, dialog), tab);
  EXPECT_EQ(GetParent(page), dialog);
  EXPECT_EQ(GetParent(GetDlgItem(page, 1434)), page);

  // Only the dialog is destroyed; the page must go with it as its child, even after it was moved
  // out of the tab.
  EXPECT_TRUE(DestroyWindow(dialog));
  EXPECT_EQ(PagesDestroyed(), std::vector<HWND>{page});
  EXPECT_FALSE(IsWindow(page));
  EXPECT_FALSE(IsDialog(dialog));
}

// A static asking for a brush is drawn on white; one that does not is left alone.
INT_PTR WhiteProc(HWND, UINT message, WPARAM, LPARAM lParam) {
  // lParam is the static's window and a nonzero answer stands for a brush. Control 1360 gets 1,
  // and 1361 gets 0, which leaves its background as it was.
  if (message != WM_CTLCOLORSTATIC) return FALSE;
  return GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == 1360 ? 1 : 0;
}

TEST_F(DialogTest, StaticColourAnswerMakesAWhiteBackground) {
  const DialogTemplate box{9239,
                           "ask",
                           150,
                           60,
                           {{ControlKind::Static, 1360, "text", 0, 0, 150, 30},
                            {ControlKind::Static, 1361, "other", 0, 30, 150, 10}}};
  const HWND dialog = CreateDialogIndirectParamA(nullptr, &box, nullptr, WhiteProc, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(FindControlState(GetDlgItem(dialog, 1360))->whiteBackground);
  EXPECT_FALSE(FindControlState(GetDlgItem(dialog, 1361))->whiteBackground);
  DestroyWindow(dialog);
}

}  // namespace
