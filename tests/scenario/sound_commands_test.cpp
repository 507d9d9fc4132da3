// The scenario's music and sound-effect commands: the track kept in "MusicNo" and restarted once
// after a load, the music a replay only remembers, looping named sounds against one-shot ones,
// the volumes, and sound names that could leave the sound folder.
#include "scenario/sound_commands.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/log.h"
#include "core/path_table.h"
#include "core/settings.h"
#include "media/sound/music.h"
#include "platform/win32/debug_output.h"
#include "scenario/message_window_state.h"
#include "scenario/replay.h"
#include "scenario/scenario_music.h"
#include "script/script_vars.h"
#include "tests/media/sound/sound_fixture.h"

namespace {

// What the music window was asked, in order: the message and its word, and the file of a play.
struct MusicRequest {
  UINT message;
  WPARAM word;
  std::string file;
  bool operator==(const MusicRequest&) const = default;
};

// The window procedure is a plain function without access to the fixture, so both reach one list
// through this static. It outlives a test, which is why SetUp empties it.
std::vector<MusicRequest>& Requests() {
  static std::vector<MusicRequest> requests;
  return requests;
}

// The test on the range takes the message numbers from play to volume as one unbroken run.
// Whatever falls inside is recorded in order of arrival and answered with 0.
LRESULT RecordingMusicProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_MUSIC_PLAY && message <= WM_MUSIC_VOLUME) {
    // Only a play carries a string pointer in lParam, so it is read for that message alone. The
    // request copies the text, because the sender's buffer need not outlive the call.
    const char* file = message == WM_MUSIC_PLAY ? reinterpret_cast<const char*>(lParam) : "";
    Requests().push_back({message, wParam, file});
    return 0;
  }
  // Creation messages pass through here too. Without the default answer to WM_NCCREATE,
  // CreateWindowExA would return null.
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

class ScenarioSound : public sound_test::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    if (HasFatalFailure()) return;
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    LogEnabled = 1;
    // The sink holds this fixture's address, so TearDown must replace it before output_ is gone.
    SetDebugOutputSink([this](std::string_view text) { output_ += text; });
    // Both levels are globals shared with other tests. They are put back from this pair in
    // TearDown.
    saved_ = {MusicLevel, SeLevel};
    // With a level of 8000 a command's percent shows clearly in the result: 50 percent gives 4000
    // and 25 percent gives 2000.
    MusicLevel = 8000;
    SeLevel = 8000;
    TheReplayState = ReplayState{};
    TheMessageWindow = MessageWindowState{};
    ClearScriptVars();
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = RecordingMusicProc;
    windowClass.lpszClassName = "RecordingMusic";
    RegisterClassExA(&windowClass);
    // The commands post their requests to the global MusicWindow, so this window stands where the
    // music window would. It has no visible style and never appears.
    MusicWindow =
        CreateWindowExA(0, "RecordingMusic", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    Requests().clear();
    const std::string folder = platform::ToDiskPath(platform::GetProgramFolder() + "sound");
    std::filesystem::create_directories(folder);
    for (const char* name : {"hum", "tick"}) {
      const std::string path = folder + "/" + name + ".wav";
      // 4410 samples at 44100 per second make a tenth of a second of mono sound at a constant
      // value.
      const std::vector<uint8_t> file = sound_test::WaveFile(
          1, 44100, 16, sound_test::Samples16(std::vector<int16_t>(4410, 900)));
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(file.data()),
                 static_cast<std::streamsize>(file.size()));
      written_.push_back(path);
    }
  }
  // Sounds stop before their files are removed, and the window goes before its class, since
  // Windows does not unregister a class that still has a window.
  void TearDown() override {
    StopAllSounds();
    DestroyWindow(MusicWindow);
    MusicWindow = nullptr;
    UnregisterClassA("RecordingMusic", nullptr);
    for (const std::string& path : written_) std::filesystem::remove(path);
    std::tie(MusicLevel, SeLevel) = saved_;
    TheReplayState = ReplayState{};
    ClearScriptVars();
    SetDebugOutputSink({});
    SoundFixture::TearDown();
  }

  // DirectSound reports the looping bit only while the buffer plays, so a stopped buffer counts as
  // not looping.
  static bool Looping(DSSound* sound) {
    DWORD status = 0;
    sound->buffer->GetStatus(&status);
    return (status & DSBSTATUS_LOOPING) != 0;
  }
  static size_t SoundCount() { return TheDirectSound->sounds.size(); }
  // The track's file as the path table names it.
  static std::string TrackFile(int32_t track) { return BuildPath(PathKey::kMusic, track); }

  std::pair<int32_t, int32_t> saved_;
  std::vector<std::string> written_;
  std::string output_;
};

// MusicNo decides whether a track counts as already playing. The same call is made with it unset,
// set, and set with a restart requested.
TEST_F(ScenarioSound, ATrackStartsAtItsVolumeAndIsNotRestartedUnlessASaveWasLoaded) {
  PlayScenarioMusic(1, 1, 50);
  // The volume goes to 10000 before the play and to the wanted value after it: 50 percent of 8000
  // is 4000.
  const std::vector<MusicRequest> start = {{WM_MUSIC_STOP, 0, ""},
                                           {WM_MUSIC_VOLUME, 10000, ""},
                                           {WM_MUSIC_PLAY, 1, TrackFile(1)},
                                           {WM_MUSIC_VOLUME, 4000, ""},
                                           {WM_MUSIC_PAUSE, 0, ""}};
  EXPECT_EQ(Requests(), start);
  EXPECT_EQ(GetScriptVar("MusicNo"), 1);

  Requests().clear();
  PlayScenarioMusic(1, 1, 50);
  EXPECT_TRUE(Requests().empty()) << "the track keeps playing";

  RequestMusicRestart();
  PlayScenarioMusic(1, 1, 50);
  EXPECT_EQ(Requests(), start) << "after a load: once";
  // The restart request must be used up by the call before, so the next one is silent again.
  Requests().clear();
  PlayScenarioMusic(1, 1, 50);
  EXPECT_TRUE(Requests().empty());

  StopScenarioMusic();
  EXPECT_EQ(GetScriptVar("MusicNo"), 0);
  // The list was empty before the stop, so its first entry comes from StopScenarioMusic.
  EXPECT_EQ(Requests().front().message, WM_MUSIC_STOP);
}

// Each case issues its commands with replayActive set, then clears the flag and lets
// FinishReplayedMusic act on what was remembered last.
TEST_F(ScenarioSound, AReplayRemembersItsLastMusicAndCarriesItOutAtTheEnd) {
  struct Case {
    bool stopLast;
    int32_t musicNo;
  };
  // A stop after the play leaves 0 and starts nothing; a play left standing gives track 3.
  for (const Case& c : {Case{true, 0}, Case{false, 3}}) {
    ClearScriptVars();
    TheReplayState.replayActive = 1;
    Requests().clear();
    PlayScenarioMusic(3, 1, 100);
    if (c.stopLast) StopScenarioMusic();
    EXPECT_TRUE(Requests().empty()) << "only remembered during the replay";
    TheReplayState.replayActive = 0;
    FinishReplayedMusic();
    EXPECT_EQ(GetScriptVar("MusicNo"), c.musicNo);
    EXPECT_EQ(Requests().front().message, WM_MUSIC_STOP);
    // Both cases begin with a stop message, so only the search for a play tells them apart.
    const bool played =
        std::any_of(Requests().begin(), Requests().end(),
                    [](const MusicRequest& r) { return r.message == WM_MUSIC_PLAY; });
    EXPECT_EQ(played, !c.stopLast);
  }
}

// The last argument chooses looping: 1 loops, 0 plays once, and -1 leaves the choice to whether
// the sound has a name.
TEST_F(ScenarioSound, ANamelessSoundPlaysOnceAndANamedOneLoopsUnlessToldOtherwise) {
  PlayScenarioSound("tick", "", 100, -1);
  ASSERT_EQ(SoundCount(), 1u);
  EXPECT_FALSE(Looping(TheDirectSound->sounds.front()));

  PlayScenarioSound("hum", "wind", 50, -1);
  DSSound* wind = TheDirectSound->FindSound("wind");
  ASSERT_NE(wind, nullptr);
  EXPECT_TRUE(Looping(wind));
  // 50 percent of 8000 is 4000, and taking off 10000 gives -6000 on DirectSound's scale, where 0
  // is full volume and -10000 is silence.
  EXPECT_EQ(wind->ownVolume, 50 * 8000 / 100 - 10000);
  EXPECT_EQ(wind->percentage, 50);
  EXPECT_EQ(wind->group, kSoundGroupEffects);

  PlayScenarioSound("hum", "wind", 100, -1);
  // The two sounds are the tick and the new wind. A second wind beside the first would make three.
  EXPECT_EQ(SoundCount(), 2u) << "the first wind was replaced";
  EXPECT_EQ(TheDirectSound->FindSound("wind")->ownVolume, -2000);
}

TEST_F(ScenarioSound, StoppingWithoutANameEndsTheLoopingSoundsButNotTheOneShotOnes) {
  PlayScenarioSound("hum", "wind", 100, 1);
  PlayScenarioSound("hum", "rain", 100, 1);
  PlayScenarioSound("tick", "bell", 100, 0);
  StopScenarioSound("rain");
  EXPECT_EQ(TheDirectSound->FindSound("rain"), nullptr);
  // An empty name is no lookup but a sweep over the looping sounds. Rain is already gone, so wind
  // is the one it ends here.
  StopScenarioSound("");
  EXPECT_EQ(TheDirectSound->FindSound("wind"), nullptr);
  EXPECT_NE(TheDirectSound->FindSound("bell"), nullptr) << "a one-shot sound plays on";
  StopScenarioSound("bell");
  EXPECT_EQ(SoundCount(), 0u) << "found by name, a one-shot sound stops too";
}

TEST_F(ScenarioSound, FadingTakesTheNewPercentOfTheEffectVolume) {
  PlayScenarioSound("hum", "wind", 100, 1);
  FadeScenarioSound("wind", 25, 0.0);
  DSSound* wind = TheDirectSound->FindSound("wind");
  EXPECT_EQ(wind->percentage, 25);
  // 25 percent of 8000 is 2000, which gives -8000. With a fade time of zero it can be read
  // straight after the call.
  EXPECT_EQ(wind->ownVolume, 25 * 8000 / 100 - 10000) << "no time: at once";
  // No sound has this name, and the call must simply return.
  FadeScenarioSound("nothing", 25, 1.0);
}

TEST_F(ScenarioSound, NothingPlaysWhileEffectsAreSilentOrForAnOutsideName) {
  SeLevel = 0;
  PlayScenarioSound("hum", "wind", 100, 1);
  EXPECT_EQ(SoundCount(), 0u);
  SeLevel = 8000;
  // These cover a climb at the start, a drive, a root with either slash, and a climb hidden behind
  // an ordinary folder.
  for (const char* name : {"..\\secret", "c:\\x", "\\abs", "/abs", "a/../../b"}) {
    PlayScenarioSound(name, "", 100, 0);
    EXPECT_EQ(SoundCount(), 0u) << name;
  }
  EXPECT_NE(output_.find("_playsound: name refused. ..\\secret"), std::string::npos) << output_;
  // This name is acceptable but has no file, so the failed load must leave no entry behind.
  PlayScenarioSound("missing", "gone", 100, 1);
  EXPECT_EQ(SoundCount(), 0u);
}

}  // namespace
