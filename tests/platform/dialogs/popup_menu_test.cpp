// Popup menus: the chosen command is returned or posted; nothing disabled can be chosen; submenus
// are found by position, destroyed with their menu, and offered to the owner before they show.
#include "platform/win32/popup_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/dialog_hooks.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "tests/platform/messages/test_window.h"

namespace {

LRESULT QuietProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(PopupMenuTest, ChoiceIsReturnedOrPostedToTheOwner) {
  ForceHeadlessDialogs(true);
  SetDialogLogHook([](const char*) {});
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = QuietProc;
  windowClass.lpszClassName = "popup_owner";
  RegisterClassExA(&windowClass);
  const HWND owner =
      CreateWindowExA(0, "popup_owner", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);

  const HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 41006, "restore");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING | MF_GRAYED, 41007, "quit");
  EXPECT_EQ(GetMenuItemCount(menu), 3);

  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0) << "no display";

  UINT_PTR choice = 41006;
  SetPopupMenuHook([&](HMENU) { return choice; });
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 41006);
  choice = 41007;
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0) << "greyed";

  choice = 41006;
  EXPECT_EQ(TrackPopupMenu(menu, TPM_LEFTALIGN, 0, 0, 0, owner, nullptr), TRUE);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, owner, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_COMMAND);
  EXPECT_EQ(msg.wParam, 41006u);

  SetPopupMenuHook(nullptr);
  SetDialogLogHook(nullptr);
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);
  DestroyWindow(owner);
}

TEST(PopupMenuTest, SubmenusAreChosenThroughAndOfferedToTheOwnerFirst) {
  SetDialogLogHook([](const char*) {});
  const HWND owner = MakeWindow("popup_tree_owner");
  EmptyQueue();
  // Top: "open" 10, "More" > ("deep" 20, "Off" (greyed) > "hidden" 30).
  const HMENU off = CreatePopupMenu();
  AppendMenuA(off, MF_STRING, 30, "hidden");
  const HMENU more = CreatePopupMenu();
  AppendMenuA(more, MF_STRING, 20, "deep");
  ASSERT_TRUE(AppendMenuA(more, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(off), "Off"));
  const HMENU top = CreatePopupMenu();
  AppendMenuA(top, MF_STRING, 10, "open");
  ASSERT_TRUE(AppendMenuA(top, MF_POPUP, reinterpret_cast<UINT_PTR>(more), "More"));
  EXPECT_FALSE(AppendMenuA(off, MF_POPUP, reinterpret_cast<UINT_PTR>(top), "loop"))
      << "a menu inside itself";
  EXPECT_FALSE(AppendMenuA(top, MF_POPUP, 0x1234, "none")) << "no such submenu";
  EXPECT_EQ(GetSubMenu(top, 1), more);
  EXPECT_EQ(GetSubMenu(more, 1), off);
  EXPECT_EQ(GetSubMenu(top, 0), nullptr) << "a command opens no submenu";
  EXPECT_EQ(GetSubMenu(top, 2), nullptr);
  EXPECT_EQ(GetSubMenu(top, -1), nullptr);

  struct Case {
    UINT_PTR choice;
    int answer;
  };
  const Case cases[] = {{20, 20},
                        {10, 10},
                        {30, 0} /* under a greyed submenu */,
                        {reinterpret_cast<UINT_PTR>(more), 0}};
  for (const Case& c : cases) {
    SetPopupMenuHook([&](HMENU) { return c.choice; });
    Seen().clear();
    EXPECT_EQ(TrackPopupMenu(top, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), c.answer) << c.choice;
    std::vector<WPARAM> offered;
    for (const SeenMessage& seen : Seen()) {
      if (seen.message == WM_INITMENUPOPUP) offered.push_back(seen.wParam);
    }
    EXPECT_EQ(offered,
              (std::vector<WPARAM>{reinterpret_cast<WPARAM>(top), reinterpret_cast<WPARAM>(more),
                                   reinterpret_cast<WPARAM>(off)}));
  }

  SetPopupMenuHook(nullptr);
  SetDialogLogHook(nullptr);
  EXPECT_TRUE(DestroyMenu(top));
  EXPECT_EQ(GetMenuItemCount(more), -1) << "destroyed with its menu";
  EXPECT_EQ(GetMenuItemCount(off), -1);
  DestroyWindow(owner);
}

}  // namespace
