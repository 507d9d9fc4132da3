// The scenario's movie commands on the sample movie, the gallery mark of `_SetMemory` and the state
// dump of Shift+PrintScreen.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "core/settings.h"
#include "media/movie/movie.h"
#include "platform/dshow/dshow.h"
#include "platform/fs/paths.h"
#include "platform/win32/virtual_keys.h"
#include "scenario/gallery_mark.h"
#include "scenario/scenario_movie.h"
#include "scenario/scenario_process.h"
#include "scenario/state_dump.h"
#include "scenario/title_data.h"
#include "scenario/title_flags.h"
#include "scenario_harness.h"
#include "services/shell.h"

namespace scenario_test {
namespace {

// Checks the movie commands, the gallery mark and the state dump inside the scenario harness. Each
// test finds a copy of the sample movie where the movie path lookup expects it. The shell's GDI
// pulse and cursor shape are replaced by recorders the tests read back. The present hook answers
// S_OK without drawing, so playing needs no device.
class ScenarioMovieTest : public ScenarioHarness {
 protected:
  void SetUp() override {
    ScenarioHarness::SetUp();
    // Saved after the harness is up and before the two entries are replaced, so that `TearDown`
    // can put back the whole table.
    savedShell_ = ShellServices();
    Pulses() = 0;
    // -1 means no shape was set yet; 0 is a shape the start of a movie really sets.
    Cursor() = -1;
    ShellServices().GdiModePulse = [] { ++Pulses(); };
    ShellServices().SetCursorShape = [](int32_t shape) { Cursor() = shape; };
    Settings.MovieSkip = 0;
    const std::string movie = platform::ToDiskPath(BuildPath(PathKey::kMovie, "sample"));
    std::filesystem::create_directories(std::filesystem::path(movie).parent_path());
    std::filesystem::copy_file(SAMPLE_MOVIE, movie,
                               std::filesystem::copy_options::overwrite_existing);
    // Listing the copy here lets the harness delete it with the scripts.
    written_.push_back(movie);
    SetForegroundWindow(window_);
    SetVideoPresentHook([](HWND, const VideoImage&, const RECT&) { return S_OK; });
  }
  void TearDown() override {
    // The movie goes first, while its window, the present hook and the recording services are all
    // still in place.
    DSMovie9::Destroy();
    SetVideoPresentHook(nullptr);
    Settings.MovieSkip = 0;
    ShellServices() = savedShell_;
    ScenarioHarness::TearDown();
  }

  // The service lambdas capture nothing, so they reach the count through a static. It outlives a
  // test, which is why `SetUp` zeroes it.
  static int& Pulses() {
    static int pulses = 0;
    return pulses;
  }
  static int32_t& Cursor() {
    static int32_t shape = -1;
    return shape;
  }

 private:
  shell_services savedShell_{};
};

TEST_F(ScenarioMovieTest, SkippedMoviesAndReplaysStillClearThePictures) {
  // Each pass turns on one reason alone: first the skip setting without a replay, then a replay
  // without the setting. The picture is added anew because the pass before cleared it.
  for (const bool replay : {false, true}) {
    Settings.MovieSkip = replay ? 0 : 1;
    TheReplayState.replayActive = replay ? 1 : 0;
    AppendPicture(0, 0, "BG");
    EXPECT_FALSE(PlayScenarioMovie("sample")) << replay;
    EXPECT_EQ(FindPicture("BG"), nullptr) << replay;
    EXPECT_EQ(TheMovie, nullptr) << replay;
  }
}

TEST_F(ScenarioMovieTest, NamesOutsideTheMovieFolderAndMissingFilesAreRefused) {
  // One name climbs out of the folder, one names a drive, and one is well formed but has no file.
  for (const char* name : {"..\\sample", "Z:\\sample", "absent"}) {
    EXPECT_FALSE(PlayScenarioMovie(name)) << name;
    EXPECT_EQ(TheMovie, nullptr) << name;
  }
  EXPECT_NE(output_.find("movie: refused picture name \"..\\sample\""), std::string::npos)
      << output_;
}

TEST_F(ScenarioMovieTest, TheSampleMoviePlaysToItsEndAndClosesItself) {
  // All three modes are on beforehand, so that finding them off shows the start of the movie
  // cleared them.
  TheMessageWindow.skipLatched = TheMessageWindow.skipActive = TheMessageWindow.autoMode = true;
  ASSERT_TRUE(PlayScenarioMovie("sample")) << output_;
  EXPECT_TRUE(IsScenarioMoviePlaying());
  EXPECT_TRUE(WaitScenarioMovie());
  EXPECT_FALSE(TheMessageWindow.skipLatched || TheMessageWindow.skipActive ||
               TheMessageWindow.autoMode);
  EXPECT_EQ(Cursor(), 0);
  // The movie is still open here; the setting alone turns the answer to false.
  Settings.MovieSkip = 1;
  EXPECT_FALSE(WaitScenarioMovie()) << "false while movies are skipped";
  Settings.MovieSkip = 0;

  // A movie that never reports its end fails the test after a minute instead of hanging the suite.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (TheMovie != nullptr && std::chrono::steady_clock::now() < limit) {
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    // Dispatching a message may already have closed the movie, so the pointer is tested again
    // before use.
    if (TheMovie != nullptr) TheMovie->HandleEvent();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(TheMovie, nullptr) << "the end closed it";
  EXPECT_EQ(Pulses(), 1);
  EXPECT_FALSE(WaitScenarioMovie());
}

TEST_F(ScenarioMovieTest, StoppingPulsesTheGdiModeOnlyForAPlayingMovie) {
  // With no movie open the stop must leave the GDI mode alone.
  StopScenarioMovie();
  EXPECT_EQ(Pulses(), 0);
  ASSERT_TRUE(PlayScenarioMovie("sample"));
  // Any code but the completion event is answered with 0 and must not close the movie.
  EXPECT_EQ(MovieEnded(EC_COMPLETE + 1), 0);
  EXPECT_NE(TheMovie, nullptr) << "other events leave it";
  StopScenarioMovie();
  EXPECT_EQ(TheMovie, nullptr);
  EXPECT_EQ(Pulses(), 1);
}

// Return, Escape and Space skip a playing movie, pressed or repeated (a key held since before the
// movie too); other keys leave it playing.
TEST_F(ScenarioMovieTest, SkipKeysStopTheMoviePressedOrRepeated) {
  // On top of the stack it receives what the main window's procedure passes on, which is how the
  // key reaches the movie.
  new CScriptProcess();  // the process stack owns it
  constexpr LPARAM kPress = 0x001C0001;
  // Bit 30 of a key-down's lParam says the key was already down, so this is 0x401C0001, a repeat.
  constexpr LPARAM kRepeat = kPress | LPARAM{1} << 30;
  struct Case {
    WPARAM key;
    LPARAM flags;
    bool stops;
  };
  const Case cases[] = {{VK_RETURN, kRepeat, true}, {VK_ESCAPE, kRepeat, true},
                        {VK_SPACE, kRepeat, true},  {'A', kPress, false},
                        {'A', kRepeat, false},      {VK_RETURN, kPress, true},
                        {VK_ESCAPE, kPress, true},  {VK_SPACE, kPress, true}};
  for (const Case& c : cases) {
    ASSERT_TRUE(PlayScenarioMovie("sample")) << output_;
    // Zeroed once the movie runs, so only a pulse caused by the key is counted.
    Pulses() = 0;
    SendMessageA(window_, WM_KEYDOWN, c.key, c.flags);
    EXPECT_EQ(IsScenarioMoviePlaying(), !c.stops) << c.key << " " << c.flags;
    EXPECT_EQ(Pulses(), c.stops ? 1 : 0) << c.key << " " << c.flags;
    // After 'A' the movie is still open; closing it gives the next case a fresh start.
    CloseScenarioMovie();
  }
}

TEST_F(ScenarioMovieTest, AnEmptyMarkIsTheCurrentModulesNameAndIsSavedAtOnce) {
  WriteGlobal();
  WriteWaitingScript("ending");
  ASSERT_TRUE(ExecScript("ending", "top"));
  const std::string flags = BuildPath(PathKey::kUserFile, "movie_test_flags.dat");
  TheTitleData.names = {"scene", "ending"};
  // The flags run parallel to the names, so "ending" owns the second one and a mark set on the
  // wrong entry would show on "scene".
  TheTitleData.flags.assign(2, 0);
  TheTitleData.flagFilePath = flags;
  SetMemory("");
  EXPECT_TRUE(FindFlag("ending"));
  EXPECT_FALSE(FindFlag("scene"));
  EXPECT_TRUE(std::filesystem::exists(platform::ToDiskPath(flags)));
  written_.push_back(platform::ToDiskPath(flags));
  // The harness does not reset the title data, so a later test would otherwise inherit these
  // names.
  TheTitleData = TitleData{};
}

TEST_F(ScenarioMovieTest, TheDumpListsACalledScriptAboveItsCaller) {
  WriteGlobal();
  WriteWaitingScript("caller");
  WriteWaitingScript("callee");
  ASSERT_TRUE(ExecScript("caller", "top"));
  ASSERT_TRUE(CallScript("callee", "inner"));
  new CountingProcess("Dialog");
  // Static because the lambda captures nothing and hands out a reference that must stay valid.
  static const SavePointHeader header{"chapter", 120, 3, "script\\caller.scb", "The caption"};
  SaveMenusServices().CurrentSavePoint = []() -> const SavePointHeader& { return header; };
  // Drops what entering the scripts logged, so the whole output can be compared with the dump.
  output_.clear();
  DumpScenarioState();
  std::erase(output_, '\r');
  // The tree starts at the bottom of the stack and indents two spaces per process. The dialog
  // makes three processes over two script frames.
  EXPECT_EQ(output_,
            "\n"
            "AutoSave: chapter\n"
            "--------------------------------------------\n"
            "size    : 120\n"
            "version : 3\n"
            "filename: script\\caller.scb\n"
            "label   : The caption\n"
            "\n"
            "ProcessStack: 3\n"
            "ScriptStack: 2\n"
            "--------------------------------------------\n"
            "|- Script \"caller\" [top]\n"
            "  |- Script \"callee\" [inner]\n"
            "    |- Dialog\n"
            "\n"
            "ScreenInfo\n"
            "--------------------------------------------\n"
            "<none>\n"
            "\n");
}

}  // namespace
}  // namespace scenario_test
