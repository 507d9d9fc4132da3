// The result notices' world on the headless device: a stand-in "Script", the interface images of
// the notices as solid pictures (frame 700, portraits, ranks 720 to 725, digits 200 to 209, the
// harvest and lacks pictures), a player table whose races show portraits 730 and 731, and the
// sounds the dialogs play.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/launch_settings.h"
#include "core/path_table.h"
#include "gamedata/race_records.h"
#include "platform/fs/paths.h"
#include "script/script_vars.h"
#include "tests/gamedata/table_files.h"
#include "tests/modes/interface_screen_device.h"

namespace modes_test {

inline constexpr uint32_t kPortraitOf10 = 730;
inline constexpr uint32_t kPortraitOf0 = 731;
inline constexpr D3DCOLOR kDigitColour = 0xff00ff00;
// The canvas fills the screen at scale 1.
inline constexpr int32_t kScreenWidth = 1024;
inline constexpr int32_t kScreenHeight = 576;

inline std::vector<orvane::imageinf_t> notice_images() {
  std::vector<orvane::imageinf_t> all;
  for (uint32_t digit = 200; digit <= 209; ++digit)
    all.push_back(ImageRecord(digit, 36, 40, "notice_test_digit.png"));
  all.push_back(ImageRecord(700, 64, 64, "notice_test_frame.png"));
  all.push_back(ImageRecord(707, 32, 32, "notice_test_frame.png"));
  for (uint32_t rank = 720; rank <= 725; ++rank)
    all.push_back(ImageRecord(rank, 32, 32, "notice_test_frame.png"));
  all.push_back(ImageRecord(kPortraitOf10, 32, 32, "notice_test_frame.png"));
  all.push_back(ImageRecord(kPortraitOf0, 32, 32, "notice_test_frame.png"));
  all.push_back(ImageRecord(750, 200, 100, "notice_test_frame.png"));
  all.push_back(ImageRecord(751, 100, 50, "notice_test_frame.png"));
  return all;
}

class NoticeWorld : public InterfaceScreenDevice {
 protected:
  void SetUp() override {
    width_ = kScreenWidth;
    height_ = kScreenHeight;
    images() = notice_images();
    InterfaceScreenDevice::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    WritePlayerTable();
    saved_launch_ = LaunchSettings;
    LaunchSettings.ScreenWidth = kScreenWidth;
    LaunchSettings.ScreenHeight = kScreenHeight;
    WriteSolidPicture("notice_test_digit.png", 36, 40, kDigitColour);
    WriteSolidPicture("notice_test_frame.png", 64, 64, 0xffffffff);
    ClearScriptVars();
  }
  void TearDown() override {
    InterfaceScreenDevice::TearDown();
    LaunchSettings = saved_launch_;
  }

  // Race 10 and race 0 with their portraits; race 10 has no PlusMode row. The table is read once
  // per run, at its first lookup.
  static void WritePlayerTable() {
    orvane::playerinf_t ten{}, zero{};
    ten.race = 10;
    ten.portrait = kPortraitOf10;
    zero.race = 0;
    zero.portrait = kPortraitOf0;
    const std::string disk = platform::ToDiskPath(BuildPath(PathKey::kData, "btlPlayer"));
    std::filesystem::create_directories(std::filesystem::path(disk).parent_path());
    std::ofstream(disk, std::ios::binary) << gamedata_test::Fld1Of(std::vector{zero, ten});
  }

 private:
  LaunchSettingsRecord saved_launch_;
};

}  // namespace modes_test
