// The result notices' world on the headless device: a stand-in "Script", the interface images of
// the notices as solid pictures (frame 700, portraits, ranks 720 to 725, digits 200 to 209, the
// harvest and lacks pictures), a player table whose races show portraits 730 and 731, and the
// sounds the dialogs play.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/race_records.h"
#include "media/graphic/texture_family.h"
#include "modes/interface_sound.h"
#include "platform/d3dx/d3dx_image.h"
#include "platform/fs/paths.h"
#include "script/script_vars.h"
#include "services/game_database.h"
#include "shell/core/canvas.h"
#include "shell/core/launch_settings.h"
#include "shell/core/path_table.h"
#include "tests/gamedata/table_files.h"
#include "tests/modes/dialog_device.h"

namespace modes_test {

inline constexpr uint32_t kPortraitOf10 = 730;
inline constexpr uint32_t kPortraitOf0 = 731;
inline constexpr D3DCOLOR kDigitColour = 0xff00ff00;
// The canvas fills the screen at scale 1.
inline constexpr int32_t kScreenWidth = 1024;
inline constexpr int32_t kScreenHeight = 576;

inline orvane::imageinf_t NoticeImage(uint32_t id, float width, float height, const char* file) {
  orvane::imageinf_t record;
  record.image_id = id;
  record.right = width;
  record.bottom = height;
  std::snprintf(record.file, sizeof record.file, "%s", file);
  return record;
}

inline std::vector<orvane::imageinf_t>& notice_images() {
  static std::vector<orvane::imageinf_t> images = [] {
    std::vector<orvane::imageinf_t> all{NoticeImage(200, 36, 40, "notice_test_digit.png")};
    for (uint32_t digit = 201; digit <= 209; ++digit)
      all.push_back(NoticeImage(digit, 36, 40, "notice_test_digit.png"));
    all.push_back(NoticeImage(700, 64, 64, "notice_test_frame.png"));
    all.push_back(NoticeImage(707, 32, 32, "notice_test_frame.png"));
    for (uint32_t rank = 720; rank <= 725; ++rank)
      all.push_back(NoticeImage(rank, 32, 32, "notice_test_frame.png"));
    all.push_back(NoticeImage(kPortraitOf10, 32, 32, "notice_test_frame.png"));
    all.push_back(NoticeImage(kPortraitOf0, 32, 32, "notice_test_frame.png"));
    all.push_back(NoticeImage(750, 200, 100, "notice_test_frame.png"));
    all.push_back(NoticeImage(751, 100, 50, "notice_test_frame.png"));
    return all;
  }();
  return images;
}

class script_stand_in_t : public CProcess {
 public:
  script_stand_in_t() : CProcess("Script") {}
};

class NoticeWorld : public DialogDevice {
 protected:
  void SetUp() override {
    width_ = kScreenWidth;
    height_ = kScreenHeight;
    DialogDevice::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    WritePlayerTable();
    saved_scale_ = CanvasScale;
    saved_letterbox_ = LetterboxRect;
    saved_launch_ = LaunchSettings;
    LaunchSettings.ScreenWidth = kScreenWidth;
    LaunchSettings.ScreenHeight = kScreenHeight;
    CanvasScale = 1.0;
    LetterboxRect = {0, 0, 1024, 576};
    saved_images_ = GameDatabaseServices().btl_images;
    GameDatabaseServices().btl_images = [] {
      return std::span<const orvane::imageinf_t>(notice_images());
    };
    WriteSolidPicture("notice_test_digit.png", 36, 40, kDigitColour);
    WriteSolidPicture("notice_test_frame.png", 64, 64, 0xffffffff);
    ClearScriptVars();
    saved_sound_output_ = orvane::system::interface_sound_output;
    orvane::system::interface_sound_output = [this](const char* name) { sounds.push_back(name); };
    new script_stand_in_t;
  }
  void TearDown() override {
    ReleaseAllProcesses();
    {
      orvane::graphic::texture_cache_t& cache = orvane::graphic::texture_cache();
      std::lock_guard<CriticalSection> hold(cache.lock());
      cache.PurgeUnused(0);
    }
    DialogDevice::TearDown();
    orvane::system::interface_sound_output = saved_sound_output_;
    GameDatabaseServices().btl_images = saved_images_;
    CanvasScale = saved_scale_;
    LetterboxRect = saved_letterbox_;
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
    WriteFile(BuildPath(PathKey::kData, "btlPlayer"),
              gamedata_test::Fld1Of(std::vector{zero, ten}));
  }

  static void WriteFile(const std::string& game_path, const std::string& bytes) {
    const std::string disk = platform::ToDiskPath(game_path);
    std::filesystem::create_directories(std::filesystem::path(disk).parent_path());
    std::ofstream(disk, std::ios::binary) << bytes;
  }

  static void WriteSolidPicture(const std::string& name, uint32_t width, uint32_t height,
                                D3DCOLOR colour) {
    const std::vector<D3DCOLOR> texels(size_t{width} * height, colour);
    std::vector<uint8_t> file;
    ASSERT_TRUE(EncodeImageFile(D3DXIFF_PNG, reinterpret_cast<const uint8_t*>(texels.data()), width,
                                height, width * 4, true, &file));
    WriteFile(platform::GetProgramFolder() + "bmp\\" + name, std::string(file.begin(), file.end()));
  }

  std::vector<std::string> sounds;

 private:
  double saved_scale_ = 1.0;
  RECT saved_letterbox_{};
  LaunchSettingsRecord saved_launch_;
  std::span<const orvane::imageinf_t> (*saved_images_)() = nullptr;
  std::function<void(const char*)> saved_sound_output_;
};

}  // namespace modes_test
