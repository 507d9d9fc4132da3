// What the picture command suites share: the headless device at 1024 x 576 with the canvas at
// scale 1, picture files of one colour in the picture folders beside the program, the picture
// commands installed, and every picture, face and queued change gone after each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/log.h"
#include "core/login_state.h"
#include "core/path_table.h"
#include "core/settings.h"
#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_image.h"
#include "platform/fs/paths.h"
#include "platform/win32/debug_output.h"
#include "scenario/capture_state.h"
#include "scenario/engine_switches.h"
#include "scenario/face_picture.h"
#include "scenario/message_state.h"
#include "scenario/message_window_state.h"
#include "scenario/picture_commands.h"
#include "scenario/pictures.h"
#include "scenario/replay_state.h"
#include "services/scenario.h"
#include "tests/media/graphic/graphic_device_fixture.h"

namespace picture_commands_test {

// Both colours have an alpha byte of 0xFF, so a texel read back can be compared with them as a
// whole value.
inline constexpr D3DCOLOR kRed = 0xFFFF0000;
inline constexpr D3DCOLOR kBlue = 0xFF0000FF;

// SetUp saves the global settings and services, installs the commands and writes the sample
// pictures; TearDown undoes this in reverse spirit, pictures first and the device last. Tests call
// the commands directly and check the global records through Entry and Texel.
class PictureCommandFixture : public graphic_test::GraphicDevice {
 protected:
  void SetUp() override {
    // The size has to be set before the base SetUp, which creates the device.
    width_ = 1024;
    height_ = 576;
    GraphicDevice::SetUp();
    // Without a device nothing below is saved or written, and TearDown tests the same pointer so
    // that it does not restore values never taken.
    if (device_ == nullptr) return;
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    LogEnabled = 1;
    SetDebugOutputSink([this](std::string_view text) { log_ += text; });
    savedSettings_ = Settings;
    // The copy must be made before the installation below, which changes the services in place.
    savedServices_ = ScenarioServices();
    InstallPictureCommandServices(ScenarioServices());
    CanvasScale = 1.0;
    LetterboxRect = RECT{0, 0, 1024, 576};
    ResetRecords();
    WritePicture("visual\\pc_bg", 64, 32, kRed);
    WritePicture("visual\\pc_patch", 8, 8, kBlue);
    WritePicture("stand\\s_aa01a", 40, 80, kRed);
    WritePicture("stand\\s_aa02a", 40, 80, kBlue);
    WritePicture("face\\pc_face", 30, 20, kRed);
    WritePicture("trans\\pc_rule", 16, 16, kBlue);
  }
  void TearDown() override {
    if (device_ != nullptr) {
      // Pictures and face are released through their own functions before the records are
      // overwritten and while the device still exists.
      RemovePictures(nullptr);
      ReleaseFacePicture();
      ResetRecords();
      Settings = savedSettings_;
      ScenarioServices() = savedServices_;
      LoginSucceeded = false;
      SetDebugOutputSink({});
      for (const auto& file : written_) std::filesystem::remove(file);
    }
    GraphicDevice::TearDown();
  }

  // Resetting the sprite counter makes the first unnamed sprite "sp0000" in each test, and
  // clearing the message state keeps deadlines from carrying over.
  static void ResetRecords() {
    ThePictureState = PictureState{};
    ScenarioBackgroundColor = 0xFF000000;
    SpriteNameCounter = 0;
    TheMessageState = MessageState{};
    TheMessageWindow = MessageWindowState{};
    TheCaptureState.waitCounter = 0;
    TheReplayState = ReplayState{};
    TheEngineSwitches.links.clear();
  }

  // bmp\<name>.png beside the program: one colour all over.
  void WritePicture(const std::string& name, uint32_t width, uint32_t height, D3DCOLOR colour) {
    // The cast comes before the product, so the multiplication is done in size_t; rows are packed,
    // hence the pitch of width * 4 below.
    std::vector<D3DCOLOR> pixels(size_t(width) * height, colour);
    std::vector<uint8_t> file;
    ASSERT_TRUE(EncodeImageFile(D3DXIFF_PNG, reinterpret_cast<const uint8_t*>(pixels.data()), width,
                                height, width * 4, true, &file));
    const std::string disk =
        platform::ToDiskPath(platform::GetProgramFolder() + "bmp\\" + name + ".png");
    std::filesystem::create_directories(std::filesystem::path(disk).parent_path());
    std::ofstream(disk, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    // Files listed here are deleted in TearDown; a test that writes files of its own adds them
    // too.
    written_.push_back(disk);
  }

  // The whole name must match, with null for no match. Fetch the entry again after a command that
  // may replace or remove the picture.
  static PictureEntry* Entry(const char* name) {
    for (PictureEntry& entry : Pictures())
      if (entry.name == name) return &entry;
    return nullptr;
  }

  // Texel (x, y) of a layer's texture.
  static D3DCOLOR Texel(const CLayer* layer, uint32_t x, uint32_t y) {
    // Rows are reached through the pitch, which may be wider than the pixels: texel (4, 2) lies at
    // 2 * Pitch + 16. A failed lock gives 0, which equals neither test colour.
    D3DLOCKED_RECT locked{};
    IDirect3DTexture9* texture = layer->texture->texture;
    if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return 0;
    D3DCOLOR texel = 0;
    std::memcpy(&texel, static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
    texture->UnlockRect(0);
    return texel;
  }

  std::string log_;
  MainSettings savedSettings_;
  scenario_services savedServices_{};
  std::vector<std::string> written_;
};

}  // namespace picture_commands_test
