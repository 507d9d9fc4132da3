// The Wine prefix's registry: string values found in its text with their escapes decoded, keys of
// 32-bit programs found under Wow6432Node, and drives followed through the prefix's links.
#include "platform/registry/wine_registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/fs/paths.h"
#include "platform/registry/wine_prefix.h"
#include "platform/text/cp932.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUninstall =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Game_is1";

// As Wine writes it: doubled backslashes in keys and texts, a time stamp after the key, "\x" and
// hex digits for what is beyond ASCII.
constexpr const char* kSystemReg =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to \\\\Machine\n"
    "\n"
    "#arch=win32\n"
    "\n"
    "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Other_is1] 1700000000\n"
    "#time=1da0f2b3c4d5e6f\n"
    "\"InstallLocation\"=\"C:\\\\Other\\\\\"\n"
    "\n"
    "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Game_is1] 1700000001\r\n"
    "#time=1da0f2b3c4d5e70\r\n"
    "\"DisplayIcon\"=str(2):\"C:\\\\Games\\\\icon.ico\"\r\n"
    "\"DisplayName\"=\"\\x30b2\\x30fc\\x30e0 \\\"1\\\"\\t\\x1f600\\xd83d\\xde00\"\r\n"
    "\"installlocation\"=\"C:\\\\Program Files\\\\\\x30b2\\x30fc\\x30e0\\\\\"\r\n"
    "\"NoModify\"=dword:00000001\r\n"
    "\"Cut\"=\"C:\\\\Games\\\n";

TEST(WineRegistryTest, FindsStringValuesAndDecodesTheirEscapes) {
  struct Case {
    const char* key;
    const char* name;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {kUninstall, "InstallLocation", "C:\\Program Files\\ゲーム\\"},
      {"SOFTWARE\\MICROSOFT\\Windows\\CurrentVersion\\Uninstall\\game_IS1", "INSTALLLOCATION",
       "C:\\Program Files\\ゲーム\\"},
      // "\x" takes at most four digits; a surrogate pair joins into one character.
      {kUninstall, "DisplayName",
       "ゲーム \"1\"\t\xE1\xBD\xA0"
       "0😀"},
      {kUninstall, "DisplayIcon", std::nullopt},  // an expandable string is another type
      {kUninstall, "NoModify", std::nullopt},
      {kUninstall, "Cut", std::nullopt},  // the quote never closes
      {kUninstall, "Missing", std::nullopt},
      {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other_is1", "InstallLocation",
       "C:\\Other\\"},
      {"Software\\Microsoft", "InstallLocation", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::FindWineRegistryString(kSystemReg, c.key, c.name), c.value)
        << c.key << " " << c.name;
  }
}

class WinePrefixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix_ = fs::path(std::getenv("HOME")) / "prefixes" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(prefix_);
    fs::create_directories(prefix_ / "dosdevices");
    fs::create_directories(prefix_ / "drive_c" / "Program Files (x86)" / "Game");
    fs::create_directory_symlink("../drive_c", prefix_ / "dosdevices" / "c:");
    setenv("WINEPREFIX", prefix_.c_str(), 1);
  }
  void TearDown() override { unsetenv("WINEPREFIX"); }

  void WriteSystemReg(const std::string& keyPath, const std::string& folder) {
    std::string escapedKey;
    for (char c : keyPath) escapedKey += c == '\\' ? std::string("\\\\") : std::string(1, c);
    std::string escapedFolder;
    for (char c : folder) escapedFolder += c == '\\' ? std::string("\\\\") : std::string(1, c);
    std::ofstream(prefix_ / "system.reg")
        << "WINE REGISTRY Version 2\n\n[" << escapedKey << "] 1700000000\n\"InstallLocation\"=\""
        << escapedFolder << "\"\n";
  }

  fs::path prefix_;
};

TEST_F(WinePrefixTest, ThePrefixComesFromWineprefixElseTheHomeFolder) {
  EXPECT_EQ(platform::WinePrefixFolder(), prefix_.string());
  setenv("WINEPREFIX", "relative/prefix", 1);
  EXPECT_EQ(platform::WinePrefixFolder(), std::string(std::getenv("HOME")) + "/.wine");
  unsetenv("WINEPREFIX");
  EXPECT_EQ(platform::WinePrefixFolder(), std::string(std::getenv("HOME")) + "/.wine");
}

TEST_F(WinePrefixTest, AThirtyTwoBitProgramsKeyIsReadWithOrWithoutWow6432Node) {
  const std::string wow =
      "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Game_is1";
  for (const std::string& stored : {std::string(kUninstall), wow}) {
    WriteSystemReg(stored, "C:\\Program Files (x86)\\Game\\");
    EXPECT_EQ(platform::ReadWineMachineString(kUninstall, "InstallLocation"),
              "C:\\Program Files (x86)\\Game\\")
        << stored;
  }
  fs::remove(prefix_ / "system.reg");
  EXPECT_EQ(platform::ReadWineMachineString(kUninstall, "InstallLocation"), "");
}

TEST_F(WinePrefixTest, ADriveIsFollowedThroughItsLink) {
  const std::string driveC = platform::ToGamePath(fs::canonical(prefix_ / "drive_c").string());
  EXPECT_EQ(platform::WineGamePath("C:\\Program Files (x86)\\Game\\"),
            driveC + "\\Program Files (x86)\\Game\\");
  EXPECT_EQ(platform::WineGamePath("c:\\ゲーム"), driveC + "\\" + Utf8ToCp932("ゲーム"));
  EXPECT_EQ(platform::WineGamePath("C:"), driveC);
  EXPECT_EQ(platform::WineGamePath("D:\\Game\\"), "");  // no link for that drive
  EXPECT_EQ(platform::WineGamePath("\\\\server\\Game\\"), "");
  EXPECT_EQ(platform::WineGamePath(""), "");
}

}  // namespace
