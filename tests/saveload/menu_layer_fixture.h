// The menu layer's test setting: a quiet main window whose queue the tests read, an input object
// whose key bytes the tests set, and a listener for the interface sounds.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/path_table.h"
#include "core/shell_state.h"
#include "media/input/input.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "saveload/menu_layer.h"
#include "saveload/menu_sound.h"

namespace menu_layer_test {

class MenuLayerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "menu_layer_main";
    RegisterClassExA(&windowClass);
    MainWindow = CreateWindowExA(0, "menu_layer_main", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                 nullptr);
    ASSERT_EQ(DIApplication::Create(nullptr), S_OK);
    menu_sound_output = [this](const char* name) { sounds.emplace_back(name); };
  }
  void TearDown() override {
    close_all_menus();
    QuitFlag = 0;
    DrainQueue();
    DIApplication::Destroy();
    DestroyWindow(MainWindow);
    MainWindow = nullptr;
  }

  // One frame of the layer with the key down or up.
  void Frame(uint8_t key = 0, bool down = false) {
    TheDIApplication->keys[key] = down ? 0x80 : 0;
    if (CProcess* layer = FindProcess("SystemMenu")) layer->Update(1.0 / 60);
  }

  // The main window's queued messages, taken out.
  std::vector<MSG> DrainQueue() {
    std::vector<MSG> queued;
    MSG msg{};
    while (PeekMessageA(&msg, MainWindow, 0, 0, PM_REMOVE)) queued.push_back(msg);
    return queued;
  }

  std::vector<std::string> sounds;
};

}  // namespace menu_layer_test
