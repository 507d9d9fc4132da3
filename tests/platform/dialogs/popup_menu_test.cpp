// Popup menus: the chosen command is returned or posted; nothing disabled can be chosen; submenus
// are found by position, destroyed with their menu, and offered to the owner before they show;
// items are found by position or by command through submenus, and their text, grey, check and
// default states changed, removed and inserted.
#include "platform/win32/popup_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/dialog_hooks.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "tests/platform/messages/test_window.h"

namespace {

LRESULT QuietProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Three ways a choice can end are walked through with one menu: nothing chosen, the command
// returned by the call, and the command posted to the owner.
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

  // The hook captures this variable by reference, so each later assignment changes what the "user"
  // picks without installing the hook again.
  UINT_PTR choice = 41006;
  SetPopupMenuHook([&](HMENU) { return choice; });
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 41006);
  // The hook names an item that exists but is grey, so the menu itself has to turn the choice
  // down; an answer from the hook is not taken as it comes.
  choice = 41007;
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0) << "greyed";

  choice = 41006;
  // Without TPM_RETURNCMD the return value only says that the call succeeded. The command has to
  // be read from the owner's queue, where wParam carries its id, 41006.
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
  // With MF_POPUP the id parameter carries the submenu's handle instead of a command, hence the
  // cast.
  ASSERT_TRUE(AppendMenuA(more, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(off), "Off"));
  const HMENU top = CreatePopupMenu();
  AppendMenuA(top, MF_STRING, 10, "open");
  ASSERT_TRUE(AppendMenuA(top, MF_POPUP, reinterpret_cast<UINT_PTR>(more), "More"));
  // top already holds more, and more holds off, so putting top into off would close a ring. The
  // check has to look through all levels, not just at the menu being appended to.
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
  // 20 is reached through "More". 30 is itself enabled, but the item leading to it is grey, so it
  // cannot be chosen. The last case answers with a submenu's handle, which is not a command.
  const Case cases[] = {{20, 20},
                        {10, 10},
                        {30, 0} /* under a greyed submenu */,
                        {reinterpret_cast<UINT_PTR>(more), 0}};
  for (const Case& c : cases) {
    SetPopupMenuHook([&](HMENU) { return c.choice; });
    // Cleared in each round, so that the messages collected below belong to this call alone.
    Seen().clear();
    EXPECT_EQ(TrackPopupMenu(top, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), c.answer) << c.choice;
    std::vector<WPARAM> offered;
    for (const SeenMessage& seen : Seen()) {
      if (seen.message == WM_INITMENUPOPUP) offered.push_back(seen.wParam);
    }
    // Whatever is chosen, the owner is offered every menu of the tree, parent before child, and
    // the one behind the greyed item too.
    EXPECT_EQ(offered,
              (std::vector<WPARAM>{reinterpret_cast<WPARAM>(top), reinterpret_cast<WPARAM>(more),
                                   reinterpret_cast<WPARAM>(off)}));
  }

  SetPopupMenuHook(nullptr);
  SetDialogLogHook(nullptr);
  // Appending a submenu hands it to its parent, so only top is destroyed here; a count of -1 is
  // how a dead handle shows.
  EXPECT_TRUE(DestroyMenu(top));
  EXPECT_EQ(GetMenuItemCount(more), -1) << "destroyed with its menu";
  EXPECT_EQ(GetMenuItemCount(off), -1);
  DestroyWindow(owner);
}

// Two levels like a main menu's: "Load" > ("Page 1" > 200, 201), 300, separator, 400.
struct MenuTreeFixture {
  HMENU page = CreatePopupMenu();
  HMENU load = CreatePopupMenu();
  HMENU top = CreatePopupMenu();

  MenuTreeFixture() {
    // Each menu is linked into the next one up, so that top ends up owning the whole tree.
    AppendMenuA(page, MF_STRING, 200, "slot 0");
    AppendMenuA(page, MF_STRING, 201, "slot 1");
    AppendMenuA(load, MF_POPUP, reinterpret_cast<UINT_PTR>(page), "Page 1");
    AppendMenuA(top, MF_POPUP, reinterpret_cast<UINT_PTR>(load), "Load");
    AppendMenuA(top, MF_STRING, 300, "quick");
    AppendMenuA(top, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(top, MF_STRING, 400, "exit");
  }
  // This reaches only what still hangs below top. A test that takes a submenu out must put it back
  // or destroy it itself.
  ~MenuTreeFixture() { DestroyMenu(top); }
};

std::string TextOf(HMENU menu, UINT item, UINT flags) {
  char buffer[64];
  GetMenuStringA(menu, item, buffer, sizeof buffer, flags);
  return buffer;
}

TEST(PopupMenuTest, ItemsAreFoundByCommandThroughSubmenusOrByPosition) {
  MenuTreeFixture menus;
  // Only plain commands have an id to give. Submenus, separators and positions past the end answer
  // -1; top has four items, so position 4 is the first one beyond.
  EXPECT_EQ(GetMenuItemID(menus.top, 1), 300u);
  EXPECT_EQ(GetMenuItemID(menus.top, 0), static_cast<UINT>(-1)) << "a submenu";
  EXPECT_EQ(GetMenuItemID(menus.top, 2), static_cast<UINT>(-1)) << "a separator";
  EXPECT_EQ(GetMenuItemID(menus.top, 4), static_cast<UINT>(-1));
  // The search by command goes down the tree: 201 lies two submenus below top, under "Load" and
  // "Page 1".
  EXPECT_EQ(TextOf(menus.top, 201, MF_BYCOMMAND), "slot 1");
  EXPECT_EQ(TextOf(menus.top, 3, MF_BYPOSITION), "exit");
  // Without a buffer the call just measures: "slot 1" has 6 characters, the closing zero not
  // counted.
  EXPECT_EQ(GetMenuStringA(menus.top, 201, nullptr, 0, MF_BYCOMMAND), 6);
  char shortBuffer[4];
  EXPECT_EQ(GetMenuStringA(menus.top, 201, shortBuffer, sizeof shortBuffer, MF_BYCOMMAND), 3);
  EXPECT_STREQ(shortBuffer, "slo") << "cut to fit, ended with a zero";
  // The answer is the flags alone: "Load" holds one item, and that count is not mixed into the
  // value.
  EXPECT_EQ(GetMenuState(menus.top, 0, MF_BYPOSITION), MF_POPUP);
  EXPECT_EQ(GetMenuState(menus.top, 2, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(menus.top, 999, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(GetMenuState(menus.top, 0, MF_BYCOMMAND), static_cast<UINT>(-1))
      << "a separator's id names nothing";
}

TEST(PopupMenuTest, GreyCheckAndDefaultStatesAnswerTheirPreviousValue) {
  MenuTreeFixture menus;
  // Each call answers the state from before its change, so the second one reports the grey set by
  // the first.
  EXPECT_EQ(EnableMenuItem(menus.top, 201, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(menus.top, 201, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(menus.top, 0, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(GetMenuState(menus.top, 0, MF_BYPOSITION), MF_POPUP | MF_GRAYED);
  // MF_BYCOMMAND is zero, so flags without MF_BYPOSITION search by command. A missing item answers
  // -1, because 0 would read as MF_ENABLED.
  EXPECT_EQ(EnableMenuItem(menus.top, 999, MF_GRAYED), static_cast<UINT>(-1));
  EXPECT_EQ(CheckMenuItem(menus.top, 300, MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(CheckMenuItem(menus.top, 300, MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(CheckMenuItem(menus.top, 999, MF_CHECKED), static_cast<DWORD>(-1));

  EXPECT_EQ(GetMenuDefaultItem(menus.page, FALSE, 0), static_cast<UINT>(-1));
  EXPECT_TRUE(SetMenuDefaultItem(menus.page, 200, FALSE));
  // This call names the item by position: position 1 is command 201, and the mark moves there from
  // 200. The queries below read the same item back both as an id and as a position.
  EXPECT_TRUE(SetMenuDefaultItem(menus.page, 1, TRUE)) << "one default per menu";
  EXPECT_EQ(GetMenuDefaultItem(menus.page, FALSE, 0), 201u);
  EXPECT_EQ(GetMenuDefaultItem(menus.page, TRUE, 0), 1u);
  EXPECT_EQ(GetMenuState(menus.page, 200, MF_BYCOMMAND), MF_STRING);
  // Unlike the grey and check calls, the default mark does not search submenus: 201 is below top,
  // not in it.
  EXPECT_FALSE(SetMenuDefaultItem(menus.top, 201, FALSE)) << "not in the menu itself";
  // An item of -1 clears the mark, and the query then answers -1 again.
  EXPECT_TRUE(SetMenuDefaultItem(menus.page, static_cast<UINT>(-1), FALSE));
  EXPECT_EQ(GetMenuDefaultItem(menus.page, FALSE, 0), static_cast<UINT>(-1));
}

TEST(PopupMenuTest, ItemsAreRewrittenRemovedAndInsertedInPlace) {
  MenuTreeFixture menus;
  // As a default mark is cleared: the item out and back at its place, text and all new.
  SetMenuDefaultItem(menus.page, 200, FALSE);
  // The command is looked up from top but removed from page, the submenu that holds it.
  ASSERT_TRUE(RemoveMenu(menus.top, 200, MF_BYCOMMAND));
  ASSERT_TRUE(InsertMenuA(menus.page, 0, MF_BYPOSITION | MF_STRING, 200, ""));
  EXPECT_EQ(GetMenuItemID(menus.page, 0), 200u);
  // The mark belonged to the removed item; the new item with the same id does not inherit it.
  EXPECT_EQ(GetMenuDefaultItem(menus.page, FALSE, 0), static_cast<UINT>(-1));
  ASSERT_TRUE(SetMenuItemPicture(menus.top, 200, MF_BYCOMMAND, kMenuPictureClose));
  // The rewrite replaces text and state, but the picture set just before has to survive it.
  ASSERT_TRUE(ModifyMenuA(menus.top, 200, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 200, "new"));
  EXPECT_EQ(TextOf(menus.page, 0, MF_BYPOSITION), "new");
  EXPECT_EQ(GetMenuState(menus.page, 0, MF_BYPOSITION), MF_GRAYED);
  EXPECT_EQ(GetMenuItemPicture(menus.page, 0, MF_BYPOSITION), kMenuPictureClose)
      << "the picture stays with the rewritten item";
  EXPECT_FALSE(SetMenuItemPicture(menus.top, 200, MF_BYCOMMAND, 3)) << "not a picture we lend";
  EXPECT_FALSE(SetMenuItemPicture(menus.top, 999, MF_BYCOMMAND, kMenuPictureClose));
  EXPECT_EQ(GetMenuItemPicture(menus.top, 999, MF_BYCOMMAND), kMenuPictureNone);

  // By command, the new item goes in front of the named one. By position, -1 appends, while a
  // position past the end, such as 9 here, is refused.
  EXPECT_TRUE(InsertMenuA(menus.top, 400, MF_BYCOMMAND | MF_STRING, 350, "before exit"));
  EXPECT_TRUE(InsertMenuA(menus.top, static_cast<UINT>(-1), MF_BYPOSITION, 500, "last"));
  EXPECT_FALSE(InsertMenuA(menus.top, 9, MF_BYPOSITION, 600, "beyond"));
  EXPECT_FALSE(InsertMenuA(menus.page, 0, MF_BYPOSITION | MF_POPUP,
                           reinterpret_cast<UINT_PTR>(menus.load), "loop"))
      << "a menu inside itself";
  // In order: the "Load" submenu, "quick", the separator, the item put before "exit", "exit" and
  // "last". The refused insertions must have left nothing behind.
  const std::vector<UINT> ids = {static_cast<UINT>(-1), 300, static_cast<UINT>(-1), 350, 400, 500};
  ASSERT_EQ(GetMenuItemCount(menus.top), static_cast<int>(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i)
    EXPECT_EQ(GetMenuItemID(menus.top, static_cast<int>(i)), ids[i]) << i;

  // Removing leaves the submenu to the caller; deleting destroys it.
  ASSERT_TRUE(RemoveMenu(menus.top, 0, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(menus.load), 1);
  // Put back so that load belongs to top again and goes with it when the fixture is destroyed.
  ASSERT_TRUE(InsertMenuA(menus.top, 0, MF_BYPOSITION | MF_POPUP,
                          reinterpret_cast<UINT_PTR>(menus.load), "Load"));
  ASSERT_TRUE(DeleteMenu(menus.load, 0, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(menus.page), -1);
  // load lost its only item to the deletion above, so position 0 no longer exists.
  EXPECT_FALSE(DeleteMenu(menus.load, 0, MF_BYPOSITION));
  EXPECT_FALSE(RemoveMenu(menus.top, 999, MF_BYCOMMAND));
}

}  // namespace
