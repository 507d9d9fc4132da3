// The sound page's rows and callbacks, the voice page and the volume popup, driven through their
// messages without a display or sound device.
#include "shell/settings_dialog/sound_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "core/settings_store.h"
#include "core/volume.h"
#include "media/sound/sound.h"
#include "platform/dsound/sound_device.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/cursor.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "scenario/scenario_process.h"
#include "services/scenario.h"
#include "shell/settings_dialog/settings_dialog.h"
#include "shell/settings_dialog/volume_popup.h"
#include "tests/scenario/voice_fixture.h"
#include "tests/shell/settings_dialog/page_fixture.h"

namespace {

using settings_page_test::Stored;
using settings_page_test::Text;

// Control numbers are used bare throughout. In the music, sound and voice rows the slider, number
// box and one more control are 1134/1366/1436, 1135/1367/1437 and 1138/1368/1438. The master row
// has slider 1136 and box 1370.
class SoundPageTest : public settings_page_test::PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    // The levels are globals derived from `Settings`, so they are worked out again after the base
    // fixture's set-up; otherwise a level left by an earlier test could show through.
    UpdateSoundLevels();
    // With these two values deleted, `Stored` answers -12345 until a page writes them, which is
    // how the tests prove that nothing was saved early.
    for (const char* name : {"VoiceMute", "VoiceSkip"}) RegDeleteMainValue(name);
  }
};

TEST_F(SoundPageTest, VolumeBoxClampsAndRejectsLetters) {
  Open(kSoundPageTemplate, SoundPageProc);
  EXPECT_EQ(Text(page_, 1367), "95");
  // 250 is clamped to 100 in the setting and the slider straight away, but the box's own text is
  // only put right once the edit ends.
  UserEditText(Item(1367), "250");
  EXPECT_EQ(Settings.SoundVolume, 100);
  EXPECT_EQ(SendMessageA(Item(1135), TBM_GETPOS, 0, 0), 100);
  UserLeaveEdit(Item(1367));
  EXPECT_EQ(Text(page_, 1367), "100") << "the box shows the clamped value when the edit ends";
  UserEditText(Item(1367), "40");
  EXPECT_EQ(Settings.SoundVolume, 40);
  EXPECT_EQ(SeLevel, ComputeSeLevel(Settings)) << "the level follows at once";
  // Text that is not a number leaves the setting at the last good value, 40.
  UserEditText(Item(1367), "a");
  EXPECT_EQ(Settings.SoundVolume, 40);
  UserLeaveEdit(Item(1367));
  EXPECT_EQ(Text(page_, 1367), "40") << "the box is rewritten with the current value";
}

TEST_F(SoundPageTest, SliderMovesVolumeAndLevel) {
  Open(kSoundPageTemplate, SoundPageProc);
  UserScroll(Item(1134), 20, TB_THUMBTRACK);
  EXPECT_EQ(Settings.MusicVolume, 20);
  // A level is the row's volume times the master volume: 20 x 100 = 2000. With the master at 50
  // below, it becomes 20 x 50 = 1000.
  EXPECT_EQ(MusicLevel, 2000);
  EXPECT_EQ(Text(page_, 1366), "20");
  UserScroll(Item(1136), 50, TB_THUMBPOSITION);
  EXPECT_EQ(MusicLevel, 1000) << "the master row passes its change to the others";
}

TEST_F(SoundPageTest, MasterMuteDisablesAndSilencesTheOtherRows) {
  Open(kSoundPageTemplate, SoundPageProc);
  UserClick(Item(1434));
  EXPECT_EQ(Settings.MasterMute, 1);
  EXPECT_EQ(MusicLevel, 0);
  EXPECT_EQ(SeLevel, 0);
  EXPECT_EQ(VoiceLevel, 0);
  for (int id : {1134, 1366, 1436, 1135, 1367, 1437, 1138, 1368, 1438}) {
    EXPECT_FALSE(IsWindowEnabled(Item(id))) << id;
  }
  EXPECT_FALSE(IsWindowEnabled(Item(1136))) << "the master's own slider too";
  UserClick(Item(1434));
  // Muting leaves the stored volumes alone, so unmuting brings back 55 x 100 = 5500.
  EXPECT_EQ(MusicLevel, 5500);
  EXPECT_EQ(SeLevel, ComputeSeLevel(Settings));
  // Comparing with `ComputeSeLevel` alone would also pass if both sides were still 0.
  EXPECT_GT(SeLevel, 0);
  EXPECT_TRUE(IsWindowEnabled(Item(1134)));
}

// The voice row opens unlocked on a machine with a sound device; without one its slider stays off,
// also after the mute is ticked and unticked, while its box takes a number.
TEST_F(SoundPageTest, VoiceRowOpensUsableAndItsSliderNeedsASoundDevice) {
  for (const bool device : {true, false}) {
    IDirectSound8* sound = nullptr;
    if (device) {
      ASSERT_EQ(CreatePulledDirectSound8(&sound), S_OK);
      ASSERT_EQ(DirectSound::CreateOn(nullptr, sound), S_OK);
    }
    Open(kSoundPageTemplate, SoundPageProc);
    EXPECT_EQ(IsWindowEnabled(Item(1138)) != FALSE, device) << device;
    EXPECT_TRUE(IsWindowEnabled(Item(1368))) << device;
    // The first click ticks the voice mute and the second unticks it, so the row is enabled again
    // by the mute's own path and not by the page opening.
    UserClick(Item(1433));
    UserClick(Item(1433));
    EXPECT_EQ(IsWindowEnabled(Item(1138)) != FALSE, device) << "after the mute, " << device;
    UserEditText(Item(1368), "40");
    EXPECT_EQ(Settings.VoiceVolume, 40) << device;
    // Typing in the box moves the slider even while the slider is disabled.
    EXPECT_EQ(SendMessageA(Item(1138), TBM_GETPOS, 0, 0), 40) << device;
    Close();
    // Runs in both passes, so the second one starts with no device left from the first.
    DirectSound::Destroy();
  }
}

TEST_F(SoundPageTest, WritesItsNineValuesOnClose) {
  Open(kSoundPageTemplate, SoundPageProc);
  UserClick(Item(1433));
  UserEditText(Item(1370), "70");
  EXPECT_EQ(Stored("main", "VoiceMute"), -12345) << "nothing is written before the page closes";
  Close();
  EXPECT_EQ(Stored("main", "VoiceMute"), 1);
  EXPECT_EQ(Stored("main", "MasterVolume"), 70);
  // Values the user never touched are written too, here the unchanged sound volume.
  EXPECT_EQ(Stored("main", "SoundVolume"), 95);
  EXPECT_EQ(Stored("main", "VoicePower"), 0);
}

TEST_F(SoundPageTest, ResetRestoresDefaultsAfterYes) {
  Settings.MusicVolume = 10;
  Settings.MasterMute = 1;
  Settings.MusicDevice = 2;
  // Brings the levels in line with the muted settings before the page opens, so the 5500 expected
  // later can only come from the reset recomputing them.
  UpdateSoundLevels();
  Open(kSoundPageTemplate, SoundPageProc);
  UserClick(Item(1369));
  EXPECT_EQ(Settings.MusicVolume, 55);
  EXPECT_EQ(Settings.MasterMute, 0);
  EXPECT_EQ(Settings.MusicDevice, 1);
  EXPECT_EQ(MusicLevel, 5500);
  EXPECT_EQ(Text(page_, 1366), "55");
  EXPECT_EQ(IsDlgButtonChecked(page_, 1434), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_TRUE(IsWindowEnabled(Item(1134)));
}

TEST(SoundLevelsTest, CallbacksAnswerMutesAndLevels) {
  // This test has no fixture, so it puts the global settings back to their defaults itself.
  Settings = MainSettings{};
  Settings.VoiceMute = 1;
  // Assigning the setting does not move `VoiceLevel`; the changed message makes the callback
  // recompute it.
  VoiceVolumeNotify(kVolumeChanged);
  EXPECT_EQ(VoiceLevel, 0);
  EXPECT_EQ(VoiceVolumeNotify(kVolumeIsMuted), 1);
  EXPECT_EQ(PopupTestVolume(VoiceLevel, 100), -10000) << "a muted voice tests at silence";
  Settings.VoiceMute = 0;
  VoiceVolumeNotify(kVolumeChanged);
  EXPECT_EQ(VoiceLevel, 10000);
  EXPECT_EQ(VoiceVolumeNotify(kVolumeLevel), 10000);
  EXPECT_EQ(SeVolumeNotify(kVolumeIsMuted), 0);

  struct Case {
    int32_t music, master, mute;
    int32_t attenuation;
  } cases[] = {{100, 100, 0, 0}, {55, 100, 0, -861}, {0, 100, 0, -10000}, {100, 100, 1, -10000}};
  for (const Case& c : cases) {
    Settings.MusicVolume = c.music;
    Settings.MasterVolume = c.master;
    Settings.MusicMute = c.mute;
    EXPECT_EQ(MusicAttenuation(), c.attenuation) << c.music;
  }
  EXPECT_EQ(PopupTestVolume(10000, 50), -999) << "half the linear level: 3320 x log10(0.5)";
}

// The page on the scenario's voice groups, read from the store as start-up reads them.
class VoicePageTest : public SoundPageTest {
 protected:
  void SetUp() override {
    SoundPageTest::SetUp();
    // The services are shared by the whole process, so they are saved before being replaced and
    // put back in `TearDown`.
    saved_ = ScenarioServices();
    InstallScenarioServices();
    voice_test::ClearVoiceSection();
    ForgetVoiceGroups();
    // Loads last, once the store's voice section and the remembered groups are empty, so no group
    // starts out as heard.
    ScenarioServices().LoadVoiceTable();
  }
  void TearDown() override {
    voice_test::ClearVoiceSection();
    ForgetVoiceGroups();
    ScenarioServices() = saved_;
    SoundPageTest::TearDown();
  }
  // Builds the expected button text in Shift-JIS, for example the name followed by " : 80%".
  static std::string Caption(const char* character, int volume) {
    return std::string(SjisText(character)) + " : " + std::to_string(volume) + "%";
  }
  scenario_services saved_{};
};

TEST_F(VoicePageTest, RowsShowStoredWordsAndUnheardPrincipals) {
  // Written after `SetUp` loaded the voice table, so the 80 shown has to be read from the store
  // when the page opens.
  RegWriteDword("voice", "ORVEK", 80);
  RegWriteDword("voice", "male", 1);
  RegWriteDword("voice", "female", 1);
  Open(kVoicePageTemplate, VoicePageProc);
  EXPECT_EQ(Text(page_, 1230), Caption("オルヴェク", 80));
  EXPECT_TRUE(IsWindowEnabled(Item(1230)));
  EXPECT_EQ(Text(page_, 1232), SjisText("？？？")) << "a principal never heard";
  EXPECT_FALSE(IsWindowEnabled(Item(1232)));
  EXPECT_FALSE(IsWindowEnabled(Item(1411)));
  // An unheard principal's switch is disabled but still shows as on.
  EXPECT_EQ(IsDlgButtonChecked(page_, 1411), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(Text(page_, 1225), Caption("男性その他", 100))
      << "a group that is not a principal shows 100";
}

TEST_F(VoicePageTest, SwitchesWriteAtOnce) {
  RegWriteDword("voice", "ORVEK", 80);
  Open(kVoicePageTemplate, VoicePageProc);
  // The table was loaded before the word was stored, so ORVEK's entry, group 0, is set by hand to
  // match it.
  ScenarioServices().VoiceGroupState()[0] = 80;

  UserClick(Item(1409));  // ORVEK off
  // The off mark is a flag beside the volume in the same word, so the 80 survives being switched
  // off.
  EXPECT_EQ(static_cast<uint32_t>(Stored("voice", "ORVEK")), 80u | kVoiceGroupOff);
  EXPECT_FALSE(IsWindowEnabled(Item(1230)));

  // The switch for the whole sex adds its own flag to the stored word and keeps the group's own
  // off flag.
  UserClick(Item(1214));  // every male voice off
  EXPECT_EQ(Stored("voice", "male"), 0);
  EXPECT_EQ(static_cast<uint32_t>(Stored("voice", "ORVEK")),
            80u | kVoiceGroupOff | kVoiceGroupSexOff);
  EXPECT_EQ(Stored("voice", "BRANTEL"), -12345) << "a group with no stored word stays unstored";
  EXPECT_FALSE(IsWindowEnabled(Item(1404))) << "male groups are no longer usable";

  // Unlike the group words, this switch reaches the store only when the page closes.
  UserClick(Item(1149));
  EXPECT_EQ(Stored("main", "VoiceSkip"), -12345);
  Close();
  EXPECT_EQ(Stored("main", "VoiceSkip"), 1);
}

TEST_F(VoicePageTest, ButtonOpensThePopupAndStoresItsVolume) {
  RegWriteDword("voice", "ORVEK", 80);
  RegWriteDword("voice", "male", 1);
  Open(kVoicePageTemplate, VoicePageProc);
  ScenarioServices().VoiceGroupState()[0] = 80;
  std::string title;
  SetDialogShownHook([&](HWND popup, int id) {
    // The hook is told of other dialogs too, so it acts on the volume popup alone.
    if (id != kVolumePopupTemplate) return;
    char text[64];
    GetWindowTextA(popup, text, sizeof text);
    title = text;
    EXPECT_EQ(SendDlgItemMessageA(popup, 1138, TBM_GETPOS, 0, 0), 80);
    UserEditText(GetDlgItem(popup, 1368), "30");
  });
  UserClick(Item(1230));
  // The hook holds references to this test's locals and must be removed before they go out of
  // scope.
  SetDialogShownHook(nullptr);
  EXPECT_EQ(title, SjisText("オルヴェク"));
  EXPECT_EQ(Stored("voice", "ORVEK"), 30);
  EXPECT_EQ(Text(page_, 1230), Caption("オルヴェク", 30));
}

TEST_F(VoicePageTest, PopupOpensCentredOnThePointer) {
  RegWriteDword("voice", "ORVEK", 80);
  RegWriteDword("voice", "male", 1);
  Open(kVoicePageTemplate, VoicePageProc);
  ScenarioServices().VoiceGroupState()[0] = 80;
  ASSERT_TRUE(SetCursorPos(1000, 700));
  RECT client{}, frame{};
  SetDialogShownHook([&](HWND popup, int id) {
    if (id != kVolumePopupTemplate) return;
    GetClientRect(popup, &client);
    GetWindowRect(popup, &frame);
    UserClick(GetDlgItem(popup, IDOK));
  });
  UserClick(Item(1230));
  SetDialogShownHook(nullptr);
  // Both rectangles start at zero, so these checks fail if the popup never appeared.
  ASSERT_GT(client.right, 0);
  ASSERT_GT(client.bottom, 0);
  // Half the client size is taken off the pointer's position, and the top also rises by a small
  // caption's height. A 200 x 100 client area with a 20 pixel caption would put the frame at 900,
  // 630.
  EXPECT_EQ(frame.left, 1000 - client.right / 2);
  EXPECT_EQ(frame.top, 700 - client.bottom / 2 - GetSystemMetrics(SM_CYSMCAPTION));
}

TEST_F(VoicePageTest, AVoiceOfAScriptMakesItsGroupKnownAndItsSample) {
  RegWriteDword("voice", "male", 1);
  Open(kVoicePageTemplate, VoicePageProc);
  EXPECT_EQ(Text(page_, 1232), SjisText("？？？"));
  // The page is closed and opened again so that the row is filled in after the group has been
  // heard.
  Close();
  ScenarioServices().PlayVoice("Bt0007");  // no such file: the group is heard all the same
  Open(kVoicePageTemplate, VoicePageProc);
  EXPECT_EQ(Text(page_, 1232), Caption("ブランテル", 100));
  EXPECT_TRUE(IsWindowEnabled(Item(1232)));
  std::string sample;
  // Group 1 is the one behind button 1232; its last voice is remembered by name even though no
  // file was found.
  EXPECT_TRUE(ScenarioServices().GetLastGroupVoice(1, sample));
  EXPECT_EQ(sample, "Bt0007") << "the popup's test voice";
}

}  // namespace
