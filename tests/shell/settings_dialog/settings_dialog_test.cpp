// The settings dialog and its message, other and environment pages, driven through their messages
// without a display: what each control changes at once and what a page writes when it closes.
#include "shell/settings_dialog/settings_dialog.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/settings_store.h"
#include "media/device/d3d_application.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "shell/cursor/cursor.h"
#include "shell/frame_loop.h"
#include "shell/settings_dialog/settings_dialog_pages.h"
#include "tests/shell/settings_dialog/page_fixture.h"

namespace {

using settings_page_test::Text;

// Drives the settings pages and the dialog around them with the messages a player's actions would
// send, and compares the global Settings, the stored values and the controls. A page test opens
// one page, acts on its controls and then closes it, which is when the page writes its values. A
// check before Close therefore tells what acts at once from what waits. A value that is not stored
// reads as -12345, so the tests can also assert that nothing has been written yet. The last test
// runs the whole dialog modally and acts from the hook called when it is shown.
int32_t Stored(const char* name) { return settings_page_test::Stored("main", name); }

class PageTest : public settings_page_test::PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    // Pages closed by earlier tests leave these values in the store, which would break the check
    // that the colour is not written before the page closes.
    for (const char* name : {"WndColor", "TextSpeed"}) RegDeleteMainValue(name);
  }
};

TEST_F(PageTest, SyncSliderEditClampsShowsAndReportsChange) {
  Open(kMessagePageTemplate, MessagePageProc);
  // The result compares the clamped value with the one before: 300 becomes 255 and differs from
  // 10, while 150 against 150 is no change. Slider and box must show the value in either case.
  struct Case {
    int32_t value, maximum, before;
    int32_t stored;
    bool changed;
    const char* box;
  } cases[] = {
      {-5, 255, 10, 0, true, "0"},
      {300, 255, 10, 255, true, "255"},
      {150, 255, 150, 150, false, "150"},
      {0, 255, 0, 0, false, "0"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, because the call writes the clamped value through the pointer.
    int32_t target = c.before;
    EXPECT_EQ(SyncSliderEdit(c.value, 1256, page_, 1369, &target, c.maximum), c.changed) << c.value;
    EXPECT_EQ(target, c.stored) << c.value;
    EXPECT_EQ(SendMessageA(Item(1256), TBM_GETPOS, 0, 0), c.stored) << c.value;
    EXPECT_EQ(Text(page_, 1369), c.box) << c.value;
  }
  int32_t untouched = 7;
  EXPECT_FALSE(SyncSliderEdit(50, 4242, page_, 1369, &untouched, 255))
      << "no slider: nothing happens";
  EXPECT_EQ(untouched, 7);
}

TEST_F(PageTest, MessagePageColourActsAtOnceThroughHsv) {
  Settings.WndColorHSV = {120, 255, 255, 150};
  Open(kMessagePageTemplate, MessagePageProc);
  EXPECT_EQ(SendMessageA(Item(1256), TBM_GETPOS, 0, 0), 150);
  EXPECT_EQ(Text(page_, 1369), "150");

  // TB_THUMBTRACK is sent while the thumb is still being dragged, so the colour has to follow
  // before the mouse button is released.
  UserScroll(Item(1256), 255, TB_THUMBTRACK);
  EXPECT_EQ(Settings.WndColorHSV, (HsvColor{120, 255, 255, 255}))
      << "hue, saturation, value keep theirs";
  // Hue 120 at full saturation and value is pure green, 00FF00, and the alpha of 255 forms the top
  // byte.
  EXPECT_EQ(Settings.WndColor, 0xFF00FF00u);
  EXPECT_EQ(Text(page_, 1369), "255");

  UserEditText(Item(1369), "300");
  EXPECT_EQ(Settings.WndColorHSV.alpha, 255) << "a typed value is clamped";
  EXPECT_EQ(Text(page_, 1369), "300") << "the box keeps what is typed until the edit ends";
  UserLeaveEdit(Item(1369));
  EXPECT_EQ(Text(page_, 1369), "255");
  UserEditText(Item(1369), "100");
  EXPECT_EQ(Settings.WndColorHSV.alpha, 100);
  // The typed 100 is 0x64 in the top byte; the green below it is unchanged.
  EXPECT_EQ(Settings.WndColor, 0x6400FF00u);
  EXPECT_EQ(SendMessageA(Item(1256), TBM_GETPOS, 0, 0), 100);
  UserEditText(Item(1369), "x");
  EXPECT_EQ(Settings.WndColorHSV.alpha, 100) << "a box without a number keeps the colour";
  UserLeaveEdit(Item(1369));
  EXPECT_EQ(Text(page_, 1369), "100");
  EXPECT_EQ(Stored("WndColor"), -12345) << "the colour is written when the page closes";

  Close();
  EXPECT_EQ(static_cast<uint32_t>(Stored("WndColor")), 0x6400FF00u);
  HsvColor stored{};
  uint32_t size = 0;
  ASSERT_TRUE(RegReadValue("main", "WndColorHSV", &stored, sizeof stored, &size));
  // Hue, saturation, value and alpha are stored as four 32-bit numbers.
  EXPECT_EQ(size, 16u);
  EXPECT_EQ(stored, (HsvColor{120, 255, 255, 100}));
}

// The toolkit replaces a selection by emptying the box and then inserting each key, and deleting
// digits passes through the shorter numbers and an empty box: every step is the player's own text.
TEST_F(PageTest, AlphaBoxTakesEachKeyAndShowsTheValueWhenTheEditEnds) {
  Settings.WndColorHSV = {0, 0, 255, 150};
  Open(kMessagePageTemplate, MessagePageProc);
  struct Step {
    const char* text;
    int32_t alpha;
  };
  // Starts from the alpha of 150 set above. The empty box in the middle of the replacement must
  // keep 150, not turn it into 0.
  const Step selectAllThenType60[] = {{"", 150}, {"6", 6}, {"60", 60}};
  // Carries on from the 60 the first list ends with, since the page is not reopened: "6" gives 6,
  // and an empty box keeps that 6.
  const Step deleteDigits[] = {{"6", 6}, {"", 6}, {"", 6}};
  for (const auto& steps :
       {std::span<const Step>(selectAllThenType60), std::span<const Step>(deleteDigits)}) {
    for (const Step& step : steps) {
      UserEditText(Item(1369), step.text);
      EXPECT_EQ(Text(page_, 1369), step.text);
      EXPECT_EQ(Settings.WndColorHSV.alpha, step.alpha) << '"' << step.text << '"';
      // The slider follows each accepted value, while the text box is left alone during typing.
      EXPECT_EQ(SendMessageA(Item(1256), TBM_GETPOS, 0, 0), step.alpha);
    }
  }
  UserLeaveEdit(Item(1369));
  EXPECT_EQ(Text(page_, 1369), "6") << "an emptied box shows the value again";
}

TEST_F(PageTest, MessagePageSpeedsAtOnceAndCheckBoxesOnClose) {
  Settings.MsgAutoUnit = 70;  // between rows: the first row not above it is row 2
  Open(kMessagePageTemplate, MessagePageProc);
  EXPECT_EQ(SendMessageA(Item(1196), TBM_GETPOS, 0, 0), 2);
  EXPECT_EQ(Text(page_, 1213), SjisText("速度（普通）"));

  UserScroll(Item(1197), 3, TB_THUMBPOSITION);
  EXPECT_EQ(Settings.TextSpeed, 3);
  // One slider position sets two values, the time per character and the pause, and the label must
  // change with them.
  UserScroll(Item(1196), 0, TB_THUMBPOSITION);
  EXPECT_EQ(Settings.MsgAutoUnit, 100);
  EXPECT_EQ(Settings.MsgAutoInterval, 2000);
  EXPECT_EQ(Text(page_, 1213), SjisText("速度（鈍速）"));

  // One box goes from off to on and the other from on to off, so both directions are covered.
  UserClick(Item(1188));
  UserClick(Item(1190));
  EXPECT_EQ(Settings.MsgSkipUnseen, 0) << "check boxes take effect when the page closes";
  EXPECT_EQ(Settings.MsgUseRuby, 1);
  Close();
  EXPECT_EQ(Settings.MsgSkipUnseen, 1);
  EXPECT_EQ(Settings.MsgUseRuby, 0);
  EXPECT_EQ(Stored("MsgSkipUnseen"), 1);
  EXPECT_EQ(Stored("MsgUseRuby"), 0);
  EXPECT_EQ(Stored("TextSpeed"), 3);
  EXPECT_EQ(Stored("MsgAutoUnit"), 100);
  EXPECT_EQ(Stored("MsgAutoInterval"), 2000);
}

TEST_F(PageTest, MessagePageResetOnlyAfterYes) {
  Settings.WndColorHSV = {10, 20, 30, 40};
  Settings.TextSpeed = 2;
  Open(kMessagePageTemplate, MessagePageProc);
  // Replaces the fixture's hook, which answers Yes, so the first click must change nothing.
  SetMessageBoxHook([](const char*, const char*, UINT) { return IDNO; });
  UserClick(Item(1372));
  EXPECT_EQ(Settings.TextSpeed, 2);
  SetMessageBoxHook([](const char*, const char*, UINT) { return IDYES; });
  UserClick(Item(1372));
  EXPECT_EQ(Settings.WndColorHSV, (HsvColor{0, 0, 255, 150}));
  // No saturation at full value is white, and the alpha of 150 is 0x96.
  EXPECT_EQ(Settings.WndColor, 0x96FFFFFFu);
  EXPECT_EQ(Settings.TextSpeed, 8);
  EXPECT_EQ(Settings.MsgAutoUnit, 60);
  EXPECT_EQ(Text(page_, 1369), "150");
  // The reset must also refresh the controls. A check box left in its old state would be written
  // over the reset value when the page closes.
  EXPECT_EQ(IsDlgButtonChecked(page_, 1190), static_cast<UINT>(BST_CHECKED));
}

TEST(SampleRevealTest, RevealsOneCharacterPerIntervalThenRestarts) {
  SampleReveal reveal;
  reveal.Advance(0.25, 0.1, 14);
  // 0.25 s holds two whole intervals of 0.1 s, and the 0.05 s left over is carried into the next
  // call.
  EXPECT_EQ(reveal.shown, 2);
  EXPECT_NEAR(reveal.accumulator, 0.05, 1e-9);
  // The 12 characters still hidden need 1.2 s of the 2.05 s now in hand. The 0.85 s that remain
  // are more than the half second's rest, so the text starts over.
  reveal.Advance(2.0, 0.1, 14);
  EXPECT_EQ(reveal.shown, 0) << "all shown and half a second more: from the start again";
  SampleReveal instant;
  // With an interval of 0 all 14 characters appear in the first step, however short it is.
  instant.Advance(0.01, 0.0, 14);
  EXPECT_EQ(instant.shown, 14);
}

TEST_F(PageTest, OtherPageSlidersListsAndMissingControls) {
  // This page has no controls for these two settings. Reading a missing check box as unticked
  // would turn them to 0 on closing, so they start at 1.
  Settings.LimitDifferenceCG = 1;
  Settings.AdvNude = 1;
  Open(kOtherPageTemplate, OtherPageProc);

  // A slider position is an index into the setting's values, not the value itself: position 0 here
  // stands for a battle speed of -1.
  UserScroll(Item(1443), 0, TB_THUMBPOSITION);
  EXPECT_EQ(Settings.BattleSpeed, -1);
  EXPECT_EQ(Text(page_, 1444), std::string(SjisText("速度(")) + SjisText("０.７５倍") + ")");
  // Position 3 means 1500 ms, which the label shows in seconds.
  UserScroll(Item(1210), 3, TB_THUMBPOSITION);
  EXPECT_EQ(Settings.BalloonTime, 1500);
  EXPECT_EQ(Text(page_, 1212), SjisText("表示まで 1.5秒"));
  // Control ids are only unique within a page: 1213 is the speed label on the message page and the
  // cursor speed slider here.
  UserScroll(Item(1213), 4, TB_THUMBPOSITION);
  EXPECT_EQ(Settings.CursorSpeed, 1);
  EXPECT_EQ(Text(page_, 1219), std::string(SjisText("速度(")) + SjisText("瞬時") + ")");

  // Switching the balloons off must also disable the delay slider and its label.
  UserClick(Item(1209));
  EXPECT_EQ(Settings.BalloonEnable, 0);
  EXPECT_FALSE(IsWindowEnabled(Item(1210)));
  EXPECT_FALSE(IsWindowEnabled(Item(1212)));
  UserSelectItem(Item(1363), 2);
  EXPECT_EQ(Settings.FullScreenDisguiseType, 2);

  UserClick(Item(1241));
  EXPECT_EQ(Settings.AdvEffectEnable, 1) << "the effects box takes effect when the page closes";
  Close();
  EXPECT_EQ(Settings.AdvEffectEnable, 0);
  EXPECT_EQ(Stored("AdvEffectEnable"), 0);
  EXPECT_EQ(Stored("BattleSpeed"), -1);
  EXPECT_EQ(Stored("FullScreenDisguiseType"), 2);
  EXPECT_EQ(Settings.LimitDifferenceCG, 1) << "no control on the page: the value is left as it is";
  EXPECT_EQ(Settings.AdvNude, 1);
}

// A cursor table of two sets has no set 2: the reset picks the last set there is, as start-up does.
TEST_F(PageTest, OtherPageResetStaysWithinTheCursorTable) {
  // Two records make sets 0 and 1, so index 2 would lie past the end of the table.
  std::vector<uint8_t> table(2 * kCursorRecordSize, 0);
  table[0] = 'a';
  table[kCursorRecordSize] = 'b';
  // Starts on the other set, so the 1 expected after the reset cannot be a leftover.
  Settings.CursorImage = 0;
  ASSERT_TRUE(LoadCursorTableFromBytes(table.data(), table.size()));
  Open(kOtherPageTemplate, OtherPageProc);
  UserClick(Item(1371));
  EXPECT_EQ(Settings.CursorImage, 1);
  EXPECT_EQ(SendMessageA(Item(1364), CB_GETCURSEL, 0, 0), 1);
  Close();
  EXPECT_EQ(Stored("CursorImage"), 1);
  LoadCursorTableFromBytes(nullptr, 0);
}

TEST_F(PageTest, OtherPageFilterListsFollowTheDeviceAndWriteAtOnce) {
  // Only the capabilities are filled in; the page can build its filter lists from them without a
  // device.
  D3DApplication application;
  application.caps.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                                       D3DPTFILTERCAPS_MINFANISOTROPIC | D3DPTFILTERCAPS_MAGFPOINT |
                                       D3DPTFILTERCAPS_MAGFLINEAR;
  // The anisotropic steps double up to this maximum, which gives x2 and x4. The magnifying filter
  // reports no anisotropic support, so its list ends after two entries.
  application.caps.MaxAnisotropy = 4;
  RegDeleteMainValue("TextureFilterMin");
  RegDeleteMainValue("TextureFilterMag");
  // Must be set before the page opens, because the lists are filled from these capabilities.
  TheD3DApplication = &application;
  Open(kOtherPageTemplate, OtherPageProc);
  EXPECT_EQ(SendMessageA(Item(1255), CB_GETCOUNT, 0, 0), 4) << "none, linear, x2, x4";
  EXPECT_EQ(SendMessageA(Item(1258), CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(Item(1255), CB_GETCURSEL, 0, 0), 1) << "the stored setting 1 is selected";

  UserSelectItem(Item(1255), 3);
  // Entry 3 is x4. Both the setting and the stored value are checked before Close, as this list
  // does not wait for the page to close.
  EXPECT_EQ(Settings.TextureFilterMin, 3);
  EXPECT_EQ(Stored("TextureFilterMin"), 3);
  Close();
  // The pointer refers to a local object, so it is cleared before that object goes out of scope,
  // and after the page has closed.
  TheD3DApplication = nullptr;
}

TEST_F(PageTest, EnvironmentPageSwitchesBetweenSummaryAndLog) {
  Open(kEnvironmentPageTemplate, EnvironmentPageProc);
  // The page opens on the summary (1225), with the log (1207) hidden; the button 1227 switches
  // between the two.
  EXPECT_FALSE(IsWindowVisible(Item(1207)));
  EXPECT_TRUE(IsWindowVisible(Item(1225)));
  EXPECT_EQ(Text(page_, 1235), "0.00.00.0000") << "no sound device";
  UserClick(Item(1227));
  EXPECT_TRUE(IsWindowVisible(Item(1207)));
  EXPECT_FALSE(IsWindowVisible(Item(1225)));
  // The summary's version box is disabled as well while the log is shown.
  EXPECT_FALSE(IsWindowEnabled(Item(1235)));
  UserClick(Item(1227));
  EXPECT_TRUE(IsWindowVisible(Item(1225)));
}

TEST_F(PageTest, HelpTextsAttachToControlsOnThePage) {
  Open(kOtherPageTemplate, OtherPageProc);
  EXPECT_EQ(HelpBalloonText(Item(1364)), SjisText("マウスカーソルの見た目を変更します。"));
  // A control without a help text reads as an empty string.
  EXPECT_EQ(HelpBalloonText(Item(1371)), "");
  AttachHelpBalloon(Item(1364), "other");
  EXPECT_EQ(HelpBalloonText(Item(1364)), SjisText("マウスカーソルの見た目を変更します。"))
      << "a hooked control keeps its text";
}

// The dialog opens at the start command's tab; a tab change closes the page (which writes its
// values) and the index is remembered for the next opening.
TEST_F(PageTest, DialogOpensAtTheCommandsTabAndWritesOnTabChange) {
  // The remembered tab outlives a dialog, so it is reset to keep earlier openings from deciding
  // this one.
  ResetSettingsDialogRememberedTab();
  int tabAtStart = -1;
  SetDialogShownHook([&](HWND dialog, int id) {
    // The hook can also be called for the pages inside the dialog, so other templates are passed
    // over.
    if (id != kSettingsDialogTemplate) return;
    const HWND tab = GetDlgItem(dialog, 1203);
    tabAtStart = static_cast<int>(SendMessageA(tab, TCM_GETCURSEL, 0, 0));
    // Set directly, not through the slider, so the stored 5 can only come from the page writing
    // its settings as the tab is left.
    Settings.TextSpeed = 5;
    UserSelectTab(tab, 3);
  });
  OpenSettingsDialog(40068);
  SetDialogShownHook(nullptr);
  EXPECT_EQ(tabAtStart, 1);
  EXPECT_EQ(Stored("TextSpeed"), 5) << "the message page wrote its values when its tab was left";
  EXPECT_EQ(SettingsDialogRememberedTab(), 3);
  // The depth must be back at 0 once the dialog has ended, or later code would still find the mode
  // entered.
  EXPECT_EQ(GdiModeDepth, 0);

  SetDialogShownHook([&](HWND dialog, int id) {
    if (id == kSettingsDialogTemplate) {
      // The variable still holds 1 from the first opening, so a 3 proves that this hook ran and
      // that the last tab was used.
      tabAtStart = static_cast<int>(SendDlgItemMessageA(dialog, 1203, TCM_GETCURSEL, 0, 0));
    }
  });
  OpenSettingsDialog(12345);
  SetDialogShownHook(nullptr);
  EXPECT_EQ(tabAtStart, 3) << "an unknown command opens the tab shown last";
}

}  // namespace
