// The earlier game's installed version: its program file found through the recorded install folder
// and read for its version word, the import and export checks, and their messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis_text.h"
#include "saveload/install_saveload_services.h"
#include "saveload/takeover.h"
#include "services/save_menus.h"
#include "tests/core/program_file_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace fixture = program_file_fixture;

// An install of the earlier game recorded in the local machine's store: its folder, and in it a
// program file made by the test (or none).
class EarlierInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(std::getenv("HOME")) / "Earlier Game";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    machine_ = platform::RegistryMachineFilePath();
    fs::create_directories(fs::path(machine_).parent_path());
  }
  void TearDown() override {
    fs::remove(machine_);
    fs::remove_all(folder_);
  }

  // The cases of a table set the install up through these.
 public:
  // Records the folder (as a game path, with or without its trailing backslash).
  void Record(bool trailingBackslash = true) {
    std::string folder = platform::ToGamePath(folder_.string()) + (trailingBackslash ? "\\" : "");
    std::string escaped;
    for (char c : folder) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    std::ofstream(machine_) << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\"
                               "CurrentVersion\\Uninstall\\Corvalis_is1]\n\"InstallLocation\"=\""
                            << escaped << "\"\n";
  }
  void WriteProgram(const std::vector<uint8_t>& bytes) {
    std::ofstream(folder_ / "corvalis.exe", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  void Install(fixture::FileVersion version) {
    Record();
    WriteProgram(fixture::ProgramFile(fixture::VersionInfo(version, u"Corvalis")));
  }

 protected:
  fs::path folder_;
  std::string machine_;
};

TEST_F(EarlierInstall, TheVersionWordComesFromTheProgramFilesVersion) {
  struct Case {
    const char* what;
    std::function<void(EarlierInstall&)> set_up;
    installed_version_t expected;
  };
  const Case cases[] = {
      {"nothing recorded", [](EarlierInstall&) {}, {false, 0}},
      {"recorded, no program file", [](EarlierInstall& t) { t.Record(); }, {false, 0}},
      {"a program file without a version",
       [](EarlierInstall& t) {
         t.Record();
         t.WriteProgram(std::vector<uint8_t>(4096, 'M'));
       },
       {false, 0}},
      {"1.00",
       [](EarlierInstall& t) {
         t.Install({1, 0, 0, 0});
       },
       {true, 0x01000000}},
      {"1.03, its fourth part ignored",
       [](EarlierInstall& t) {
         t.Install({1, 3, 0, 9});
       },
       {true, 0x01030000}},
      {"1.03.2",
       [](EarlierInstall& t) {
         t.Install({1, 3, 2, 0});
       },
       {true, 0x01030002}},
      {"parts above 255 keep their low byte",
       [](EarlierInstall& t) {
         t.Install({0x102, 0x104, 0, 0});
       },
       {true, 0x02040000}},
      {"a folder recorded without its backslash",
       [](EarlierInstall& t) {
         t.Install({1, 3, 0, 0});
         t.Record(false);
       },
       {true, 0x01030000}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    c.set_up(*this);
    installed_version_t installed{true, 12345};
    read_earlier_product_version(&installed);
    EXPECT_EQ(installed.found, c.expected.found) << c.what;
    EXPECT_EQ(installed.version, c.expected.version) << c.what;
  }
}

TEST(TakeoverCheck, EachMinimumIsCheckedAndItsMessageNamesIt) {
  const std::string import =
      SjisText("『Corvalis』のバージョン 1.00 以降が\r\nインストールされていません。");
  const std::string exportText =
      SjisText("『Corvalis』のバージョン 1.03 以降が\r\nインストールされていません。");
  struct Case {
    installed_version_t installed;
    bool importOk, exportOk;
  };
  const Case cases[] = {
      {{false, 0}, false, false},        {{true, 0x00FF0000}, false, false},
      {{true, 0x01000000}, true, false}, {{true, 0x0102FFFF}, true, false},
      {{true, 0x01030000}, true, true},  {{true, 0x02000000}, true, true},
  };
  for (const Case& c : cases) {
    const takeover_check_t importCheck = takeover_check_of(c.installed, kImportMinimumVersion);
    const takeover_check_t exportCheck = takeover_check_of(c.installed, kExportMinimumVersion);
    EXPECT_EQ(importCheck.ok, c.importOk) << std::hex << c.installed.version;
    EXPECT_EQ(importCheck.message, c.importOk ? "" : import) << std::hex << c.installed.version;
    EXPECT_EQ(exportCheck.ok, c.exportOk) << std::hex << c.installed.version;
    EXPECT_EQ(exportCheck.message, c.exportOk ? "" : exportText) << std::hex << c.installed.version;
  }
}

// The only test of this suite that asks the kept checks: the install is found once per run.
TEST_F(EarlierInstall, TheChecksAreKeptForTheRunAndReachTheServices) {
  Install({1, 0, 0, 0});
  const save_menus_services saved = SaveMenusServices();
  InstallSaveLoadServices();
  EXPECT_TRUE(SaveMenusServices().check_takeover_version(kImportMinimumVersion));
  EXPECT_FALSE(SaveMenusServices().check_takeover_version(kExportMinimumVersion));

  Install({1, 3, 0, 0});  // updated while the game runs: not noticed until the next start
  const takeover_check_t& exportCheck = check_takeover_version(kExportMinimumVersion);
  EXPECT_FALSE(exportCheck.ok);
  EXPECT_EQ(&exportCheck, &check_takeover_version(kExportMinimumVersion));
  EXPECT_TRUE(check_takeover_version(kImportMinimumVersion).ok);
  SaveMenusServices() = saved;
}

}  // namespace
