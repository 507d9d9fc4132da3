// The system menu and the confirmations over the menu layer: one system menu at a time, the toggle
// and what it closes, a refused row, the settings command closing every menu first, and the title
// and quit questions.
#include "saveload/system_menu.h"

#include <gtest/gtest.h>

#include "core/launch_settings.h"
#include "platform/win32/message_box.h"
#include "saveload/confirmations.h"
#include "saveload/menu_operations.h"
#include "saveload/message_box.h"
#include "scenario/switches.h"
#include "tests/saveload/menu_layer_fixture.h"

namespace {

// A menu without a hook, closable or not, as a slot menu is.
class slot_like_menu_t : public toplevel_menu_t {
 public:
  explicit slot_like_menu_t(bool closable) : toplevel_menu_t(closable) {}
  void on_select(menu2::CMenu2&, bool, const menu2::GridT*) override {}
};

class SystemMenuTest : public menu_layer_test::MenuLayerFixture {
 protected:
  std::shared_ptr<slot_like_menu_t> OpenSlotLike(bool closable) {
    auto menu = std::make_shared<slot_like_menu_t>(closable);
    open_menus().push_back(menu);
    return menu;
  }
  system_menu_t& SystemMenu() {
    for (const auto& menu : open_menus())
      if (auto* found = dynamic_cast<system_menu_t*>(menu.get())) return *found;
    throw std::logic_error("no system menu");
  }
  int32_t CountOpen(bool endBoxes) {
    int32_t count = 0;
    for (const auto& menu : open_menus())
      count += endBoxes ? dynamic_cast<end_messagebox_t*>(menu.get()) != nullptr
                        : dynamic_cast<messagebox_t*>(menu.get()) != nullptr;
    return count;
  }
  void Choose(int32_t row) {
    const menu2::GridT cell{0, row};
    SystemMenu().on_select(*SystemMenu().menu, true, &cell);
  }
};

TEST_F(SystemMenuTest, OnlyOneSystemMenuAndTheToggleClosesWhatMayBeClosed) {
  EXPECT_TRUE(toggle_system_menu());
  EXPECT_FALSE(open_system_menu()) << "one is open";
  EXPECT_EQ(open_menus().size(), 1u);
  EXPECT_TRUE(can_open_system_menu());

  OpenSlotLike(true);
  auto script = OpenSlotLike(false);
  EXPECT_FALSE(can_open_system_menu()) << "another closable menu is over it";
  EXPECT_TRUE(toggle_system_menu());
  EXPECT_EQ(open_menus().size(), 1u);
  EXPECT_EQ(open_menus().front(), script) << "a menu a script opened stays";
  EXPECT_NE(FindProcess("SystemMenu"), nullptr);
  EXPECT_TRUE(open_system_menu()) << "still possible beside the script's menu";
}

TEST_F(SystemMenuTest, NoSystemMenuWhileQuitting) {
  QuitFlag = 1;
  EXPECT_FALSE(toggle_system_menu());
  EXPECT_TRUE(open_menus().empty());
}

TEST_F(SystemMenuTest, ADisabledRowIsRefusedAndTheMenuStays) {
  SetSystemFlag(2, false);
  ASSERT_TRUE(open_system_menu());
  EXPECT_EQ(SystemMenu().menu->RowAt(4).value, 0) << "the title row";
  EXPECT_EQ(SystemMenu().menu->RowAt(4).colours[0], 0xFF808080u);
  Choose(4);
  EXPECT_EQ(sounds, std::vector<std::string>{"se003"});
  EXPECT_EQ(open_menus().size(), 1u);
  SetSystemFlag(2, true);
}

// As in a fight, where saving is off: switching the screen mode from the menu renames its row
// and leaves the save row greyed and refused.
TEST_F(SystemMenuTest, TheSaveRowStaysRefusedAfterTheScreenModeSwitches) {
  SetSystemFlag(1, false);
  ASSERT_TRUE(open_system_menu());
  DrainQueue();
  const std::string before = SystemMenu().menu->RowAt(2).text;
  Choose(2);
  CProcess* layer = FindProcess("SystemMenu");
  for (const MSG& msg : DrainQueue()) layer->WndProc(MainWindow, msg.message, msg.wParam, 0);
  LaunchSettings.Fullscreen = LaunchSettings.Fullscreen == 0 ? 1 : 0;  // what the window did
  for (const MSG& msg : DrainQueue()) layer->WndProc(MainWindow, msg.message, msg.wParam, 0);
  LaunchSettings.Fullscreen = LaunchSettings.Fullscreen == 0 ? 1 : 0;
  EXPECT_NE(SystemMenu().menu->RowAt(2).text, before) << "the row names the new mode";
  EXPECT_EQ(SystemMenu().menu->RowAt(0).value, 0);
  EXPECT_EQ(SystemMenu().menu->RowAt(0).colours[0], 0xFF808080u);
  sounds.clear();
  Choose(0);
  EXPECT_EQ(sounds, std::vector<std::string>{"se003"});
  EXPECT_EQ(open_menus().size(), 1u) << "no save screen";
  SetSystemFlag(1, true);
}

TEST_F(SystemMenuTest, TheSettingsCommandClosesEveryMenuFirst) {
  ASSERT_TRUE(open_system_menu());
  OpenSlotLike(false);
  DrainQueue();
  EXPECT_EQ(FindProcess("SystemMenu")->WndProc(MainWindow, WM_COMMAND, 40077, 0), 0);
  EXPECT_TRUE(open_menus().empty());
  EXPECT_EQ(FindProcess("SystemMenu"), nullptr);
  const std::vector<MSG> queued = DrainQueue();
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[0].message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(queued[1].message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(queued[1].wParam, 40077u) << "the settings open once the menus are gone";
}

TEST_F(SystemMenuTest, TheQuitRowAsksTheWindowToClose) {
  ASSERT_TRUE(open_system_menu());
  DrainQueue();
  Choose(5);
  const std::vector<MSG> queued = DrainQueue();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].message, static_cast<UINT>(WM_CLOSE));
}

TEST_F(SystemMenuTest, OneQuitQuestionButAsManyTitleQuestionsAsAsked) {
  confirm_quit();
  confirm_quit();
  EXPECT_EQ(CountOpen(true), 1);
  EXPECT_TRUE(is_end_messagebox_open());
  close_all_menus();
  EXPECT_TRUE(confirm_return_to_title());
  EXPECT_TRUE(confirm_return_to_title());
  EXPECT_EQ(CountOpen(false), 2);
  EXPECT_FALSE(is_end_messagebox_open());
  EXPECT_TRUE(is_messagebox_open());
}

TEST_F(SystemMenuTest, AQuitWithoutAVoiceHookClosesAtOnce) {
  confirm_quit();
  EXPECT_EQ(sounds, std::vector<std::string>{"se001"}) << "in place of the missing hook";
  DrainQueue();
  std::static_pointer_cast<messagebox_t>(open_menus().back())->finish(IDYES);
  EXPECT_EQ(sounds, (std::vector<std::string>{"se001", "se001"}));
  const std::vector<MSG> queued = DrainQueue();
  ASSERT_EQ(queued.size(), 1u) << "no pause";
  EXPECT_EQ(queued[0].message, 0x40Au);
}

}  // namespace
