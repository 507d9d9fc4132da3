// One press closes one thing: a notice over the system menu over a list of the older windows (as a
// scene's choice lies under the menu), taken by key, click and pad in frames as the program runs
// them; a held click on two stacked notices; the quick, slow and held clicks on a message box and
// on a menu row; and a click on the system menu's save row, and on a box over the save screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/canvas.h"
#include "core/process.h"
#include "menu2/ui_layer_state.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_layer.h"
#include "menu2/ui_window_list.h"
#include "platform/win32/message_box.h"
#include "saveload/menu_operations.h"
#include "saveload/message_box.h"
#include "saveload/save_load_menu.h"
#include "saveload/system_menu.h"
#include "scenario/notice_window.h"
#include "scenario/switches.h"
#include "tests/media/input/press_cases.h"
#include "tests/media/input/sdl_input_events.h"
#include "tests/saveload/slot_screen_fixture.h"

namespace {

using slot_screen_test::SlotScreenOnDevice;
using slot_screen_test::Synthetic;

constexpr WORD kSettingsCommand = 40077;
constexpr int32_t kSaveRowSwitch = 1;  // the system menu's "セーブ" row is enabled

// One way of pressing: what decides and what cancels.
struct Device {
  const char* name;
  std::function<void(bool)> decide;
  std::function<void(bool)> cancel;
  bool taps;  // can go down and up inside one frame (a pad is read as a state once a frame)
};

class LayerInputTest : public SlotScreenOnDevice {
 protected:
  void SetUp() override {
    SlotScreenOnDevice::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    UiScale = 20;
    UiFont = UiFontTemplate(UiScale);
    padIndex_ = Synthetic::AttachVirtualPad("Layer Pad");
    ASSERT_GE(padIndex_, 0) << SDL_GetError();
    pad_ = SDL_JoystickOpen(padIndex_);
    ASSERT_NE(pad_, nullptr);
    ASSERT_EQ(TheDIApplication->SetPadDevice(nullptr), S_OK);
  }
  void TearDown() override {
    UiWindow_DestroyAll();
    TheUiLayerState = UiLayerState{};
    if (pad_ != nullptr) SDL_JoystickClose(pad_);
    if (padIndex_ >= 0) SDL_JoystickDetachVirtual(padIndex_);
    SlotScreenOnDevice::TearDown();
  }

  // A frame as the program runs it: the poll, the older windows, the menus, the menu layer's
  // process; then the windows and the menus drawn.
  void Frame() {
    const double step = 1.0 / 60;
    clock_ += step;
    TheDIApplication->inputClock = clock_;
    TheDIApplication->Poll();
    UiWindow_UpdateAll(step);
    menu2::AdvanceMenus(menu2::GetMenuRoot(), step);
    if (CProcess* layer = FindProcess("SystemMenu")) layer->Update(step);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device_->BeginScene();
    UiWindow_DrawAll();
    menu2::DrawMenus(menu2::GetMenuRoot());
    device_->EndScene();
    menu2::StepMenuFrameCounter(menu2::GetMenuRoot());
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Down for a frame (or, quick, down and up before the same frame), then up for a few.
  void PressOnce(const std::function<void(bool)>& press, bool quick) {
    press(true);
    if (!quick) Frame();
    press(false);
    Frames(3);
  }
  // The pointer moved there; a click carries its place.
  void PointAt(POINT at) {
    pointer_ = at;
    Move(at);
  }
  void Button(uint8_t button, bool down) const {
    input_events::MouseButton(button, down, pointer_.x, pointer_.y);
  }
  void PadButton(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(pad_, button, down ? 1 : 0);
  }
  std::vector<Device> Devices() {
    return {
        {"keys", [](bool down) { Synthetic::Key(SDL_SCANCODE_RETURN, down); },
         [](bool down) { Synthetic::Key(SDL_SCANCODE_ESCAPE, down); }, true},
        {"mouse", [this](bool down) { Button(SDL_BUTTON_LEFT, down); },
         [this](bool down) { Button(SDL_BUTTON_RIGHT, down); }, true},
        {"pad", [this](bool down) { PadButton(SDL_CONTROLLER_BUTTON_A, down); },
         [this](bool down) { PadButton(SDL_CONTROLLER_BUTTON_B, down); }, false},
    };
  }

  // A list of two rows of the older layer, focused, counting its decides and cancels.
  UiWindow* List() {
    UiWindow* window =
        UiWindow_Create(kUiCentred, kUiCentred, 24, CountAnswers, &answers_, kUiWindowNoInputHold);
    for (const char* text : {"first", "second"}) {
      UiItem row;
      row.text = text;
      UiWindow_AddItem(row, window);
    }
    UiWindow_SetFocus(window);
    return window;
  }
  // The pointer on the list's selected row.
  void PointAtSelectedRow(UiWindow* window) {
    RECT row{};
    ASSERT_TRUE(UiWindow_RowRect(-1, window, &row));
    PointAt(POINT{(row.left + row.right) / 2, (row.top + row.bottom) / 2});
  }
  // The pointer on the middle of a menu's cell.
  void PointAtCell(menu2::CMenu2& menu, menu2::GridT cell) {
    const menu2::CellRect rect = menu.GetCellRect(cell);
    PointAt(POINT{static_cast<LONG>((rect.left + rect.right) / 2),
                  static_cast<LONG>((rect.top + rect.bottom) / 2)});
  }
  static size_t Notices() {
    size_t count = 0;
    for (const UiWindow* window : UiWindow_List()) count += window->handler == NoticeHandler;
    return count;
  }
  static bool SystemMenuOpen() {
    for (const auto& menu : open_menus())
      if (dynamic_cast<system_menu_t*>(menu.get()) != nullptr) return true;
    return false;
  }
  // The WM_COMMANDs with this id taken from the main window's queue.
  int PostedCommands(WORD id) {
    int count = 0;
    MSG msg{};
    while (PeekMessageA(&msg, MainWindow, 0, 0, PM_REMOVE))
      count += msg.message == WM_COMMAND && LOWORD(msg.wParam) == id;
    return count;
  }

  struct Answers {
    int decides = 0;
    int cancels = 0;
  } answers_;
  POINT pointer_{};

 private:
  static int32_t CountAnswers(UiWindow*, int32_t message, intptr_t, void* context) {
    auto* answers = static_cast<Answers*>(context);
    if (message == kUiMessageDecide) ++answers->decides;
    if (message == kUiMessageCancel) ++answers->cancels;
    return 0;
  }

  int padIndex_ = -1;
  SDL_Joystick* pad_ = nullptr;
};

// The first press closes the notice alone, the cancel the menu alone, and only the third press
// reaches the list, whose row the pointer lay on all along; slow presses and quick ones alike.
TEST_F(LayerInputTest, NoticeOverMenuOverListEachPressClosesOneThing) {
  for (const Device& device : Devices()) {
    for (const bool quick : {false, true}) {
      if (quick && !device.taps) continue;
      SCOPED_TRACE(std::string(device.name) + (quick ? ", quick" : ", slow"));
      answers_ = {};
      UiWindow* list = List();
      Frames(2);
      PointAtSelectedRow(list);
      ASSERT_TRUE(open_system_menu());
      Frames(2);
      ShowNotice("Saved", false, 0.5);
      Frames(2);
      ASSERT_EQ(Notices(), 1u);

      sounds.clear();
      PressOnce(device.decide, quick);
      EXPECT_EQ(Notices(), 0u);
      EXPECT_TRUE(SystemMenuOpen()) << "the press that closed the notice reached the menu";
      EXPECT_EQ(open_menus().size(), 1u) << "the press that closed the notice chose a menu row";
      EXPECT_TRUE(sounds.empty()) << "the press that closed the notice chose a menu row";
      EXPECT_EQ(answers_.decides, 0) << "the press that closed the notice reached the list";

      PressOnce(device.cancel, quick);
      EXPECT_FALSE(SystemMenuOpen());
      EXPECT_EQ(answers_.cancels, 0) << "the cancel that closed the menu reached the list";
      EXPECT_EQ(answers_.decides, 0);

      PressOnce(device.decide, quick);
      EXPECT_EQ(answers_.decides, 1);
      close_all_menus();
      UiWindow_DestroyAll();
      Frames(1);
    }
  }
}

// A click held on a notice shown over another closes the top one only.
TEST_F(LayerInputTest, AHeldClickOnStackedNoticesClosesTheTopOne) {
  ShowNotice("first", false, 0.5);
  ShowNotice("second", false, 0.5);
  Frames(2);
  ASSERT_EQ(Notices(), 2u);
  Button(SDL_BUTTON_LEFT, true);
  Frames(10);
  Button(SDL_BUTTON_LEFT, false);
  Frames(3);
  EXPECT_EQ(Notices(), 1u);
}

// A message box's row and the system menu's "環境設定" row answer a quick click (press and release
// inside one frame) as they answer a slow or held one: once.
TEST_F(LayerInputTest, BoxAndMenuRowsAnswerEveryKindOfClickOnce) {
  const auto click = [this](bool down) { Button(SDL_BUTTON_LEFT, down); };
  for (const press_cases::PressCase& c : press_cases::Cases()) {
    SCOPED_TRACE(c.name);
    int answers = 0;
    open_menus().push_back(std::make_shared<messagebox_t>(true, "Saved", nullptr, MB_OK,
                                                          [&answers](int32_t) { ++answers; }));
    Frames(2);
    PointAtCell(*open_menus().back()->menu, {0, 0});
    Frames(1);
    press_cases::Play(c, click, [this] { Frame(); });
    EXPECT_EQ(answers, 1) << "message box";
    close_all_menus();
    Frames(2);

    ASSERT_TRUE(open_system_menu());
    Frames(2);
    PointAtCell(*open_menus().back()->menu, {0, 3});
    Frames(1);
    PostedCommands(kSettingsCommand);
    press_cases::Play(c, click, [this] { Frame(); });
    EXPECT_EQ(PostedCommands(kSettingsCommand), 1) << "menu row";
    close_all_menus();
    Frames(2);
  }
}

// Every kind of click on the system menu's "セーブ" row opens the save screen and nothing more,
// although the screen puts a save under the pointer; every kind of click on a box over the save
// screen over the menu closes the box alone.
TEST_F(LayerInputTest, AClickOnTheSaveRowOrOnABoxOverTheScreenDoesOneThing) {
  // The pointer on the newest menu's cell, clicked, and a few frames for what it opens.
  const auto click_cell = [this](const press_cases::PressCase& c, menu2::GridT cell) {
    Frames(2);
    PointAtCell(*open_menus().back()->menu, cell);
    Frames(1);
    press_cases::Play(
        c, [this](bool down) { Button(SDL_BUTTON_LEFT, down); }, [this] { Frame(); });
    Frames(3);
  };
  SetSystemFlag(kSaveRowSwitch, true);
  WriteSaves(10, 10);  // the screen opens on the newest save's page, full
  for (const press_cases::PressCase& c : press_cases::Cases()) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(open_system_menu());
    click_cell(c, {0, 0});
    ASSERT_EQ(open_menus().size(), 2u) << "the click that opened the save screen chose its slot";
    auto* screen = dynamic_cast<save_load_menu_t*>(open_menus().back().get());
    ASSERT_NE(screen, nullptr);
    const menu2::CMenu2Item* under =
        screen->current_grid()->GetItem(screen->current_grid()->HitTest(
            {static_cast<float>(pointer_.x), static_cast<float>(pointer_.y)}));
    ASSERT_TRUE(under != nullptr && screen->cell_of(*under)->has_data)
        << "no save under the pointer";

    open_menus().push_back(
        std::make_shared<messagebox_t>(true, "Failed", nullptr, MB_OK, [](int32_t) {}));
    click_cell(c, {0, 0});
    EXPECT_EQ(open_menus().size(), 2u) << "the click on the box reached the screen or the menu";
    EXPECT_TRUE(is_slot_menu_open());
    close_all_menus();
    Frames(2);
  }
}

}  // namespace
