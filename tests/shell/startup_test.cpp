// Start-up: the canvas values, and whole headless runs of `WinMain` with the interim services and
// the sample game's volume: back from a crash to frames and a clean end, a second copy that leaves
// the running one alone, data that cannot be read, and settings that cannot be kept.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/pack.h"
#include "core/path_table.h"
#include "core/settings_store.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/instance_lock.h"
#include "platform/win32/messages.h"
#include "platform/win32/sdl_events.h"
#include "scenario/scenario_process.h"
#include "shell/frame_loop.h"
#include "shell/window/main_window.h"

namespace {

TEST(CanvasTest, ScaleUiScaleAndLetterbox) {
  struct Case {
    int32_t width, height;
    double scale;
    int32_t uiScale;
    RECT letterbox;
  };
  const Case cases[] = {
      {1024, 576, 1.0, 20, {0, 0, 1024, 576}},       {1280, 720, 1.25, 25, {0, 0, 1280, 720}},
      {1280, 1024, 1.25, 25, {0, 152, 1280, 872}},  // bars above and below
      {1920, 1080, 1.875, 37, {0, 0, 1920, 1080}},   {800, 600, 0.78125, 15, {0, 75, 800, 525}},
      {2560, 1080, 1.875, 37, {320, 0, 2240, 1080}},  // bars left and right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const CanvasValues v = ComputeCanvas(c.width, c.height);
    EXPECT_DOUBLE_EQ(v.scale, c.scale);
    EXPECT_EQ(v.uiScale, c.uiScale);
    EXPECT_EQ(v.letterbox.left, c.letterbox.left);
    EXPECT_EQ(v.letterbox.top, c.letterbox.top);
    EXPECT_EQ(v.letterbox.right, c.letterbox.right);
    EXPECT_EQ(v.letterbox.bottom, c.letterbox.bottom);
  }
}

bool ReadMain(const char* name, int32_t* value) {
  return RegReadValue("main", name, value, sizeof(*value));
}

std::string FileText(const std::string& diskPath) {
  std::ifstream in(diskPath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string LogDiskPath() {
  const char* path = BuildPath(PathKey::kUserFile, "corvalis_plus.log");
  return path != nullptr ? platform::ToDiskPath(path) : std::string();
}

std::string LogText() { return FileText(LogDiskPath()); }

// Headless runs of `WinMain` with the interim scenario process; the sample game's volume is mounted
// from wherever a test puts it, as start-up mounts the ones beside the program.
class WinMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    ASSERT_TRUE(StartSdlEvents());
    ASSERT_TRUE(IsHeadlessRun());
    InstallScenarioServices();
    SetMessageBoxHook([this](const char* text, const char*, UINT) {
      boxes_.emplace_back(text);
      return 0;  // the box answers as it would without a display
    });
  }

  void TearDown() override {
    SetMessageBoxHook({});
    SetFrameHook({});
    StopSdlEvents();
    ThePack().UnmountAll();
  }

  // Mounts every volume in the folder, as start-up mounts the program folder's.
  static void MountFolder(const std::filesystem::path& folder) {
    MountPacks(platform::ToGamePath((folder / "*.pak").string()).c_str());
    ThePack().JoinMergeThreads();
  }

  // A folder of this test's own holding one volume with the given bytes.
  static std::filesystem::path VolumeFolder(const std::string& name, const std::string& bytes) {
    const auto folder = std::filesystem::path(std::getenv("TMPDIR")) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "game01.pak", std::ios::binary) << bytes;
    return folder;
  }

  static std::string SamplePack() { return FileText(CORVALIS_SAMPLE_PACK); }

  // Runs the game and closes the window after `closeAt` frames; the number of frames run.
  int RunGame(int closeAt) {
    int frames = 0;
    SetFrameHook([&] {
      if (++frames == closeAt) PostMessageA(MainWindow, kMsgClose, 0, 0);
    });
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), 0);
    SetFrameHook({});
    return frames;
  }

  size_t BoxesWith(const char* utf8) const {
    const std::string text = SjisText(utf8);
    size_t count = 0;
    for (const std::string& box : boxes_) count += box.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

  std::vector<std::string> boxes_;
};

// A run after a crash in the background, on a first start without a display: "PauseInactive"
// comes back on, the notice's default button starts the game, the network question is answered no
// for this run only, frames run until the close message, and "SafetyQuit" ends at 0. The window's
// place on the invented desktop of a run without a display is not kept.
TEST_F(WinMainTest, RecoversRunsFramesAndEndsCleanlyOnTheCloseMessage) {
  MountFolder(VolumeFolder("sample", SamplePack()));
  ASSERT_TRUE(RegWriteDword("main", "SafetyQuit", 1));
  ASSERT_TRUE(RegWriteDword("main", "SafetyPause", 1));
  ASSERT_TRUE(RegWriteDword("main", "PauseInactive", 0));
  RegDeleteMainValue("WindowRect");  // left by an earlier run in this test's home

  int32_t safetyQuitWhileRunning = -1;
  int frames = 0;
  SetFrameHook([&] {
    if (++frames == 1) ReadMain("SafetyQuit", &safetyQuitWhileRunning);
    if (frames == 5) PostMessageA(MainWindow, kMsgClose, 0, 0);
  });
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), 0);

  EXPECT_EQ(frames, 5);
  EXPECT_EQ(QuitFlag, 1);
  EXPECT_EQ(safetyQuitWhileRunning, 1);
  int32_t value = -1;
  ASSERT_TRUE(ReadMain("SafetyQuit", &value));
  EXPECT_EQ(value, 0);
  ASSERT_TRUE(ReadMain("PauseInactive", &value));
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(ReadMain("ConnectNetwork", &value));
  EXPECT_FALSE(ReadMain("AutoUpdate", &value));
  RECT rect{};
  EXPECT_FALSE(RegReadValue("main", "WindowRect", &rect, sizeof(rect)));
  EXPECT_EQ(BoxesWith("設定を保存できません"), 0u);

  const std::string log = LogText();
  EXPECT_NE(log.find("Product: "), std::string::npos);
  EXPECT_NE(log.find("[Direct3D]"), std::string::npos);
  EXPECT_EQ(MainWindow, nullptr);
  EXPECT_EQ(UiFont.lfHeight, 20);  // 1024 x 576
  EXPECT_STREQ(UiFont.lfFaceName, "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E");
}

// Each run's log starts empty, whatever an earlier run left in it, and is its user's alone.
TEST_F(WinMainTest, EachRunsLogStartsEmptyAndPrivate) {
  MountFolder(VolumeFolder("sample", SamplePack()));
  ASSERT_EQ(RunGame(1), 1);
  const std::string path = LogDiskPath();
  ASSERT_FALSE(path.empty());
  std::ofstream(path, std::ios::binary | std::ios::app) << "an earlier run's last line\r\n";
  namespace fs = std::filesystem;
  fs::permissions(path, fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);

  ASSERT_EQ(RunGame(1), 1);
  const std::string log = LogText();
  EXPECT_EQ(log.find("an earlier run's last line"), std::string::npos);
  const size_t banner = log.find("Product: ");
  ASSERT_NE(banner, std::string::npos);
  EXPECT_EQ(log.find("Product: ", banner + 1), std::string::npos);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// While another copy runs, a new one neither shows a crash notice for the running copy's mark nor
// touches its log or settings: it says so in one line and ends.
TEST_F(WinMainTest, ASecondCopyWritesNothingAndEnds) {
  InstanceLock running;
  ASSERT_EQ(running.Take(InstanceLockPath("corvalis_plus")), InstanceLock::Result::Taken);
  ASSERT_TRUE(RegWriteDword("main", "SafetyQuit", 1));  // the running copy's mark
  std::filesystem::create_directories(std::filesystem::path(LogDiskPath()).parent_path());
  std::ofstream(LogDiskPath(), std::ios::binary) << "the running copy's log\r\n";
  const std::string store = FileText(platform::RegistryUserFilePath());
  int dialogs = 0;
  SetDialogShownHook([&](HWND, int) { ++dialogs; });

  testing::internal::CaptureStderr();
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  SetDialogShownHook({});

  EXPECT_EQ(said, "corvalis_plus: the game is already running; this copy ends.\n");
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(LogText(), "the running copy's log\r\n");
  EXPECT_EQ(FileText(platform::RegistryUserFilePath()), store);
  ASSERT_TRUE(RegWriteDword("main", "SafetyQuit", 0));
}

// No volume, every volume refused, or one whose data is cut short: the start script cannot be read,
// so the player is told where the log is and the game ends instead of showing a black window. A
// damaged volume is logged as damaged. That end is a clean one: the next start, with the data,
// shows no crash notice.
TEST_F(WinMainTest, DataThatCannotBeReadIsToldAndEndsTheGame) {
  const std::string sample = SamplePack();
  ASSERT_GT(sample.size(), 64u);
  std::string badHeader = sample;
  badHeader[0] = 'X';
  // The headers and the table of contents whole, the files' data cut off.
  const uint32_t packedToc =
      static_cast<uint8_t>(sample[32]) | static_cast<uint8_t>(sample[33]) << 8 |
      static_cast<uint8_t>(sample[34]) << 16 | static_cast<uint32_t>(sample[35]) << 24;
  const std::string cut = sample.substr(0, 16 + 24 + packedToc + 8);
  struct Case {
    const char* name;
    const std::string* volume;  // none: no volume at all
    const char* logged;         // null: nothing is said to be damaged
  };
  const Case cases[] = {
      {"no volume", nullptr, nullptr},
      {"refused volume", &badHeader, "_CPack::Mount: damaged \""},
      {"data cut short", &cut, "_CPack::Read: damaged \""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThePack().UnmountAll();
    std::filesystem::remove(LogDiskPath());
    if (c.volume != nullptr) MountFolder(VolumeFolder("damaged", *c.volume));
    std::string log = LogText();  // the mount's lines, before the run starts its own log
    boxes_.clear();

    EXPECT_EQ(RunGame(1), 0);

    ASSERT_EQ(BoxesWith("ゲームデータを読み込めませんでした"), 1u);
    EXPECT_NE(boxes_.back().find(LogDiskPath()), std::string::npos) << boxes_.back();
    EXPECT_EQ(MainWindow, nullptr);
    log += LogText();
    if (c.logged != nullptr) {
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    } else {
      EXPECT_EQ(log.find("damaged"), std::string::npos) << log;
    }
  }
  int32_t mark = -1;
  ASSERT_TRUE(ReadMain("SafetyQuit", &mark));
  EXPECT_EQ(mark, 0);

  ThePack().UnmountAll();
  MountFolder(VolumeFolder("sample", SamplePack()));
  int notices = 0;
  SetDialogShownHook([&](HWND, int templateId) { notices += templateId == 144 ? 1 : 0; });
  EXPECT_EQ(RunGame(2), 2);
  SetDialogShownHook({});
  EXPECT_EQ(notices, 0);
}

// A settings folder that cannot be written: the player is told once, in a box and in the log, and
// the game runs on its defaults.
TEST_F(WinMainTest, SettingsThatCannotBeKeptAreToldOnceAndTheGameRuns) {
  MountFolder(VolumeFolder("sample", SamplePack()));
  const std::filesystem::path folder =
      std::filesystem::path(platform::RegistryUserFilePath()).parent_path();
  const std::filesystem::path away = folder.string() + ".away";
  std::filesystem::remove_all(away);
  std::filesystem::create_directories(folder);
  std::filesystem::rename(folder, away);
  std::ofstream(folder, std::ios::binary) << "a file where the settings folder belongs";

  const int frames = RunGame(2);

  std::filesystem::remove(folder);
  std::filesystem::rename(away, folder);
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(BoxesWith("設定を保存できません"), 1u);
  EXPECT_NE(LogText().find("settings will not be kept and crash detection is off"),
            std::string::npos);
}

}  // namespace
