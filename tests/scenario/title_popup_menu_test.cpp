// The title's popup menu: which menu it shows, and the GDI mode around it, nested popups included.
#include "scenario/title_popup_menu.h"

#include "tests/scenario/title_popup_fixture.h"

namespace {

TEST_F(TitlePopupFixture, ShowsTheLoadMenuPausedAndNestsOneGdiModeInAnother) {
  shell.mainMenu = menu_.bar;
  std::vector<HMENU> shown;
  std::vector<int> depths;
  SetPopupMenuHook([&](HMENU menu) -> UINT_PTR {
    shown.push_back(menu);
    depths.push_back(shell.gdiDepth);
    const bool outer = shown.size() == 1;
    if (outer) ShowTitlePopupMenu(window_);  // a second request while it is open
    return outer ? 40300 : 0;
  });
  ShowTitlePopupMenu(window_);
  EXPECT_EQ(shown, (std::vector<HMENU>{menu_.load, menu_.load}));
  EXPECT_EQ(depths, (std::vector<int>{1, 2}));
  EXPECT_EQ(shell.gdiChanges, (std::vector<int>{1, 1, -1, -1}));
  EXPECT_EQ(Commands(), std::vector<WPARAM>{40300}) << "from the submenu's submenu";
}

TEST_F(TitlePopupFixture, WithoutTheSubmenuNothingShowsAndNothingPauses) {
  int tracked = 0;
  SetPopupMenuHook([&](HMENU) -> UINT_PTR {
    ++tracked;
    return 40200;
  });
  ShowTitlePopupMenu(window_);  // no main menu yet
  const HMENU flat = CreateMenu();
  AppendMenuA(flat, MF_STRING, 40001, "Quit");
  shell.mainMenu = flat;
  ShowTitlePopupMenu(window_);  // its first item opens no submenu
  DestroyMenu(flat);
  EXPECT_EQ(tracked, 0);
  EXPECT_TRUE(shell.gdiChanges.empty());
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
