// The main menu's save and load items follow the slot table, in a menu of two levels as the main
// window has it.
#include "saveload/save_menu_items.h"

#include "platform/text/sjis_text.h"
#include "platform/win32/popup_menu.h"
#include "tests/saveload/save_fixture.h"

namespace save_test {
namespace {

// "Save" with ten submenus of ten save items (no automatic ones), "Load" with eleven of ten, then
// the exit item.
HMENU MakeMainMenu() {
  const HMENU bar = CreateMenu();
  const HMENU save = CreatePopupMenu();
  const HMENU load = CreatePopupMenu();
  for (int group = 0; group < 11; ++group) {
    const HMENU saveGroup = CreatePopupMenu();
    const HMENU loadGroup = CreatePopupMenu();
    for (int i = 0; i < 10; ++i) {
      AppendMenuA(saveGroup, MF_STRING, 40400 + group * 10 + i, "");
      AppendMenuA(loadGroup, MF_STRING, 40200 + group * 10 + i, "");
    }
    if (group < 10) {
      AppendMenuA(save, MF_POPUP, reinterpret_cast<UINT_PTR>(saveGroup), "group");
    } else {
      DestroyMenu(saveGroup);
    }
    AppendMenuA(load, MF_POPUP, reinterpret_cast<UINT_PTR>(loadGroup), "group");
  }
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(save), "save");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(load), "load");
  AppendMenuA(bar, MF_STRING, 40001, "exit");
  return bar;
}

std::string ItemText(HMENU menu, UINT command) {
  char text[200] = {};
  GetMenuStringA(menu, command, text, sizeof text, MF_BYCOMMAND);
  return text;
}

class SaveMenuItems : public SaveFixture {};

TEST_F(SaveMenuItems, TextsGreyAndDefaultsFollowTheTable) {
  setenv("TZ", "UTC", 1);
  tzset();
  WriteSlot(4, "four", 1'000'000'000);  // 2001-09-09 01:46:40 UTC
  WriteSlot(9, "nine", 1'000'000'000);
  WriteSlot(103, "auto", 1'000'000'500);
  const HMENU menu = MakeMainMenu();
  UpdateSaveMenus(menu);

  EXPECT_EQ(ItemText(menu, 40404), SjisText("2001/09/09　01:46:40　four"));
  EXPECT_EQ(ItemText(menu, 40204), ItemText(menu, 40404));
  EXPECT_EQ(ItemText(menu, 40400), SjisText("----/--/--　--:--:--　データ無し"));
  EXPECT_EQ(GetMenuState(menu, 40400, MF_BYCOMMAND) & MF_GRAYED, 0u) << "saving anywhere";
  EXPECT_NE(GetMenuState(menu, 40200, MF_BYCOMMAND) & MF_GRAYED, 0u) << "nothing to load";
  EXPECT_EQ(GetMenuState(menu, 40204, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_NE(GetMenuState(menu, 40303, MF_BYCOMMAND) & MF_DEFAULT, 0u) << "newest automatic";
  EXPECT_NE(GetMenuState(menu, 40404, MF_BYCOMMAND) & MF_DEFAULT, 0u) << "lower on equal times";
  EXPECT_EQ(GetMenuState(menu, 40409, MF_BYCOMMAND) & MF_DEFAULT, 0u);
  EXPECT_EQ(GetMenuState(menu, 40503, MF_BYCOMMAND), static_cast<UINT>(-1)) << "not in the menu";
  EXPECT_EQ(GetMenuItemPicture(menu, 40001, MF_BYCOMMAND), kMenuPictureClose) << "exit";
  EXPECT_EQ(GetMenuItemPicture(menu, 40404, MF_BYCOMMAND), kMenuPictureNone);

  // A later save moves the default; the remembered menu is updated without being named.
  SlotTable()[9].time += 10;
  UpdateSaveMenus(nullptr);
  EXPECT_EQ(GetMenuState(menu, 40404, MF_BYCOMMAND) & MF_DEFAULT, 0u);
  EXPECT_NE(GetMenuState(menu, 40409, MF_BYCOMMAND) & MF_DEFAULT, 0u);
  DestroyMenu(menu);
  unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace save_test
