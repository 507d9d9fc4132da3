// Control messages answered from the control's state, and user input raising the notifications a
// dialog procedure acts on.
#include "platform/win32/dialog_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/window.h"

namespace {

// One message as ListeningProc got it. notifyCode is filled for WM_NOTIFY and stays 0 for the
// other two messages.
struct Heard {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  UINT notifyCode = 0;
};

// The static list outlives each test, so SetUp has to empty it before a test counts what was
// raised.
std::vector<Heard>& HeardList() {
  static std::vector<Heard> heard;
  return heard;
}

// Records the three messages a control uses to report to its dialog, and answers FALSE to
// everything, so the dialog's own default handling goes on.
INT_PTR ListeningProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND || message == WM_HSCROLL || message == WM_NOTIFY) {
    Heard heard{message, wParam, lParam};
    // Copied while the message is being handled: lParam is a bare pointer, and the sender's NMHDR
    // need not outlive the call.
    if (message == WM_NOTIFY) heard.notifyCode = reinterpret_cast<const NMHDR*>(lParam)->code;
    HeardList().push_back(heard);
  }
  return FALSE;
}

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ForceHeadlessDialogs(true);
    HeardList().clear();
    // One control of each kind under test, ids 10 to 16, which the tests pass to Send. Button 14
    // starts disabled for the click test.
    const DialogTemplate page{
        0,
        "page",
        200,
        200,
        {{ControlKind::ComboBox, 10, "", 0, 0, 80, 60, WS_VISIBLE | CBS_DROPDOWNLIST},
         {ControlKind::Trackbar, 11, "", 0, 20, 80, 15},
         {ControlKind::Edit, 12, "", 0, 40, 80, 12, WS_VISIBLE | ES_NUMBER},
         {ControlKind::CheckBox, 13, "check", 0, 60, 80, 10},
         {ControlKind::PushButton, 14, "go", 0, 80, 40, 14, WS_VISIBLE | WS_DISABLED},
         {ControlKind::Tab, 15, "", 0, 100, 150, 80},
         {ControlKind::Progress, 16, "", 0, 190, 80, 8}}};
    dialog_ = CreateDialogIndirectParamA(nullptr, &page, nullptr, ListeningProc, 0);
    ASSERT_NE(dialog_, nullptr);
    // Emptied again so that anything raised during creation does not count towards a test's
    // expected number of notifications.
    HeardList().clear();
  }
  void TearDown() override { DestroyWindow(dialog_); }
  LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessageA(dialog_, id, message, wParam, lParam);
  }
  HWND dialog_ = nullptr;
};

TEST_F(ControlsTest, ComboBoxKeepsLinesDataAndSelection) {
  EXPECT_EQ(Send(10, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("none")), 0);
  EXPECT_EQ(Send(10, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("linear")), 1);
  EXPECT_EQ(Send(10, CB_SETITEMDATA, 1, 5), 0);
  EXPECT_EQ(Send(10, CB_GETITEMDATA, 1), 5);
  EXPECT_EQ(Send(10, CB_GETITEMDATA, 2), CB_ERR);
  // Adding lines selects none of them: -1 is CB_ERR, the answer for no selection.
  EXPECT_EQ(Send(10, CB_GETCURSEL), -1);
  EXPECT_EQ(Send(10, CB_SETCURSEL, 1), 1);
  EXPECT_EQ(Send(10, CB_SETCURSEL, 7), -1) << "a line that does not exist clears the selection";
  EXPECT_EQ(Send(10, CB_GETCURSEL), -1);
  // CB_GETLBTEXT carries no buffer size, so the caller must leave room: 6 bytes of "linear" and
  // the terminator fit in 16. Both length answers leave the terminator out.
  char line[16] = {};
  EXPECT_EQ(Send(10, CB_GETLBTEXTLEN, 1), 6);
  EXPECT_EQ(Send(10, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(line)), 6);
  EXPECT_STREQ(line, "linear");
  EXPECT_EQ(Send(10, CB_SETDROPPEDWIDTH, 240), 240);
  EXPECT_TRUE(HeardList().empty()) << "the program's own changes notify nothing";

  // The same kind of change as CB_SETCURSEL, but made as the user, so it does reach the dialog
  // procedure as WM_COMMAND with the id in the low word and the code in the high word.
  UserSelectItem(GetDlgItem(dialog_, 10), 0);
  ASSERT_EQ(HeardList().size(), 1u);
  EXPECT_EQ(HeardList()[0].wParam, MAKEWPARAM(10, CBN_SELCHANGE));
  EXPECT_EQ(Send(10, CB_GETCURSEL), 0);
  EXPECT_EQ(Send(10, CB_RESETCONTENT), 0);
  EXPECT_EQ(Send(10, CB_GETCOUNT), 0);
}

TEST_F(ControlsTest, TrackbarClampsToItsRangeAndReportsScrolls) {
  // The low word is the minimum and the high word the maximum.
  Send(11, TBM_SETRANGE, TRUE, MAKELPARAM(0, 359));
  EXPECT_EQ(Send(11, TBM_GETRANGEMAX), 359);
  Send(11, TBM_SETPOS, TRUE, 400);
  EXPECT_EQ(Send(11, TBM_GETPOS), 359);
  Send(11, TBM_SETPOS, TRUE, -3);
  EXPECT_EQ(Send(11, TBM_GETPOS), 0);
  Send(11, TBM_SETRANGE, TRUE, MAKELPARAM(1, 4));
  EXPECT_EQ(Send(11, TBM_GETPOS), 1) << "a new range pulls the position in";

  // The first scroll lies inside the range 1 to 4. The second asks for 9 and is reported as 4, so
  // the clamping comes before the notification. WM_HSCROLL holds the code in the low word and the
  // position in the high word.
  UserScroll(GetDlgItem(dialog_, 11), 3, TB_THUMBTRACK);
  UserScroll(GetDlgItem(dialog_, 11), 9, TB_THUMBPOSITION);
  ASSERT_EQ(HeardList().size(), 2u);
  EXPECT_EQ(HeardList()[0].message, WM_HSCROLL);
  EXPECT_EQ(HeardList()[0].wParam, MAKEWPARAM(TB_THUMBTRACK, 3));
  EXPECT_EQ(HeardList()[1].wParam, MAKEWPARAM(TB_THUMBPOSITION, 4));
  EXPECT_EQ(HeardList()[1].lParam, reinterpret_cast<LPARAM>(GetDlgItem(dialog_, 11)));
}

TEST_F(ControlsTest, EditBoxLimitNeverSplitsACharacterAndNotifiesChanges) {
  Send(12, EM_SETLIMITTEXT, 3);
  // "a" then two double-byte characters: only "a" and the first fit in three bytes.
  SetDlgItemTextA(dialog_, 12, "a\x83\x5C\x83\x5C");
  char text[16];
  GetDlgItemTextA(dialog_, 12, text, sizeof text);
  EXPECT_STREQ(text, "a\x83\x5C");
  // Unlike the combo box's selection, text set by the program does notify, and once for the one
  // call.
  ASSERT_EQ(HeardList().size(), 1u);
  EXPECT_EQ(HeardList()[0].wParam, MAKEWPARAM(12, EN_CHANGE));

  // translated tells a real 0 from a failure. "-5" fails because the call asks for an unsigned
  // number, and "99999999999" because it exceeds the 32-bit maximum of 4294967295.
  struct Case {
    const char* text;
    BOOL translated;
    UINT value;
  };
  const Case cases[] = {{"250", TRUE, 250}, {" 12 ", TRUE, 12}, {"x", FALSE, 0},
                        {"", FALSE, 0},     {"-5", FALSE, 0},   {"99999999999", FALSE, 0}};
  // Zero lifts the limit of 3. With it still in place "99999999999" would be cut to "999" and
  // translate.
  Send(12, EM_SETLIMITTEXT, 0);
  for (const Case& c : cases) {
    SetDlgItemTextA(dialog_, 12, c.text);
    // Neither TRUE nor FALSE, so a call that leaves the flag unwritten fails the comparison.
    BOOL translated = -1;
    EXPECT_EQ(GetDlgItemInt(dialog_, 12, &translated, FALSE), c.value) << c.text;
    EXPECT_EQ(translated, c.translated) << c.text;
  }
  HeardList().clear();
  UserLeaveEdit(GetDlgItem(dialog_, 12));
  ASSERT_EQ(HeardList().size(), 1u);
  EXPECT_EQ(HeardList()[0].wParam, MAKEWPARAM(12, EN_KILLFOCUS));

  // Room for two characters and the terminator; the answer counts the characters copied, 2.
  char small[3];
  SetDlgItemTextA(dialog_, 12, "abcdef");
  EXPECT_EQ(GetDlgItemTextA(dialog_, 12, small, sizeof small), 2u);
  EXPECT_STREQ(small, "ab");
}

// A box limited in characters takes as many double-byte characters as single ones; a box limited
// in bytes still stops at its bytes, whether the program or the user sets the text.
TEST_F(ControlsTest, ACharacterLimitCountsDoubleByteCharactersOnce) {
  // 40 characters of two bytes make 80 bytes, more than either limit lets through.
  std::string kana;
  for (int i = 0; i < 40; ++i) kana += "\x82\xA0";  // あ
  struct Case {
    UINT message;
    size_t bytes;
  } cases[] = {{EM_SETCHARLIMIT, 64}, {EM_SETLIMITTEXT, 32}};
  // Both cases send the same 32: as characters it admits 32 * 2 = 64 bytes, as bytes 32, which is
  // 16 characters.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Send(12, c.message, 32);
    UserEditText(GetDlgItem(dialog_, 12), kana);
    char text[128];
    EXPECT_EQ(GetDlgItemTextA(dialog_, 12, text, sizeof text), c.bytes);
    // The leading "a" shifts the pairs to odd offsets. Counted in characters, 1 + 31 * 2 = 63
    // bytes fit. Counted in bytes, 1 + 15 * 2 = 31 fit, as a 32nd would be half a character.
    SetDlgItemTextA(dialog_, 12, ("a" + kana).c_str());
    EXPECT_EQ(GetDlgItemTextA(dialog_, 12, text, sizeof text),
              c.message == EM_SETCHARLIMIT ? 63u : 31u);
  }
}

TEST_F(ControlsTest, ClicksToggleCheckBoxesAndSkipDisabledButtons) {
  CheckDlgButton(dialog_, 13, BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 13), static_cast<UINT>(BST_CHECKED));
  UserClick(GetDlgItem(dialog_, 13));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 13), static_cast<UINT>(BST_UNCHECKED));
  // One notification, from the click: CheckDlgButton before it raised none.
  ASSERT_EQ(HeardList().size(), 1u);
  EXPECT_EQ(HeardList()[0].wParam, MAKEWPARAM(13, BN_CLICKED));

  const HWND go = GetDlgItem(dialog_, 14);
  EXPECT_FALSE(IsWindowEnabled(go)) << "WS_DISABLED in the template";
  UserClick(go);
  // Still the check box's click alone; the disabled button added nothing.
  EXPECT_EQ(HeardList().size(), 1u);
  EXPECT_TRUE(EnableWindow(go, TRUE)) << "answers that it was disabled";
  UserClick(go);
  EXPECT_EQ(HeardList().size(), 2u);

  EXPECT_TRUE(IsWindowVisible(go));
  ShowWindow(go, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(go));
}

TEST_F(ControlsTest, TabSelectionNotifiesOnlyOnAUserChange) {
  TCITEMA item{};
  // The mask names the fields of the item that are filled in.
  item.mask = TCIF_TEXT | TCIF_PARAM;
  char sound[] = "sound", voice[] = "voice";
  item.pszText = sound;
  item.lParam = 40077;
  EXPECT_EQ(Send(15, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), 0);
  item.pszText = voice;
  item.lParam = 40097;
  EXPECT_EQ(Send(15, TCM_INSERTITEMA, 1, reinterpret_cast<LPARAM>(&item)), 1);
  EXPECT_EQ(Send(15, TCM_GETITEMCOUNT), 2);
  // The first tab inserted becomes the selected one without being asked for.
  EXPECT_EQ(Send(15, TCM_GETCURSEL), 0);
  // TCM_SETCURSEL answers the tab selected before, here 0, whereas CB_SETCURSEL answers the new
  // line.
  EXPECT_EQ(Send(15, TCM_SETCURSEL, 1), 0);
  EXPECT_TRUE(HeardList().empty());

  // Tab 1 is selected by now, so choosing tab 0 is a real change.
  UserSelectTab(GetDlgItem(dialog_, 15), 0);
  ASSERT_EQ(HeardList().size(), 1u);
  EXPECT_EQ(HeardList()[0].message, WM_NOTIFY);
  EXPECT_EQ(HeardList()[0].notifyCode, TCN_SELCHANGE);
  EXPECT_EQ(Send(15, TCM_GETCURSEL), 0);
  UserSelectTab(GetDlgItem(dialog_, 15), 5);
  EXPECT_EQ(HeardList().size(), 1u) << "a tab that does not exist";
}

TEST_F(ControlsTest, ProgressPositionStaysInRange) {
  Send(16, PBM_SETRANGE, 0, MAKELPARAM(0, 10));
  // PBM_SETPOS answers the position it replaces: 0 at first, then 4. The 40 is held to the
  // maximum, which PBM_GETPOS shows as 10.
  EXPECT_EQ(Send(16, PBM_SETPOS, 4), 0);
  EXPECT_EQ(Send(16, PBM_SETPOS, 40), 4);
  EXPECT_EQ(Send(16, PBM_GETPOS), 10);
}

}  // namespace
