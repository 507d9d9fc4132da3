// The older window layer on the headless device: pictures written beside the test program, an
// input object whose states the tests set, a pointer the tests move, a handler that records every
// message, and the pixels of the back buffer.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/canvas.h"
#include "core/launch_settings.h"
#include "core/path_table.h"
#include "core/settings.h"
#include "media/device/d3d_texture.h"
#include "media/fonts/fonts.h"
#include "media/input/input.h"
#include "menu2/ui_frame_images.h"
#include "menu2/ui_layer_state.h"
#include "menu2/ui_pointer.h"
#include "menu2/ui_window_layer.h"
#include "menu2/ui_window_list.h"
#include "platform/d3dx/d3dx_image.h"
#include "platform/d3dx/d3dx_tex.h"
#include "platform/dinput/input_feed.h"
#include "platform/fs/paths.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/media/test_device.h"

namespace ui_test {

// The width is also the row stride that Pixel uses to index the copied back buffer.
inline constexpr uint32_t kWidth = 320;
inline constexpr uint32_t kHeight = 240;

// Every message a window or balloon got, in order.
struct Heard {
  int32_t message;
  intptr_t parameter;
};

// Each test gets its own device, input object and pointer. Windows made by MakeWindow report to
// Record, Frame feeds them one poll of input, and DrawPass refreshes the pixels that Pixel reads.
class UiLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const HRESULT hr = media_test::CreateTestDevice(kWidth, kHeight);
    // Skipping returns from this function only, so a derived SetUp has to ask IsSkipped() before
    // it touches the device. TearDown still runs, hence its null checks.
    if (hr == D3DERR_NOTAVAILABLE) GTEST_SKIP() << "no GL context here";
    ASSERT_EQ(hr, D3D_OK);
    device_ = TheD3DApplication->device;
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    LaunchSettings.ScreenWidth = kWidth;
    LaunchSettings.ScreenHeight = kHeight;
    UiScale = 20;
    UiFont = UiFontTemplate(UiScale);
    Settings.BalloonEnable = 1;
    Settings.BalloonTime = 500;

    // The dummy driver needs no display; the hint has to be set before SDL's video starts.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ResetInputFeed();
    SetInputWindow(reinterpret_cast<HWND>(0x5678));
    ASSERT_EQ(DIApplication::Create(nullptr), S_OK);
    ASSERT_EQ(TheDIApplication->SetMouseDevice(), S_OK);
    ASSERT_EQ(TheDIApplication->SetKeyboardDevice(), S_OK);
    TheDIApplication->repeatDelay = 0.5;
    TheDIApplication->repeatInterval = 0.1;

    savedPointer_ = UiPointer;
    // The pointer is static and keeps its value between tests, so each one starts with it far off
    // the screen, over no window.
    pointer_ = POINT{-1000, -1000};
    UiPointer.position = [](POINT* out) {
      *out = pointer_;
      return true;
    };
    // Writes what `position` reads, so a pointer placed by the layer is seen by the next query.
    UiPointer.place = [](POINT client) { pointer_ = client; };
  }

  void TearDown() override {
    // Windows go first, while the fixture that is their handler's context still exists. Frame
    // pictures and fonts are released before the device that made them.
    UiWindow_DestroyAll();
    TheUiLayerState = UiLayerState{};
    TheUiFrameMetrics = UiFrameMetrics{};
    ReleaseUiFrameImages(&TheUiFrameImages);
    UiPointer = savedPointer_;
    if (TheDIApplication != nullptr) DIApplication::Destroy();
    ResetInputFeed();
    D3D_ReleaseAllFonts();
    if (device_ != nullptr) D3D_DestroyApplication();
    for (const std::string& file : written_) std::filesystem::remove(file);
  }

  // A picture under bmp\ beside the program, each texel from `texel(x, y)`; its game path.
  std::string WritePicture(const std::string& name, uint32_t width, uint32_t height,
                           const std::function<D3DCOLOR(uint32_t, uint32_t)>& texel) {
    std::vector<uint8_t> bgra(size_t{width} * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
      for (uint32_t x = 0; x < width; ++x) {
        const D3DCOLOR colour = texel(x, y);
        // A D3DCOLOR is 0xAARRGGBB, which little-endian memory holds as blue, green, red, alpha:
        // 0xFFE02020 becomes 20 20 E0 FF.
        std::memcpy(&bgra[(size_t{y} * width + x) * 4], &colour, 4);
      }
    }
    std::vector<uint8_t> file;
    // EXPECT and not ASSERT, since ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(EncodeImageFile(D3DXIFF_PNG, bgra.data(), width, height, width * 4, true, &file));
    const std::string game = platform::GetProgramFolder() + "bmp\\" + name;
    WriteFile(game, file);
    return game;
  }
  void WriteFile(const std::string& gamePath, const std::vector<uint8_t>& bytes) {
    const std::string disk = platform::ToDiskPath(gamePath);
    std::filesystem::create_directories(std::filesystem::path(disk).parent_path());
    std::ofstream(disk, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // The disk path is kept, not the game path, because TearDown removes files by it. A name
    // written twice is listed twice; removing a file already gone is no error.
    written_.push_back(disk);
  }

  // The handler that records into `heard_` (the context), answering `answers_` where set.
  static int32_t Record(UiWindow*, int32_t message, intptr_t parameter, void* context) {
    auto* self = static_cast<UiLayerTest*>(context);
    self->heard_.push_back(Heard{message, parameter});
    // Looks before indexing, as operator[] would add an entry for each message without an answer.
    return self->answers_.count(message) != 0 ? self->answers_[message] : 0;
  }
  UiWindow* MakeWindow(int32_t x, int32_t y, uint32_t flags, int rows) {
    // Passing `this` as the context is what lets the static Record find the fixture. The window
    // isn't the caller's to free: TearDown destroys those still there.
    UiWindow* window = UiWindow_Create(x, y, 24, Record, this, flags | kUiWindowNoInputHold);
    for (int i = 0; i < rows; ++i) {
      UiItem item;
      item.text = "row " + std::to_string(i);
      item.color = 0xFFFFFFFF;
      UiWindow_AddItem(item, window);
    }
    return window;
  }
  // Parameters of one kind of message in the order heard, cut to 32 bits; empty if it never came.
  std::vector<int32_t> MessagesHeard(int32_t message) const {
    std::vector<int32_t> parameters;
    for (const Heard& h : heard_) {
      if (h.message == message) parameters.push_back(static_cast<int32_t>(h.parameter));
    }
    return parameters;
  }

  // One frame of input: the held keys and buttons of this poll, the previous poll as the last one.
  void Frame(double step) {
    UiWindow_UpdateAll(step);
    // Copied after the update, so a key set before a frame is new in that frame and merely held in
    // the next, until the test lets it go.
    TheDIApplication->previousKeys = TheDIApplication->keys;
    TheDIApplication->previousMouseState = TheDIApplication->mouseState;
    TheDIApplication->previousPadState = TheDIApplication->padState;
    // The wheel is a relative movement: a turn counts for one frame, while keys and buttons stay
    // as set.
    TheDIApplication->mouseState.lZ = 0;
  }
  // DirectInput marks a pressed key or button by the high bit, 0x80. The change is noticed at the
  // next Frame.
  static void Key(uint8_t key, bool down) { TheDIApplication->keys[key] = down ? 0x80 : 0; }
  static void Button(int button, bool down) {
    TheDIApplication->mouseState.rgbButtons[button] = down ? 0x80 : 0;
  }

  void DrawPass(D3DCOLOR background) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0);
    device_->BeginScene();
    UiWindow_DrawAll();
    device_->EndScene();
    // A copy taken once the scene has ended; Pixel shows this picture until the next one is read.
    pixels_ = headless_device::ReadBackBuffer(device_);
  }
  // No bounds check: x must be within 0 to 319 and y within 0 to 239, after a picture was read.
  D3DCOLOR Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * kWidth + x]; }
  static bool Near(D3DCOLOR a, D3DCOLOR b, int tolerance = 8) {
    // Compares blue, green and red, each on its own, and ignores alpha. With the default
    // tolerance, 0x20 against 0x28 passes and 0x20 against 0x29 does not.
    for (int shift = 0; shift < 24; shift += 8) {
      const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
      if (d > tolerance || d < -tolerance) return false;
    }
    return true;
  }
  // Keeps the back buffer as a picture in the build's artefacts folder, for people to look at.
  void SaveArtefact(const std::string& name) {
    media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR, name);
  }

  // Borrowed from the D3D application, which TearDown destroys; null when SetUp stopped early.
  IDirect3DDevice9* device_ = nullptr;
  std::vector<Heard> heard_;
  std::map<int32_t, int32_t> answers_;
  std::vector<D3DCOLOR> pixels_;
  // Static so that the pointer functions, which capture nothing, can reach it.
  static inline POINT pointer_{};

 private:
  UiPointerAccess savedPointer_{};
  std::vector<std::string> written_;
};

}  // namespace ui_test
