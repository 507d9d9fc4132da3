// Voices on a sound manager: the voices of a page and of the next, their volume, fades, lengths,
// the backlog record and the names that may not leave the voice folder.
#include <filesystem>

#include "media/sound/sound_decode.h"
#include "platform/win32/timers.h"
#include "scenario/backlog_entries.h"
#include "tests/scenario/voice_fixture.h"

namespace {

using voice_test::VoiceFixture;

// Ov and Me belong to male groups and Vs to a female one, so a test can silence some of these
// half-second voices by a master switch and leave the rest.
class Voices : public VoiceFixture {
 protected:
  void SetUp() override {
    VoiceFixture::SetUp();
    for (const char* name : {"Ov0001", "Ov0002", "Vs0001", "Me0001"}) WriteVoice(name, 0.5);
  }
};

TEST_F(Voices, ANewPageStopsThePreviousPagesVoicesAtItsFirstVoice) {
  ASSERT_TRUE(StartVoice("Ov0001"));
  ASSERT_TRUE(StartVoice("Vs0001"));
  EXPECT_EQ(HeldVoices().size(), 2u) << "a second voice on the page plays alongside the first";
  EXPECT_TRUE(IsAnyVoicePlaying());
  EXPECT_TRUE(TheMessageState.voiceOnPage);

  // The flag alone stops nothing: the voices of the old page play on until the next StartVoice,
  // which stops both, clears the flag and resets the automatic deadline, leaving one voice held.
  TheMessageState.newPageForVoice = true;  // as `_page` leaves it
  TheMessageState.autoDeadlineMs = 900;
  ASSERT_TRUE(StartVoice("Me0001"));
  ASSERT_EQ(HeldVoices().size(), 1u);
  EXPECT_EQ(HeldVoices()[0]->percentage, 100);
  EXPECT_FALSE(TheMessageState.newPageForVoice);
  EXPECT_EQ(TheMessageState.autoDeadlineMs, 0u);

  StopAllVoices();
  EXPECT_TRUE(HeldVoices().empty());
  EXPECT_FALSE(IsAnyVoicePlaying());
  EXPECT_FALSE(TheMessageState.voiceOnPage);
}

TEST_F(Voices, AGroupBelowFullVolumePlaysScaledFromTheVoiceLevel) {
  VoiceLevel = 8000;
  RegWriteDword("voice", "ORVEK", 50);  // as the settings page stores it
  LoadVoiceSettings();
  GetVoiceVolume("Vs0001", false);  // heard before: its word is 100
  ASSERT_TRUE(StartVoice("Ov0001"));
  // The level 8000 is an attenuation of 8000 - 10000 = -2000. The 50 percent is applied to its
  // linear value and converted back, not to the attenuation itself, which would make the voice
  // louder: -1000.
  const LONG expected =
      DirectSound::LinearToVolume(DirectSound::VolumeToLinear(8000 - 10000) * 50 / 100);
  EXPECT_EQ(HeldVoices()[0]->ownVolume, expected);
  EXPECT_EQ(HeldVoices()[0]->percentage, 50);
  ASSERT_TRUE(StartVoice("Vs0001"));
  // Voices are held in the order they were started, so index 1 is Vs0001. At 100 percent the level
  // is used as it is, -2000.
  EXPECT_EQ(HeldVoices()[1]->ownVolume, 8000 - 10000);
}

TEST_F(Voices, SilentGroupsAndSkipModeMakeNoSoundButSucceed) {
  RegWriteDword("voice", "male", 0);
  LoadVoiceSettings();
  // True although nothing plays: a silenced voice is no failure. Its time is 0 too, not the file's
  // 0.5 seconds, so nobody waits for a voice that is not heard.
  EXPECT_TRUE(StartVoice("Ov0001"));
  EXPECT_EQ(GetVoiceTime("Ov0001"), 0.0);
  TheMessageWindow.skipActive = true;
  EXPECT_TRUE(StartVoice("Vs0001"));
  EXPECT_EQ(GetVoiceTime("Vs0001"), 0.0);
  EXPECT_TRUE(HeldVoices().empty());
}

TEST_F(Voices, AMissingOrEscapingVoiceFailsAndIsLogged) {
  EXPECT_FALSE(StartVoice("Ov9999"));
  EXPECT_NE(output_.find("DirectSound::CreateWaveBuffer"), std::string::npos);
  // The names begin with a group's letters or an underscore on purpose: a name of no group has
  // volume 0, and a silent voice succeeds without a sound. Both ways out of the folder are tried,
  // parent folders and a colon.
  for (const char* name : {"Ov..\\..\\x", "Ov\\..\\..\\x", "Ov0001:x", "_\\..\\x"}) {
    EXPECT_FALSE(StartVoice(name)) << name;
    EXPECT_EQ(GetVoiceTime(name), 0.0) << name;
  }
  EXPECT_NE(output_.find("refused"), std::string::npos);
  EXPECT_TRUE(HeldVoices().empty());
}

TEST_F(Voices, TimesAreTheFileLengthOrTheLongestTimeLeft) {
  EXPECT_DOUBLE_EQ(GetVoiceTime("Ov0001"), 0.5);
  EXPECT_EQ(GetVoiceTime(nullptr), 0.0) << "nothing plays";
  ASSERT_TRUE(StartVoice("Ov0001"));
  // Null asks for the time left, not the file's length. Playback moves on meanwhile, so only a
  // range can be checked.
  const double left = GetVoiceTime(nullptr);
  EXPECT_GT(left, 0.0);
  EXPECT_LE(left, 0.5);
}

TEST_F(Voices, AnOggVoiceIsSizedFromItsHeaderAsLongAsItsDecodedLength) {
  const std::filesystem::path sample =
      std::filesystem::path(CORVALIS_SAMPLE_VOICES) / "Se00033.ogg";
  std::ifstream in(sample, std::ios::binary);
  // Only an .ogg file exists under this name, and the path below has no extension, so the lookup
  // has to find the format itself.
  WriteVoiceFile("Ov0100.ogg", std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
  DSSound* decoded = nullptr;
  ASSERT_EQ(
      TheDirectSound->CreateWaveBuffer(0, BuildPath(PathKey::kVoice, "Ov0100"), &decoded, 0, 1.0f),
      S_OK);
  double length = 0;
  decoded->GetLength(&length);
  // The decoded sound served only to measure the length; it is released before the voice is asked
  // for by name.
  decoded->Release();
  EXPECT_GT(length, 0.0);
  EXPECT_DOUBLE_EQ(GetVoiceTime("Ov0100"), length);
}

TEST_F(Voices, FadingTwoVoicesTakesBothToOneTargetInAHundredTicks) {
  ASSERT_TRUE(StartVoice("Ov0001"));
  ASSERT_TRUE(StartVoice("Vs0001"));
  // The percentage takes the target at once, while ownVolume moves there tick by tick. One second
  // at 10 ms a tick makes 100 ticks.
  FadeVoice(50, 1.0);
  const std::vector<DSSound*> voices = HeldVoices();
  for (DSSound* voice : voices) {
    EXPECT_EQ(voice->percentage, 50);
    EXPECT_TRUE(IsTimerProc(window_, kSoundTimerBase + voice->id, FadeTick));
  }
  EXPECT_LE(MillisecondsToNextTimer(), 10u) << "a tick every 10 ms";
  for (int tick = 0; tick < 100; ++tick) {
    // The ticks are called directly, so the test neither waits a second nor depends on the clock.
    // The last one must also remove the voice's timer.
    for (DSSound* voice : voices) FadeTick(window_, WM_TIMER, kSoundTimerBase + voice->id, 0);
  }
  for (DSSound* voice : voices) {
    EXPECT_EQ(voice->ownVolume, -5000);
    EXPECT_FALSE(IsTimerProc(window_, kSoundTimerBase + voice->id, FadeTick));
  }
}

TEST_F(Voices, AFadeOfAnyPercentageStaysBetweenSilenceAndFullLevel) {
  ASSERT_TRUE(StartVoice("Ov0001"));
  // 50 percent lies at -10000 + 50 * 100 = -5000. The other values fall outside 0 to 100, and the
  // largest would overflow 32 bits if multiplied by 100 before being clamped.
  const struct {
    int32_t percent;
    LONG volume;
  } cases[] = {{50, -5000}, {300000, 0}, {INT32_MAX, 0}, {-1, -10000}, {INT32_MIN, -10000}};
  for (const auto& c : cases) {
    FadeVoice(c.percent, 0);  // at once
    // A fade to silence does not drop the voice: it is still held for the cases that follow.
    EXPECT_EQ(HeldVoices().at(0)->ownVolume, c.volume) << c.percent;
  }
}

TEST_F(Voices, PlayedVoicesJoinThePageEntryUnlessRecordingIsOff) {
  TheMessageWindow.skipActive = true;  // skipping keeps the sound from playing only
  PlayVoice("Ov0001");
  TheMessageWindow.skipActive = false;
  PlayVoice("Vs0001");
  TheEngineSwitches[kBacklogRecordingOff] = 1;
  PlayVoice("Ov0002");
  // Recording and playing are separate: Ov0001 is recorded but skipped, Vs0001 does both, and
  // Ov0002 plays unrecorded. Hence two names here and two sounds held, though not the same two.
  EXPECT_EQ(CurrentBacklogEntry().voices, (std::vector<std::string>{"Ov0001", "Vs0001"}));
  EXPECT_EQ(HeldVoices().size(), 2u);
}

}  // namespace
