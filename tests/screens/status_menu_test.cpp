// The status menu over the sample pack and the sample player's two characters on the headless
// device: the group tabs by the save switches, the other character's tab, the remembered page and
// bad remembered states, the item group of an empty store, moving over the group tabs, the two
// cancels, the notices that refresh the save image, the sub tabs, and the opener of the script.
#include "screens/status_menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "core/pointer_state.h"
#include "core/process.h"
#include "gamedata/btl_text.h"
#include "gamedata/item_display_name.h"
#include "gamedata/player/unit.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "media/fonts/d3d_font.h"
#include "menu2/interface_draw_states.h"
#include "menu2/ui_pointer.h"
#include "modes/button_key.h"
#include "modes/title_selector.h"
#include "platform/text/cp932.h"
#include "scenario/switches.h"
#include "screens/config_pages.h"
#include "screens/install_game_screens.h"
#include "screens/item_selector_phase_l2.h"
#include "services/game_screens.h"
#include "services/save_menus.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/screens/item_page_fixture.h"

namespace screens_test {
namespace {

using namespace orvane::usual;
using orvane::button_t;
using orvane::buttons_t;
using orvane::item_id;

constexpr item_id kOldMap{50, 0, 0};  // kind 5: tab list 5

POINT g_pointer{0, 0};
std::vector<POINT> g_placed;
bool g_can_open = true;
int g_saves = 0, g_loads = 0, g_pushes = 0;

class StatusMenuTest : public ItemPageDevice {
 protected:
  void SetUp() override {
    ItemPageDevice::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    using modes_test::ImageRecord;
    // The group tabs stand in a column, 50 apart, each 60 x 40.
    for (uint32_t group = 0; group < 6; ++group)
      images().push_back(ImageRecord(405 + group, 60, 40, "screens_button.png", 0,
                                     -50.0f * static_cast<float>(group)));
    std::sort(images().begin(), images().end(),
              [](const auto& a, const auto& b) { return a.image_id < b.image_id; });
    saved_pointer_ = UiPointer;
    UiPointer.position = [](POINT* out) {
      *out = g_pointer;
      return true;
    };
    UiPointer.place = [](POINT at) {
      g_pointer = at;
      g_placed.push_back(at);
    };
    saved_save_menus_ = SaveMenusServices();
    g_can_open = true;
    g_saves = g_loads = g_pushes = 0;
    g_placed.clear();
    SaveMenusServices().can_open_system_menu = [] { return g_can_open; };
    SaveMenusServices().open_save_menu = [](int32_t) { return ++g_saves, true; };
    SaveMenusServices().open_load_menu = [](int32_t) { return ++g_loads, true; };
    SaveMenusServices().PushGameData = [](const char*, const char*, bool) { return ++g_pushes, 0; };
    SetSystemFlag(0, true);
    SetSystemFlag(1, true);
    clear_users();
    user = current_user();
  }
  void TearDown() override {
    ReleaseAllProcesses();
    UiPointer = saved_pointer_;
    SaveMenusServices() = saved_save_menus_;
    user.reset();
    clear_users();
    ItemPageDevice::TearDown();
  }

  status_menu_t* Open(int32_t race = 10) {
    sounds.clear();
    return new status_menu_t(race);
  }
  static status_menu_phase_t& StatusPage(status_menu_t& menu) {
    for (const auto& page : menu.all_pages())
      if (auto* status = dynamic_cast<status_menu_phase_t*>(page.get())) return *status;
    throw std::logic_error("no status page");
  }
  static button_t* GroupTab(status_menu_t& menu, int32_t group) {
    buttons_t& buttons = *StatusPage(menu).buttons;
    for (button_t& button : buttons) {
      const auto* record = key_as<bs_phase_t::group_data_t>(button.key);
      if (record != nullptr && record->group == group) return &button;
    }
    return nullptr;
  }
  static page_key_t Shown(status_menu_t& menu) {
    const auto page = menu.current_page();
    return page ? page_key_t{page->group, page->tab} : page_key_t{-1, -1};
  }
  // Clicks a group tab from the status page.
  static void ClickGroup(status_menu_t& menu, int32_t group) {
    button_t* tab = GroupTab(menu, group);
    ASSERT_NE(tab, nullptr);
    StatusPage(menu).on_click(true, tab);
  }
  // The status page alone on a white frame of the back buffer.
  void DrawPage(status_menu_phase_t& page) {
    device_->BeginScene();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xffffffff, 1.0f, 0);
    SetBlendedPointDrawing(device_);
    page.draw();
    device_->EndScene();
  }
  void Own(item_id id, int32_t count) {
    auto& stock = user->stock_for_write(id);
    stock.count = stock.total = count;
    stock.had = true;
  }
  // A remembered "dialog" state with the group and tab as numbers, or as a text and an array.
  void Remember(double group, double tab, bool wrong_types = false) {
    using orvane::j2b::value_t;
    value_t state;
    state.reset_type(orvane::j2b::type_object);
    value_t group_value, tab_value;
    if (wrong_types) {
      group_value.set_string("1");
      tab_value.reset_type(orvane::j2b::type_array);
    } else {
      group_value.set_number(group);
      tab_value.set_number(tab);
    }
    state.set_member("select_group", group_value);
    state.set_member("select_tab", tab_value);
    auto document = std::make_shared<value_t>();
    document->reset_type(orvane::j2b::type_object);
    document->set_member("dialog", state);
    user->dialog_documents[MENUTYPE_Status] = document;
  }

  std::shared_ptr<user_t> user;
  UiPointerAccess saved_pointer_{};
  save_menus_services saved_save_menus_{};
};

TEST_F(StatusMenuTest, SaveAndLoadTabsFollowTheSwitchesAndTheSystemMenu) {
  struct row_t {
    bool can_open, save, load;
    bool save_present, load_present;
  };
  for (const row_t row :
       {row_t{true, true, true, true, true}, row_t{true, false, true, false, true},
        row_t{true, true, false, true, false}, row_t{false, true, true, false, false}}) {
    g_can_open = row.can_open;
    SetSystemFlag(1, row.save);
    SetSystemFlag(0, row.load);
    g_saves = g_loads = 0;
    status_menu_t* menu = Open();
    EXPECT_EQ(GroupTab(*menu, 2) != nullptr, row.save_present) << row.can_open << row.save;
    EXPECT_EQ(GroupTab(*menu, 3) != nullptr, row.load_present) << row.can_open << row.load;
    if (row.load_present) {
      ClickGroup(*menu, 3);
      EXPECT_EQ(g_loads, 1);
      EXPECT_EQ(sounds.back(), "se001");
    }
    if (row.save_present) {
      ClickGroup(*menu, 2);
      EXPECT_EQ(g_saves, 1);
    }
    menu->close(0);
  }
}

// The save picture is taken as the menu opens, from the frame of the hall alone; the save or load
// tab clicked is no longer the pointed one once the menu over this one takes the pointer, so that
// only the shown page's tab stays lit when it closes.
TEST_F(StatusMenuTest, OpeningTakesTheSavePictureAndASaveTabLeavesOnlyThePageLit) {
  static int pictures = 0;
  pictures = 0;
  SaveMenusServices().TakeOwnHallThumbnail = [] { ++pictures; };
  status_menu_t* menu = Open();
  EXPECT_EQ(pictures, 1);
  for (const int32_t group : {2, 3}) {
    menu->pointed_group = group;  // the pointer on the tab as it is clicked
    ClickGroup(*menu, group);
    EXPECT_EQ(menu->pointed_group, 6) << group;
    EXPECT_EQ(menu->current_group, 0) << group;
  }
  EXPECT_EQ(g_saves + g_loads, 2);
  menu->close(0);
}

TEST_F(StatusMenuTest, TheOtherCharacterTabSwitchesBetweenTheTwoRaces) {
  status_menu_t* menu = Open(10);
  ASSERT_NE(menu->unit, nullptr);
  EXPECT_EQ(menu->unit->race(), 10);
  ClickGroup(*menu, 5);
  EXPECT_EQ(menu->unit->race(), 20);
  EXPECT_EQ(menu->state_words[0], 20);
  EXPECT_EQ(sounds.back(), "se001");
  EXPECT_EQ(StatusPage(*menu).panel.unit, menu->unit) << "the page heard of it";
  ClickGroup(*menu, 5);
  EXPECT_EQ(menu->unit->race(), 10);
  menu->close(0);

  user->units.erase(20);
  menu = Open(10);
  ClickGroup(*menu, 5);
  EXPECT_EQ(menu->unit->race(), 10);
  EXPECT_EQ(sounds.back(), "se003");
  menu->close(0);
  // A race without a character falls back to race 10.
  menu = Open(20);
  EXPECT_EQ(menu->unit->race(), 10);
  menu->close(0);
}

TEST_F(StatusMenuTest, TheRememberedPageOpensWhenItStillExistsElseTheStatusPage) {
  struct row_t {
    double group, tab;
    bool wrong_types, holds_map;
    int32_t shown_group, shown_tab;
  };
  for (const row_t row :
       {row_t{1, 5, false, true, 1, 5}, row_t{1, 5, false, false, 0, 0},
        row_t{1.9, 5.7, false, true, 1, 5}, row_t{1, 5, true, true, 0, 0},
        row_t{3, 0, false, true, 0, 0}, row_t{0, 12, false, true, 0, 12},
        // Numbers no int holds are as good as missing.
        row_t{1e20, NAN, false, true, 0, 0}, row_t{-1e300, 1e20, false, true, 0, 0}}) {
    user->items.clear();
    if (row.holds_map) Own(kOldMap, 1);
    Remember(row.group, row.tab, row.wrong_types);
    status_menu_t* menu = Open();
    const page_key_t shown = Shown(*menu);
    EXPECT_EQ(shown.group, row.shown_group)
        << row.group << ", " << row.tab << ", " << row.holds_map;
    EXPECT_EQ(shown.tab, row.shown_tab) << row.group << ", " << row.tab << ", " << row.holds_map;
    menu->close(0);
  }
  // A dialog member that is no object.
  auto document = std::make_shared<orvane::j2b::value_t>();
  document->reset_type(orvane::j2b::type_object);
  orvane::j2b::value_t seven;
  seven.set_number(7);
  document->set_member("dialog", seven);
  user->dialog_documents[MENUTYPE_Status] = document;
  status_menu_t* menu = Open();
  EXPECT_EQ(Shown(*menu).group, 0);
  EXPECT_EQ(Shown(*menu).tab, 0);
  menu->close(0);
}

TEST_F(StatusMenuTest, TheShownPageIsStoredWhenTheMenuCloses) {
  Own(kOldMap, 1);
  status_menu_t* menu = Open();
  ASSERT_TRUE(menu->select_group_page({1, 5}));
  menu->close(1);
  ASSERT_EQ(FindProcess("status_menu"), nullptr);
  menu = Open();
  EXPECT_EQ(Shown(*menu).group, 1);
  EXPECT_EQ(Shown(*menu).tab, 5);
  menu->close(0);
}

TEST_F(StatusMenuTest, AnEmptyStoreStillHasOneItemPageAndNoPadHasNoPadTab) {
  user->items.clear();
  status_menu_t* menu = Open();
  std::vector<int32_t> item_tabs, status_tabs;
  for (const auto& page : menu->all_pages())
    (page->group == 1 ? item_tabs : status_tabs).push_back(page->tab);
  std::sort(status_tabs.begin(), status_tabs.end());
  EXPECT_EQ(item_tabs, std::vector<int32_t>{1});
  EXPECT_EQ(status_tabs, (std::vector<int32_t>{0, 10, 12}));
  menu->close(0);
}

// The character's page stands on the menu's own book, whose recesses and captions belong to it;
// the item lists on the plain list book, so that none of the page's captions show without numbers.
TEST_F(StatusMenuTest, TheCharacterPageHasTheMenuBookAndTheItemPagesTheListBook) {
  using modes_test::ImageRecord;
  images().push_back(ImageRecord(500, 80, 48, "screens_button.png"));
  images().push_back(ImageRecord(550, 80, 44, "screens_button.png"));
  std::sort(images().begin(), images().end(),
            [](const auto& a, const auto& b) { return a.image_id < b.image_id; });
  status_menu_t* menu = Open();
  std::map<int32_t, std::set<uint32_t>> backdrops;
  for (const auto& page : menu->all_pages())
    backdrops[page->group].insert(page->backdrop.image ? page->backdrop.image->image_id : 0);
  EXPECT_EQ(backdrops[0], std::set<uint32_t>{500});
  EXPECT_EQ(backdrops[1], std::set<uint32_t>{550});
  menu->close(0);
}

// An owned unique item shows the owned word in place of a count: the word must fit the room the
// list leaves right of the amount column, or the list's edge cuts it.
TEST_F(StatusMenuTest, TheOwnedWordOfAUniqueItemFitsTheAmountColumn) {
  user->items.clear();
  Own({50, 0, 0}, 1);
  status_menu_t* menu = Open();
  std::shared_ptr<item_selector_phase_l2_t> page;
  for (const auto& shown : menu->all_pages())
    if (shown->group == 1) page = std::dynamic_pointer_cast<item_selector_phase_l2_t>(shown);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->list->GetFont(), nullptr);
  const std::string word = orvane::btl_text(7, "");
  ASSERT_FALSE(word.empty());
  int32_t width = 0, height = 0;
  page->list->GetFont()->GetTextExtent(word.c_str(), &width, &height);
  const menu2::CellRect row = page->list->GetCellRect({0, 0});
  EXPECT_LE(page->amount_column + static_cast<float>(width), row.right - row.left)
      << Cp932ToUtf8(word);
  page.reset();  // the menu owns its pages
  menu->close(0);
}

// The item list taken up from the status page describes its cursor's row at once, before the
// pointer reaches the list.
TEST_F(StatusMenuTest, TheItemTabShowsTheCursorRowInTheDetailAtOnce) {
  user->items.clear();
  Own({40, 0, 0}, 3);
  status_menu_t* menu = Open();
  ClickGroup(*menu, 1);
  auto* page = dynamic_cast<item_selector_phase_l1_t*>(menu->current_page().get());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->detail.name_text(), orvane::item_name(orvane::resolve_item({40, 0, 0})));
  menu->close(0);
}

TEST_F(StatusMenuTest, UpAndDownMoveOverThePresentGroupTabs) {
  SetSystemFlag(1, false);  // group 2 absent
  status_menu_t* menu = Open();
  buttons_t& buttons = *StatusPage(*menu).buttons;
  const auto point_at = [&](int32_t group) {
    const auto [left, top, right, bottom] = GroupTab(*menu, group)->bounds();
    g_pointer = {static_cast<LONG>((left + right) / 2), static_cast<LONG>((top + bottom) / 2)};
  };
  const auto inside = [&](int32_t group) {
    const auto [left, top, right, bottom] = GroupTab(*menu, group)->bounds();
    return g_pointer.x >= left && g_pointer.x < right && g_pointer.y >= top && g_pointer.y < bottom;
  };
  point_at(3);
  EXPECT_TRUE(menu->navigate_group_tabs(2, buttons));
  EXPECT_TRUE(inside(4));
  point_at(3);
  EXPECT_TRUE(menu->navigate_group_tabs(1, buttons));
  EXPECT_TRUE(inside(3)) << "group 2 is absent";
  EXPECT_TRUE(menu->navigate_group_tabs(4, buttons));
  EXPECT_FALSE(menu->navigate_group_tabs(3, buttons));
  g_pointer = {-100, -100};
  EXPECT_FALSE(menu->navigate_group_tabs(2, buttons)) << "over no group tab";
  menu->close(0);
}

TEST_F(StatusMenuTest, AFirstCancelPutsBackWhatThePageHoldsTheSecondCloses) {
  status_menu_t* menu = Open();
  for (int i = 0; i < 2; ++i) menu->update_mode(0.02);
  StatusPage(*menu).open_title_page();
  menu->on_input(kEscapeCommand);
  ASSERT_NE(FindProcess("status_menu"), nullptr);
  EXPECT_EQ(StatusPage(*menu).sub_phase, nullptr);
  EXPECT_EQ(sounds.back(), "se002");
  menu->on_input(kEscapeCommand);
  EXPECT_EQ(FindProcess("status_menu"), nullptr);
  EXPECT_EQ(user->dialog_states[MENUTYPE_Status].results[0], 10) << "the race shown last";
}

TEST_F(StatusMenuTest, NoticesRefreshTheSaveImageAndSubTabsOpenByKey) {
  images().push_back(modes_test::ImageRecord(510, 96, 48, "screens_button.png", 0, -40));
  std::sort(images().begin(), images().end(),
            [](const auto& a, const auto& b) { return a.image_id < b.image_id; });
  status_menu_t* menu = Open();
  // The keyboard starter's tab takes the pointer; no tab has key 13.
  EXPECT_TRUE(menu->move_pointer_to_sub_tab(12));
  EXPECT_FALSE(menu->move_pointer_to_sub_tab(13));
  menu->notify_stats_changed();
  menu->notify_slots_changed();
  EXPECT_EQ(g_pushes, 2);
  EXPECT_FALSE(menu->open_sub_tab(13));
  ASSERT_TRUE(menu->open_sub_tab(12));
  EXPECT_NE(dynamic_cast<key_config_phase_t*>(menu->top_phase().get()), nullptr);
  EXPECT_EQ(menu->groups.size(), 2u);
  menu->close(0);
}

TEST_F(StatusMenuTest, ASubTabShowsTheCharacterShownAndACancelReturnsToTheStatusPage) {
  images().push_back(modes_test::ImageRecord(510, 96, 48, "screens_button.png", 0, -40));
  std::sort(images().begin(), images().end(),
            [](const auto& a, const auto& b) { return a.image_id < b.image_id; });
  status_menu_t* menu = Open(20);
  std::shared_ptr<bs_phase_t> starter;
  for (const auto& page : menu->all_pages())
    if (page->tab == 12) starter = page;
  ASSERT_NE(starter, nullptr);
  EXPECT_EQ(StatusPage(*menu).select_page(*starter), 1);
  auto* sub_tab = dynamic_cast<key_config_phase_t*>(menu->top_phase().get());
  ASSERT_NE(sub_tab, nullptr) << "switching to the starter opened its sub tab";
  EXPECT_EQ(sub_tab->panel.unit, menu->unit);
  EXPECT_EQ(sub_tab->panel.unit->race(), 20);
  sounds.clear();
  CursorTarget = {-1, -1};
  menu->on_input(kEscapeCommand);
  EXPECT_EQ(menu->groups.size(), 1u);
  ASSERT_NE(menu->current_page(), nullptr);
  EXPECT_EQ(menu->current_page()->tab, 0);
  EXPECT_EQ(menu->current_group, 0);
  EXPECT_EQ(sounds, std::vector<std::string>{"se002"});
  // The pointer goes back to the keyboard starter's tab.
  const auto tab = std::find_if(
      menu->current_page()->buttons->begin(), menu->current_page()->buttons->end(),
      [&](button_t& button) { return menu->page_of_key(button.key) == starter.get(); });
  ASSERT_NE(tab, menu->current_page()->buttons->end());
  const auto [left, top, right, bottom] = tab->bounds();
  const POINT aim = CursorTarget.x >= 0 ? CursorTarget : g_pointer;
  EXPECT_TRUE(aim.x >= left && aim.x < right && aim.y >= top && aim.y < bottom);
  menu->close(0);
}

TEST_F(StatusMenuTest, ThePageTabShowsTheBadgeTheGroupHighlightsAndThePreviewOfTheOtherTab) {
  using modes_test::ImageRecord;
  // Drawn at the tab anchor (904, 284): the highlights of groups 0 and 1 and race 10's badge and
  // preview of the other character, each in a colour and a place of its own.
  constexpr D3DCOLOR kHigh0 = 0xffe0e020, kHigh1 = 0xff20e020, kBadge = 0xff2020e0,
                     kPreview = 0xffe02020;
  images().push_back(ImageRecord(411, 40, 20, "status_high0.png", -300, -200));
  images().push_back(ImageRecord(412, 40, 20, "status_high1.png", -300, -150));
  images().push_back(ImageRecord(504, 20, 20, "status_badge.png", -300, -100));
  images().push_back(ImageRecord(505, 20, 20, "status_preview.png", -300, -50));
  std::sort(images().begin(), images().end(),
            [](const auto& a, const auto& b) { return a.image_id < b.image_id; });
  WriteSolidPicture("status_high0.png", 40, 20, kHigh0);
  WriteSolidPicture("status_high1.png", 40, 20, kHigh1);
  WriteSolidPicture("status_badge.png", 20, 20, kBadge);
  WriteSolidPicture("status_preview.png", 20, 20, kPreview);
  status_menu_t* menu = Open(10);
  status_menu_phase_t& page = StatusPage(*menu);
  const auto frame = [&] {
    DrawPage(page);
    const auto pixels = ReadBackBuffer();
    return std::array<D3DCOLOR, 4>{pixels[94 * 1024 + 624], pixels[144 * 1024 + 624],
                                   pixels[194 * 1024 + 614], pixels[244 * 1024 + 614]};
  };
  // The current group is highlighted, the pointer is over no group tab.
  g_pointer = {-100, -100};
  EXPECT_EQ(frame(), (std::array<D3DCOLOR, 4>{kHigh0, 0xffffffff, kBadge, 0xffffffff}));
  // Over group 1's tab: its highlight too.
  menu->on_tab_hover(page.buttons.get(), GroupTab(*menu, 1));
  EXPECT_EQ(frame(), (std::array<D3DCOLOR, 4>{kHigh0, kHigh1, kBadge, 0xffffffff}));
  // Over the other character's tab: the preview, and no highlight of group 5.
  const auto [left, top, right, bottom] = GroupTab(*menu, 5)->bounds();
  g_pointer = {static_cast<LONG>((left + right) / 2), static_cast<LONG>((top + bottom) / 2)};
  menu->on_tab_hover(page.buttons.get(), GroupTab(*menu, 5));
  EXPECT_EQ(menu->pointed_group, 5);
  EXPECT_EQ(frame(), (std::array<D3DCOLOR, 4>{kHigh0, 0xffffffff, kBadge, kPreview}));
  media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR, "status_menu_tabs.png");
  menu->close(0);
}

TEST_F(StatusMenuTest, TheScriptOpenerShowsTheRaceOrFallsBack) {
  InstallGameScreenServices();
  user->units.erase(20);
  CProcess* opened = GameScreensServices().CreateStatusMenu(20);
  auto* menu = dynamic_cast<status_menu_t*>(opened);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->unit->race(), 10);
  EXPECT_EQ(menu->kind, MENUTYPE_Status);
  menu->close(0);
}

TEST_F(StatusMenuTest, TheTitleSelectorStandsOnTheCanvasBottom) {
  const double saved_scale = CanvasScale;
  const RECT saved_letterbox = LetterboxRect;
  CanvasScale = 1.125;
  LetterboxRect = {10, 20, 1034, 596};
  const title_selector_origin_t origin = title_selector_origin();
  EXPECT_EQ(origin.user, current_user());
  EXPECT_EQ(origin.x, 584.0f);  // 10 + 573.75
  EXPECT_EQ(origin.y, 596.0f);
  CanvasScale = saved_scale;
  LetterboxRect = saved_letterbox;
}

}  // namespace
}  // namespace screens_test
