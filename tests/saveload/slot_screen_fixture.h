// The slot screen's test setting: a clean save folder (the suite's own documents folder) with saves
// and thumbnails made to order, a quiet main window, an input object whose key bytes the tests
// set, the interface sounds heard, and a slot menu over the slot table whose choices are recorded.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "core/shell_state.h"
#include "media/input/input.h"
#include "menu2/draw_menus.h"
#include "menu2/menu_input.h"
#include "menu2/ui_pointer.h"
#include "platform/dinput/input_feed.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "saveload/menu_layer.h"
#include "saveload/menu_sound.h"
#include "saveload/save_load_menu.h"
#include "saveload/slot_table.h"
#include "saveload/thumbnail_files.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/media/input/input_fixture.h"
#include "tests/media/test_device.h"
#include "tests/saveload/save_fixture.h"
#include "tests/saveload/slot_screen_picture.h"

namespace slot_screen_test {

using can_choose_rule_t = std::function<bool(int32_t slot, const SaveSlotInfo& info)>;

// A slot menu of the kind over the slot table: every choice is recorded, and whether a cell can be
// chosen in mode 0 follows the rule (every cell by default).
class test_slot_menu_t : public save_load_menu2_t {
 public:
  explicit test_slot_menu_t(int32_t kind, can_choose_rule_t rule = nullptr,
                            int32_t requested_page = -1, int32_t regular_page = 0,
                            const menu2::GridT* cursor = nullptr)
      : save_load_menu2_t(kind, true, requested_page, regular_page), rule_(std::move(rule)) {
    build_menus(cursor);
  }

  void choose_slot(int32_t slot) override { chosen.push_back(slot); }
  bool read_slot(int32_t slot, SaveSlotInfo& info) override {
    if (!IsSlot(slot)) {
      info = SaveSlotInfo{};
      return false;
    }
    info = SlotTable()[static_cast<size_t>(slot)];
    return info.exists;
  }
  bool can_choose(int32_t slot, const SaveSlotInfo& info) override {
    return rule_ == nullptr || rule_(slot, info);
  }

  std::vector<int32_t> chosen;

 private:
  can_choose_rule_t rule_;
};

// A thumbnail picture of one colour (0xRRGGBB).
inline save_test::Bytes SolidThumbnail(uint32_t rgb) {
  return ThumbnailPicture([rgb](size_t) { return rgb; });
}

// One save to write: its slot, label, last-write second (0: now), thumbnail text and colour.
struct save_spec_t {
  save_spec_t(int32_t slot, const char* label = "save", int64_t seconds = 0,
              std::string thumbnail_text = {}, uint32_t thumbnail_rgb = 0x3060C0)
      : slot(slot),
        label(label),
        seconds(seconds),
        thumbnail_text(std::move(thumbnail_text)),
        thumbnail_rgb(thumbnail_rgb) {}

  int32_t slot;
  const char* label;
  int64_t seconds;
  std::string thumbnail_text;
  uint32_t thumbnail_rgb;
};

class SlotScreenFixture : public save_test::SaveFixture {
 protected:
  void SetUp() override {
    save_test::SaveFixture::SetUp();
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "slot_screen_main";
    RegisterClassExA(&windowClass);
    MainWindow = CreateWindowExA(0, "slot_screen_main", "", 0, 0, 0, 0, 0, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_EQ(DIApplication::Create(nullptr), S_OK);
    menu_sound_output = [this](const char* name) { sounds.emplace_back(name); };
  }
  void TearDown() override {
    menu.reset();
    close_all_menus();
    menu_sound_output = nullptr;
    DIApplication::Destroy();
    DestroyWindow(MainWindow);
    MainWindow = nullptr;
    save_test::SaveFixture::TearDown();
  }

  // Writes the saves with their thumbnails and forgets the slot table, so that the next menu
  // reads them.
  void WriteSaves(const std::vector<save_spec_t>& saves) {
    for (const auto& save : saves) {
      save_test::WriteSlot(save.slot, save.label, save.seconds);
      const auto bmp = SolidThumbnail(save.thumbnail_rgb);
      ASSERT_TRUE(WriteThumbnailFile(save.thumbnail_text, SlotThumbnailPath(save.slot), save.slot,
                                     bmp.data(), bmp.size()));
    }
    ForgetSlotTable();
  }
  // `count` saves in slots first, first + 1, ..., each a second newer than the one before.
  void WriteSaves(int32_t first, int32_t count, int64_t seconds = 1700000000) {
    std::vector<save_spec_t> saves;
    for (int32_t i = 0; i < count; ++i)
      saves.push_back({first + i, "save", seconds + i, "text " + std::to_string(first + i)});
    WriteSaves(saves);
  }

  test_slot_menu_t& Open(int32_t kind, can_choose_rule_t rule = nullptr, int32_t page = -1) {
    menu = std::make_shared<test_slot_menu_t>(kind, std::move(rule), page);
    open_menus().push_back(menu);
    return *menu;
  }

  std::shared_ptr<test_slot_menu_t> menu;
  std::vector<std::string> sounds;
};

// The input tests' way of pressing keys and turning the wheel as SDL events.
struct Synthetic : InputFixture {
  using InputFixture::AttachVirtualPad;
  using InputFixture::Key;
  using InputFixture::kWindow;
  using InputFixture::MouseButton;
  using InputFixture::Wheel;
};

// The slot screen as the program runs it, on the headless device: SDL events become the input
// object's states each frame, the menus take their step and are drawn on black. Keys repeat on the
// fixture's own clock.
class SlotScreenOnDevice : public SlotScreenFixture {
 protected:
  static constexpr uint32_t kWidth = 1024, kHeight = 576;

  void SetUp() override {
    SlotScreenFixture::SetUp();
    if (media_test::CreateTestDevice(kWidth, kHeight) != D3D_OK) GTEST_SKIP() << "no GL context";
    device_ = TheD3DApplication->device;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ResetInputFeed();
    SetInputWindow(Synthetic::kWindow);
    ASSERT_EQ(TheDIApplication->SetMouseDevice(), S_OK);
    ASSERT_EQ(TheDIApplication->SetKeyboardDevice(), S_OK);
    TheDIApplication->repeatDelay = 0.5;
    TheDIApplication->repeatInterval = 0.1;
    savedPointer_ = UiPointer;
    UiPointer.position = [](POINT* out) { return GetInputCursorPos(out); };
    savedClock_ = menu2::MenuInputClock;
    menu2::MenuInputClock = [] { return clock_; };
    clock_ = 0.0;
  }
  void TearDown() override {
    if (device_ != nullptr) {
      menu.reset();
      close_all_menus();
      Frames(1);
      UiPointer = savedPointer_;
      menu2::MenuInputClock = savedClock_;
      D3D_DestroyApplication();
    }
    ResetInputFeed();
    SlotScreenFixture::TearDown();
  }

  // Frames of `step` seconds each: input, the menus' step, then their drawing on black.
  void Frames(int count, double step = 1.0 / 60) {
    for (int i = 0; i < count; ++i) {
      clock_ += step;
      TheDIApplication->inputClock = clock_;
      TheDIApplication->Poll();
      menu2::AdvanceMenus(menu2::GetMenuRoot(), step);
      device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
      device_->BeginScene();
      menu2::DrawMenus(menu2::GetMenuRoot());
      device_->EndScene();
      menu2::StepMenuFrameCounter(menu2::GetMenuRoot());
    }
  }
  static void Key(SDL_Scancode scancode, bool down) { Synthetic::Key(scancode, down); }
  // A key pressed for one frame and let go for another.
  void Tap(SDL_Scancode scancode) {
    Key(scancode, true);
    Frames(1);
    Key(scancode, false);
    Frames(1);
  }
  static void Wheel(float notches) { Synthetic::Wheel(notches); }
  static void Move(POINT to) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = to.x;
    event.motion.y = to.y;
    HandleInputEvent(event);
  }
  // The left button, where the pointer is.
  static void Button(bool down) {
    POINT at{};
    GetInputCursorPos(&at);
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = at.x;
    event.button.y = at.y;
    HandleInputEvent(event);
  }
  D3DCOLOR PixelAt(LONG x, LONG y) {
    return headless_device::ReadBackBuffer(
        device_)[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
  }
  // The widget with the input focus.
  static menu2::CWidget* Focused() { return menu2::GetMenuRoot()->Front(); }

  static inline double clock_ = 0.0;
  IDirect3DDevice9* device_ = nullptr;

 private:
  UiPointerAccess savedPointer_{};
  double (*savedClock_)() = nullptr;
};

}  // namespace slot_screen_test
