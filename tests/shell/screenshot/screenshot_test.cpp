// Screenshots from a headless device: the file's name, format and size (the letterbox area only),
// names given by the caller, and commands 41030 and 41031.
#include "shell/screenshot/screenshot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "core/settings.h"
#include "media/device/d3d_application.h"
#include "platform/d3d9/null_device.h"
#include "platform/d3dx/d3dx_image.h"
#include "platform/fs/paths.h"
#include "platform/open/shell_open.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/dialog_template.h"
#include "services/scenario.h"
#include "shell/launcher/account_store.h"
#include "shell/screenshot/screenshot_command.h"
#include "shell/startup.h"
#include "shell/window/accelerators.h"

namespace {

// Saves screenshots from a headless Direct3D device and reads the files back from disk to check
// name, container, size and colour. SetUp makes the device, paints a canvas band between borders
// of another colour, fixes the clock so that the generated name is known, and empties the
// screenshot folder. Where no GL context can be had, the fixture's tests are skipped. The command
// test reuses the same device and counts message boxes to see whether posting was started, while
// the folder test needs no device and stands outside the fixture.
constexpr D3DCOLOR kCanvas = 0xFFFF0000, kBorder = 0xFF0000FF, kOther = 0xFF00FF00;

// std::tm counts years from 1900 and months from 0, so 2024 and 3 are stored as 124 and 2. The
// moment used in SetUp gives the name 240309_070504.
std::tm Moment(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

// A file that cannot be opened gives an empty vector, which the callers' decode or format checks
// then report.
std::vector<uint8_t> ReadDisk(const std::string& gamePath) {
  std::ifstream in(platform::ToDiskPath(gamePath), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The colour of a decoded pixel as A8R8G8B8 without alpha.
D3DCOLOR PixelAt(const DecodedImage& image, uint32_t x, uint32_t y) {
  // Four bytes a pixel in the order blue, green, red, alpha, with no padding between rows. At
  // 10,10 in a picture 1280 wide the offset is (10 * 1280 + 10) * 4 = 51240.
  const uint8_t* p = &image.pixels[(size_t(y) * image.width() + x) * 4];
  return 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// Each colour channel may differ by up to 8, because JPEG does not keep exact values. The loop
// stops before bit 24, so alpha is not compared.
bool Near(D3DCOLOR a, D3DCOLOR b) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) return false;
  }
  return true;
}

class ScreenshotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv(kAccountStoreVariable, "file", 1);
    // The first root's folders appear again in the path that the format test expects.
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    ForceHeadlessDialogs(true);
  }
  void SetUp() override {
    // Full screen at 1280 x 1024: the canvas is the 1280 x 720 band in the middle.
    ChooseNullDirect3D(false);
    PresentSettings = DefaultPresentSettings();
    PresentSettings.BackBufferWidth = 1280;
    PresentSettings.BackBufferHeight = 1024;
    PresentSettings.BackBufferFormat = D3DFMT_X8R8G8B8;
    // At full width a 16:9 canvas is 1280 * 9 / 16 = 720 rows high, which leaves 152 border rows
    // above and 152 below.
    LetterboxRect = ComputeCanvas(1280, 1024).letterbox;
    ASSERT_EQ(D3D_CreateApplication(), 1);
    const HRESULT hr = D3DApp::SetDevice(0, D3DDEVTYPE_HAL);
    // A skip here keeps the test's body from running, but TearDown is still called.
    if (hr == D3DERR_NOTAVAILABLE) GTEST_SKIP() << "no GL context here";
    ASSERT_EQ(hr, D3D_OK);
    Paint(kCanvas);
    Settings = MainSettings();
    SetScreenshotClock([] { return Moment(2024, 3, 9, 7, 5, 4); });
    // Removes files of earlier tests, which carry the same fixed time in their names and could
    // pass for new ones.
    std::filesystem::remove_all(platform::ToDiskPath(ScreenshotFolder()));
  }
  void TearDown() override {
    SetScreenshotClock(nullptr);
    SetMessageBoxHook(nullptr);
    // One test has already destroyed the application in its body, so this call must also work when
    // there is nothing left to destroy.
    D3D_DestroyApplication();
    PresentSettings = DefaultPresentSettings();
  }

  // The borders one colour, the canvas another.
  void Paint(D3DCOLOR canvas) {
    IDirect3DDevice9* device = TheD3DApplication->device;
    // The whole target is cleared first and the band second; the other way round the border colour
    // would cover the canvas.
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, kBorder, 1.0f, 0), D3D_OK);
    const RECT& r = LetterboxRect;
    const D3DRECT band{r.left, r.top, r.right, r.bottom};
    ASSERT_EQ(device->Clear(1, &band, D3DCLEAR_TARGET, canvas, 1.0f, 0), D3D_OK);
  }

  DecodedImage Decode(const std::string& path) {
    DecodedImage image;
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed decode is
    // recorded and the image is returned all the same.
    EXPECT_TRUE(DecodeImageFile(ReadDisk(path), &image)) << path;
    return image;
  }
};

TEST_F(ScreenshotTest, EachFormatSavesTheCanvasUnderATimeStampedName) {
  struct Case {
    int32_t setting;
    const char* extension;
    D3DXIMAGE_FILEFORMAT container;
  } cases[] = {{0, ".bmp", D3DXIFF_BMP},
               {1, ".jpg", D3DXIFF_JPG},
               {2, ".tga", D3DXIFF_TGA},
               {3, ".png", D3DXIFF_PNG},
               {7, ".jpg", D3DXIFF_JPG}};  // no extension exists for 7: the default format
  for (const Case& c : cases) {
    Settings.CaptureFormat = c.setting;
    char path[kPathBufferSize] = {};
    // The constant makes the call follow Settings.CaptureFormat, where other tests pass a format
    // number directly. An empty path asks for a generated name, which is written back into the
    // buffer.
    ASSERT_TRUE(SaveScreenshot(kCaptureFormatSetting, path, sizeof path)) << c.setting;
    const std::string expected =
        platform::ToGamePath(std::string(std::getenv("XDG_DOCUMENTS_DIR")) +
                             "/BrenlowWorks/corvalis_plus/ss/240309_070504") +
        c.extension;
    EXPECT_EQ(std::string(path), expected);
    const std::vector<uint8_t> bytes = ReadDisk(path);
    D3DXIMAGE_FILEFORMAT container{};
    // The container is recognised from the bytes, so a right extension on wrong contents would
    // still fail.
    ASSERT_TRUE(DetectImageFileFormat(bytes, &container));
    EXPECT_EQ(container, c.container);
    const DecodedImage image = Decode(path);
    EXPECT_EQ(image.width(), 1280u);
    EXPECT_EQ(image.height(), 720u);
    // No border row at the top or bottom of the picture.
    for (uint32_t y : {0u, 719u}) {
      // Rows 0 and 719 of the picture are rows 152 and 871 of the back buffer; a cut one row off
      // at either end would bring in the border colour.
      for (uint32_t x : {0u, 640u, 1279u})
        EXPECT_TRUE(Near(PixelAt(image, x, y), kCanvas)) << c.setting << " " << x << "," << y;
    }
  }
}

TEST_F(ScreenshotTest, TwoCapturesInOneSecondShareTheNameAndTheSecondWins) {
  char first[kPathBufferSize] = {}, second[kPathBufferSize] = {};
  ASSERT_TRUE(SaveScreenshot(3, first, sizeof first));
  // A new colour shows which of the two captures the file holds, since the fixed clock gives both
  // the same name.
  Paint(kOther);
  ASSERT_TRUE(SaveScreenshot(3, second, sizeof second));
  EXPECT_STREQ(first, second);
  EXPECT_TRUE(Near(PixelAt(Decode(second), 10, 10), kOther));
}

TEST_F(ScreenshotTest, AGivenNameIsKeptAndGetsAnExtensionOnlyWhenItHasNone) {
  const std::string folder = ScreenshotFolder();
  struct Case {
    std::string given, saved;
  } cases[] = {
      {folder + "\\room", folder + "\\room.png"},
      {folder + "\\room.bin", folder + "\\room.bin"},
      {folder + "\\v1.2\\room", folder + "\\v1.2\\room.png"},  // a dot in a folder is no extension
  };
  for (const Case& c : cases) {
    char path[kPathBufferSize] = {};
    // std::string::copy adds no terminator; the zeroed array and the byte held back supply it.
    c.given.copy(path, sizeof path - 1);
    ASSERT_TRUE(SaveScreenshot(3, path, sizeof path)) << c.given;
    EXPECT_EQ(std::string(path), c.given) << "the caller's name is not rewritten";
    // Room.bin decodes as well: the given extension names the file, while the format still comes
    // from the argument.
    EXPECT_EQ(Decode(c.saved).width(), 1280u) << c.saved;
  }
  // Without a buffer the generated name is used and nothing is written back.
  ASSERT_TRUE(SaveScreenshot(0, nullptr));
  EXPECT_EQ(Decode(folder + "\\240309_070504.bmp").height(), 720u);
}

TEST_F(ScreenshotTest, FailuresSaveNothing) {
  // A buffer too small for the generated name.
  char tiny[8] = {};
  // Eight bytes cannot hold the generated path. The call must fail before it writes the picture,
  // and must leave no shortened name in the buffer.
  EXPECT_FALSE(SaveScreenshot(3, tiny, sizeof tiny));
  EXPECT_EQ(tiny[0], '\0');
  EXPECT_FALSE(
      std::filesystem::exists(platform::ToDiskPath(ScreenshotFolder() + "\\240309_070504.png")));
  // No device.
  D3D_DestroyApplication();
  char path[kPathBufferSize] = {};
  EXPECT_FALSE(SaveScreenshot(3, path, sizeof path));
  EXPECT_EQ(path[0], '\0');
}

TEST_F(ScreenshotTest, PostingCommandOpensTheDialogOnlyWhenPostingIsAllowed) {
  const std::vector<uint8_t> account = {'Z', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2};
  // Static, so the lambda needs no capture and stays valid if the service is called after this
  // test has ended.
  static bool flag = true;
  ScenarioServices().GetSystemFlag = [](int32_t index) {
    // Only the posting flag can be set; the answer for other flags is false.
    return index == kScreenshotPostFlag && flag;
  };
  // No server is set up, so an opened dialog shows its connection failure at once.
  int shown = 0;
  SetMessageBoxHook([&](const char*, const char*, UINT) {
    ++shown;
    return IDOK;
  });
  // The three middle rows each take away one condition for posting, and the last has them all. The
  // picture must be saved in every row, whether or not posting follows.
  struct Case {
    const char* what;
    WORD command;
    int32_t network;
    bool hasAccount, scenarioAllows;
    int dialogs;
  } cases[] = {
      {"save only", kCmdScreenshot, 1, true, true, 0},
      {"network off", kCmdScreenshotPost, 0, true, true, 0},
      {"no account", kCmdScreenshotPost, 1, false, true, 0},
      {"scenario forbids", kCmdScreenshotPost, 1, true, false, 0},
      {"all allowed", kCmdScreenshotPost, 1, true, true, 1},
  };
  Settings.CaptureFormat = 3;
  const std::string saved = ScreenshotFolder() + "\\240309_070504.png";
  for (const Case& c : cases) {
    // The fixed clock gives each round the same file name, so a file left from the round before
    // would satisfy the check below.
    std::filesystem::remove(platform::ToDiskPath(saved));
    Settings.ConnectNetwork = c.network;
    if (c.hasAccount) {
      StoreAccount(account);
    } else {
      ClearStoredAccount();
    }
    flag = c.scenarioAllows;
    shown = 0;
    ScreenshotCommand(nullptr, c.command);
    EXPECT_TRUE(std::filesystem::exists(platform::ToDiskPath(saved))) << c.what;
    EXPECT_EQ(shown, c.dialogs) << c.what;
  }
  // The stored account and the flag service outlive the test, so both are put back to a state that
  // forbids posting.
  ClearStoredAccount();
  ScenarioServices().GetSystemFlag = [](int32_t) { return false; };
}

TEST(ScreenshotFolderTest, IsMadeAndHandedToTheOpenerAsItsOnlyArgument) {
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  const std::string temp = std::getenv("TMPDIR");
  const std::string captured = temp + "/opened.txt", opener = temp + "/opener.sh";
  // The script writes its argument count and first argument as "count|argument". The temporary
  // stream closes at the end of the statement, so the script is complete on disk before it is run.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << captured << "'\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  SetShellOpenProgram(opener);
  const std::string folder = platform::ToDiskPath(ScreenshotFolder());
  // With the folder gone, the check below proves that opening it also creates it.
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(OpenScreenshotFolder(nullptr));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  std::string seen;
  // Waits at most 200 * 10 ms, about two seconds. The file is opened anew each time because it may
  // not exist yet.
  for (int i = 0; i < 200 && seen.empty(); ++i) {  // the opener runs on its own
    std::ifstream in(captured);
    std::getline(in, seen);
    if (seen.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A count of 1 shows that the path arrived whole, even if it contains spaces.
  EXPECT_EQ(seen, "1|" + folder);
  SetShellOpenProgram("xdg-open");
}

}  // namespace
