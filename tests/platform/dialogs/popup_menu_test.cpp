// Popup menus: the chosen command is returned or posted; nothing disabled can be chosen.
#include "platform/win32/popup_menu.h"

#include <gtest/gtest.h>

#include "platform/win32/dialog_hooks.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"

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

}  // namespace
