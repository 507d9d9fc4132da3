// A game screen's world on the headless device: the canvas at scale 1 with no letterbox, the
// interface image table answering the test's records, solid pictures written as files of the
// interface image folder, a stand-in "Script", and the interface sounds the screen played.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/path_table.h"
#include "core/process.h"
#include "media/graphic/texture_family.h"
#include "modes/interface_sound.h"
#include "platform/d3dx/d3dx_image.h"
#include "platform/fs/paths.h"
#include "services/game_database.h"
#include "tests/modes/dialog_device.h"
#include "tests/modes/image_record.h"

namespace modes_test {

class script_stand_in_t : public CProcess {
 public:
  script_stand_in_t() : CProcess("Script") {}
};

class InterfaceScreenDevice : public DialogDevice {
 protected:
  void SetUp() override {
    DialogDevice::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    saved_scale_ = CanvasScale;
    saved_letterbox_ = LetterboxRect;
    CanvasScale = 1.0;
    LetterboxRect = {0, 0, 1024, 576};
    saved_images_ = GameDatabaseServices().btl_images;
    GameDatabaseServices().btl_images = [] {
      return std::span<const orvane::imageinf_t>(images());
    };
    saved_sound_output_ = orvane::system::interface_sound_output;
    orvane::system::interface_sound_output = [this](const char* name) { sounds.push_back(name); };
    new script_stand_in_t;
  }
  void TearDown() override {
    ReleaseAllProcesses();
    // The cached textures go with this test's device.
    orvane::graphic::texture_cache().release_unused();
    DialogDevice::TearDown();
    orvane::system::interface_sound_output = saved_sound_output_;
    GameDatabaseServices().btl_images = saved_images_;
    images().clear();
    CanvasScale = saved_scale_;
    LetterboxRect = saved_letterbox_;
  }

  // The interface image table, sorted by id as the game keeps it.
  static std::vector<orvane::imageinf_t>& images() {
    static std::vector<orvane::imageinf_t> table;
    return table;
  }

  // A picture of one colour in the interface image folder.
  static void WriteSolidPicture(const std::string& name, uint32_t width, uint32_t height,
                                D3DCOLOR colour) {
    const std::vector<D3DCOLOR> texels(size_t{width} * height, colour);
    std::vector<uint8_t> file;
    ASSERT_TRUE(EncodeImageFile(D3DXIFF_PNG, reinterpret_cast<const uint8_t*>(texels.data()), width,
                                height, width * 4, true, &file));
    const std::string disk = platform::ToDiskPath(platform::GetProgramFolder() + "bmp\\" + name);
    std::filesystem::create_directories(std::filesystem::path(disk).parent_path());
    std::ofstream(disk, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
  }

  std::vector<std::string> sounds;

 private:
  double saved_scale_ = 1.0;
  RECT saved_letterbox_{};
  decltype(game_database_services::btl_images) saved_images_ = nullptr;
  std::function<void(const char*)> saved_sound_output_;
};

}  // namespace modes_test
