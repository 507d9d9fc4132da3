// Book dialogs: where the book and its tabs stand, the tab buttons (none for a group's home page,
// hit areas inside the pictures, other groups' tabs hidden, group tabs left as made), clicks on the
// shown page's tab and on group tabs, the smallest tab of a group compared unsigned, a page selecting
// itself, where list pages put their lists, when they report their cursor, the "dialog" state
// kept in the player's data through a save and a load, and the hall's save picture taken as a book
// opens.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gamedata/player/player_document.h"
#include "menu2/widget_tree.h"
#include "modes/button_key.h"
#include "services/save_menus.h"
#include "tests/gamedata/player_tables.h"
#include "tests/modes/test_book.h"

namespace book_test {
namespace {

class Books : public BookDevice {
 protected:
  test_book_t* Open(screen_point_t position = {0.0f, 0.0f}, uint32_t background = kBackground) {
    return new test_book_t(position, background);
  }
  // The button keyed by the record in the page's set, or null.
  static orvane::button_t* Button(bs_phase_t& page, const orvane::virtual_t& record) {
    const auto found = page.buttons->find(button_key(record));
    return found == page.buttons->end() ? nullptr : &*found;
  }
  void Click(bs_phase_t& page, const orvane::virtual_t& record) {
    orvane::button_t* button = Button(page, record);
    ASSERT_NE(button, nullptr);
    page.on_click(true, button);
  }
};

TEST_F(Books, FiveTabsStandInARowWithAGapBeforeTheFourth) {
  test_book_t* book = Open();
  const float lefts[] = {100, 215, 330, 485, 600};
  for (int32_t n = 0; n < 5; ++n) {
    const tab_images_t tab = book->place_tab(n, kTabA, kTabB);
    EXPECT_EQ(tab.slots[tab_images_t::normal].x - book->origin.x, lefts[n]) << n;
    EXPECT_EQ(tab.slots[tab_images_t::current].x, tab.slots[tab_images_t::normal].x) << n;
    EXPECT_EQ(tab.slots[tab_images_t::normal].y, book->origin.y) << n;
    for (const auto raised : {tab_images_t::normal_hovered, tab_images_t::current_hovered}) {
      EXPECT_EQ(tab.slots[raised].x, tab.slots[tab_images_t::normal].x) << n;
      EXPECT_EQ(tab.slots[raised].y - book->origin.y, -10.0f) << n;
    }
  }
}

TEST_F(Books, ATabWithOneImageShowsItInEverySlot) {
  test_book_t* book = Open();
  struct Case {
    uint32_t a, b;
    const imageinf_t* expected;
  };
  for (const Case& c :
       {Case{kTabA, kTabB, nullptr}, Case{kMissing, kTabB, &images()[4]},
        Case{kTabOnlyA, kMissing, &images()[2]}, Case{kMissing, kMissing, nullptr}}) {
    const tab_images_t tab = book->place_tab(1, c.a, c.b);
    if (c.expected == nullptr && c.a == kTabA) {
      EXPECT_EQ(tab.slots[tab_images_t::normal].image->image_id, kTabA);
      EXPECT_EQ(tab.slots[tab_images_t::current_hovered].image->image_id, kTabB);
      continue;
    }
    for (const auto& slot : tab.slots) EXPECT_EQ(slot.image, c.expected) << c.a << " " << c.b;
  }
}

TEST_F(Books, TheBookStandsOnTheLetterboxBottom) {
  struct Case {
    RECT letterbox;
    double scale;
    screen_point_t position;
    uint32_t background;
    screen_point_t origin;
  };
  const Case cases[] = {
      {{0, 0, 1024, 576}, 1.0, {0, 0}, kBackground, {0, 276}},
      {{0, 12, 1024, 588}, 1.0, {0, 0}, kBackground, {0, 288}},
      {{30, 0, 1054, 576}, 1.0, {100, -6}, kBackground, {130, 270}},
      {{0, 0, 2048, 1152}, 2.0, {40, 0}, kBackground, {80, 552}},
      // Without its picture, or a height, the book stands against the letterbox's top edge.
      {{0, 12, 1024, 588}, 1.0, {10, 20}, kMissing, {10, 32}},
      {{0, 12, 1024, 588}, 1.0, {10, 20}, kNoHeight, {10, 32}},
  };
  for (const Case& c : cases) {
    LetterboxRect = c.letterbox;
    CanvasScale = c.scale;
    test_book_t* book = Open(c.position, c.background);
    EXPECT_EQ(book->origin.x, c.origin.x) << c.letterbox.top << " " << c.scale;
    EXPECT_EQ(book->origin.y, c.origin.y) << c.letterbox.top << " " << c.scale;
    EXPECT_EQ(book->tab_origin.x, c.origin.x + 100.0f * static_cast<float>(c.scale));
    EXPECT_EQ(book->hover_offset.y, -10.0f * static_cast<float>(c.scale));
    EXPECT_EQ(book->make_tab_def().x, c.origin.x);
    EXPECT_EQ(book->make_alt_tab_def().image, nullptr);  // the table has no image 550
    book->close(0);
  }
}

TEST_F(Books, EveryTabButAHomePageGetsAButtonInsideItsPicture) {
  test_book_t* book = Open();
  const auto home = book->add_page(0, 0);
  const auto first = book->add_page(0, 1);
  const auto second = book->add_page(0, 2);
  EXPECT_EQ(home->refreshes, 0);
  book->layout_tabs({});
  book->layout_tabs({});  // a second layout rewrites the buttons and refreshes nothing
  for (const auto& page : {home, first, second}) {
    EXPECT_EQ(page->refreshes, 1);
    EXPECT_EQ(page->buttons->buttons.size(), 2u);
    EXPECT_EQ(Button(*page, *home), nullptr);
    ASSERT_NE(Button(*page, *second), nullptr);
    // The tab's picture, 96 x 48 hanging 40 above the top edge (its bounds lie on pixel centres,
    // half a pixel up and left), shrunk by an eighth on every side.
    const auto [left, top, right, bottom] = Button(*page, *second)->bounds();
    EXPECT_EQ(left, 329.5f + 12.0f);
    EXPECT_EQ(right, 329.5f + 96.0f - 12.0f);
    EXPECT_EQ(top, 235.5f + 6.0f);
    EXPECT_EQ(bottom, 235.5f + 48.0f - 6.0f);
  }
  // The last page opened lies in front: the first layout activated it.
  EXPECT_EQ(book->current_page(), second);
  EXPECT_TRUE(second->active);
  EXPECT_TRUE(second->buttons->enabled);
  EXPECT_FALSE(home->buttons->shown);
  book->close(0);
}

TEST_F(Books, TheShownPagesTabLeadsToItsGroupsHomePage) {
  test_book_t* book = Open();
  const auto home = book->add_page(0, 0);
  const auto first = book->add_page(0, 1);
  book->layout_tabs({});
  ASSERT_TRUE(book->select_group_page({0, 1}));
  ASSERT_EQ(book->current_page(), first);
  EXPECT_TRUE(sounds.empty());  // selecting from the program is silent

  Click(*first, *first);
  EXPECT_EQ(book->current_page(), home);
  EXPECT_EQ(sounds, std::vector<std::string>{"se001"});
  EXPECT_EQ(book->remembered_tabs[0], 0);
  book->close(0);
}

TEST_F(Books, TheShownPagesTabWithoutAHomePageRefuses) {
  test_book_t* book = Open();
  const auto first = book->add_page(0, 1);
  book->add_page(0, 2);
  book->layout_tabs({});
  ASSERT_TRUE(book->select_group_page({0, 1}));
  Click(*first, *first);
  EXPECT_EQ(book->current_page(), first);
  EXPECT_EQ(sounds, std::vector<std::string>{"se003"});
  book->close(0);
}

TEST_F(Books, APageSelectingItselfOnlySoundsAndAnotherSwitches) {
  test_book_t* book = Open();
  const auto home = book->add_page(0, 0);
  const auto first = book->add_page(0, 1);
  book->layout_tabs({});
  ASSERT_TRUE(book->select_group_page({0, 0}));
  EXPECT_EQ(home->select_page(*home), -1);
  EXPECT_EQ(book->current_page(), home);
  EXPECT_EQ(home->select_page(*first), 1);
  EXPECT_EQ(book->current_page(), first);
  EXPECT_EQ(book->remembered_tabs[0], 1);
  EXPECT_EQ(sounds, (std::vector<std::string>{"se001", "se001"}));

  // Under a sub-dialog the pages cannot switch; the page below is still the one shown.
  auto sub = std::make_shared<drawable_phase_t>(book);
  book->push_group(sub);
  EXPECT_EQ(first->select_page(*home), 0);
  EXPECT_EQ(book->current_page(), first);
  EXPECT_FALSE(book->open_page(std::make_shared<test_page_t>(book, page_desc_t{})));
  EXPECT_FALSE(book->open_page(nullptr));
  book->close(0);
}

TEST_F(Books, AGroupNeverShownOpensAtItsSmallestTabComparedUnsigned) {
  test_book_t* book = Open();
  book->add_page(0, 0);
  const auto minus_one = book->add_page(1, -1);
  const auto one = book->add_page(1, 1);
  const auto two = book->add_page(1, 2);
  book->layout_tabs({});
  EXPECT_FALSE(book->select_group(7));
  ASSERT_TRUE(book->select_group(1));
  EXPECT_EQ(book->current_page(), one);
  ASSERT_TRUE(book->select_group_page({1, 2}));
  ASSERT_TRUE(book->select_group(0));
  ASSERT_TRUE(book->select_group(1));  // the remembered tab wins
  EXPECT_EQ(book->current_page(), two);
  EXPECT_TRUE(sounds.empty());
  book->close(0);
}

TEST_F(Books, OtherGroupsTabsAreHiddenAndGroupTabsStayAsMade) {
  test_book_t* book = Open();
  const auto home0 = book->add_page(0, 0);
  const auto tab0 = book->add_page(0, 1);
  const auto home1 = book->add_page(1, 0);
  const auto tab1 = book->add_page(1, 1);
  const bs_phase_t::group_data_t group0(0), group1(1);
  std::vector<orvane::button_t> group_tabs;
  for (const auto* record : {&group0, &group1}) {
    group_tabs.push_back(orvane::button_t::with_id(button_key(*record), 0, nullptr, {}));
  }
  group_tabs[1].shown = 0;  // the book hides this one itself
  book->layout_tabs(group_tabs);
  ASSERT_TRUE(book->select_group_page({0, 0}));

  ASSERT_EQ(book->current_page(), home0);
  EXPECT_TRUE(Button(*home0, *tab0)->shown && Button(*home0, *tab0)->enabled);
  EXPECT_FALSE(Button(*home0, *tab1)->shown || Button(*home0, *tab1)->enabled);
  EXPECT_TRUE(Button(*home0, group0)->shown);
  EXPECT_FALSE(Button(*home0, group1)->shown);
  EXPECT_TRUE(Button(*home0, group0)->selected);
  EXPECT_FALSE(Button(*home0, group1)->selected);

  Click(*home0, group1);
  EXPECT_EQ(book->current_page(), home1);
  EXPECT_EQ(sounds, std::vector<std::string>{"se001"});
  EXPECT_TRUE(Button(*home1, *tab1)->shown);
  EXPECT_FALSE(Button(*home1, *tab0)->shown);
  EXPECT_TRUE(Button(*home1, group1)->selected);
  EXPECT_TRUE(home1->buttons->enabled && home1->buttons->shown);
  EXPECT_FALSE(home0->buttons->enabled || home0->buttons->shown);

  // A tab of another group than the shown one's selects nothing.
  home1->on_click(true, Button(*home1, *tab0));
  EXPECT_EQ(book->current_page(), home1);
  EXPECT_EQ(sounds, (std::vector<std::string>{"se001", "se003"}));
  home1->on_click(false, Button(*home1, *tab1));  // a cancel is no click
  EXPECT_EQ(sounds.size(), 2u);
  book->close(0);
}

TEST_F(Books, EveryListStandsAtTheSamePlaceInTheBook) {
  test_book_t* book = Open({100.0f, 0.0f});
  const list_layout_t narrow{200.0f, 5, 180.4f, 24.5f, 16, 300.0f, 60.0f, 100.0f};
  const list_layout_t wide{420.0f, 8, 400.0f, 30.0f, 20, 10.0f, 20.0f, 200.0f};
  const auto first = book->add_page<test_list_page_t>(0, 1, narrow);
  const auto second = book->add_page<test_list_page_t>(0, 2, wide);
  for (const auto& page : {first, second}) {
    EXPECT_EQ(page->list->x, 100.0f + 425.0f);
    EXPECT_EQ(page->list->y, 276.0f + 58.0f);
  }
  EXPECT_EQ(first->cell_width, 180.0f);
  EXPECT_EQ(first->row_height, 24.0f);  // the unscaled height rounded, halves to even
  EXPECT_EQ(first->list_size.y, 5.0f * 24.0f);
  EXPECT_EQ(first->bar_position.x, 400.0f);
  EXPECT_EQ(first->bar_position.y, 336.0f);
  EXPECT_EQ(second->font_size, 20);
  book->close(0);
}

TEST_F(Books, AListPageReportsItsCursorOncePerActivationAfterTheFirstLayout) {
  test_book_t* book = Open();
  const list_layout_t layout{200.0f, 5, 180.0f, 24.0f, 16, 300.0f, 60.0f, 100.0f};
  const auto list = book->add_page<test_list_page_t>(0, 1, layout);
  EXPECT_TRUE(list->active);  // alone in its group, activated before any layout
  EXPECT_TRUE(list->list->shown);
  const auto other = book->add_page(0, 2);
  EXPECT_FALSE(list->list->shown);
  ASSERT_TRUE(book->select_group_page({0, 1}));
  EXPECT_EQ(list->cursor_reports, 0);

  book->layout_tabs({});  // the list page is already active: no change, no report
  EXPECT_EQ(list->cursor_reports, 0);
  ASSERT_TRUE(book->select_group_page({0, 2}));
  ASSERT_TRUE(book->select_group_page({0, 1}));
  EXPECT_EQ(list->cursor_reports, 1);
  ASSERT_TRUE(book->select_group_page({0, 1}));  // already shown
  book->reactivate();
  EXPECT_EQ(list->cursor_reports, 1);
  EXPECT_TRUE(list->list->shown);
  EXPECT_FALSE(other->buttons->shown);
  // Focusing the page gives its list the input back from the tab buttons.
  ASSERT_TRUE(list->buttons->Activate());
  EXPECT_FALSE(menu2::GetMenuRoot()->IsFront(list->list.get()));
  book->focus_current_page();
  EXPECT_TRUE(menu2::GetMenuRoot()->IsFront(list->list.get()));
  book->close(0);
}

// The race and player tables a loaded player's two units are made from, beside the program while
// the object lives.
class player_tables_t {
 public:
  player_tables_t() {
    using gamedata_test::Fld1Of;
    write("btlRace", Fld1Of(std::vector{gamedata_test::RaceRow(10, 200, 30),
                                        gamedata_test::RaceRow(20, 150, 40)}));
    write("btlPlayer", Fld1Of(std::vector{gamedata_test::PlayerRow(10, 1000, 0.9f, 0),
                                          gamedata_test::PlayerRow(20, 100, 1.0f, 10)}));
  }
  ~player_tables_t() {
    for (const std::string& path : written_) std::filesystem::remove(path);
  }

 private:
  void write(const char* name, const std::string& bytes) {
    const std::string path = platform::ToDiskPath(BuildPath(PathKey::kData, name));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    written_.push_back(path);
  }
  std::vector<std::string> written_;
};

TEST_F(Books, TheDialogStateIsKeptThroughASaveAndALoad) {
  const player_tables_t tables;
  // An older member of the screen's document stays beside the book's state.
  auto document = std::make_shared<orvane::j2b::value_t>();
  document->reset_type(orvane::j2b::type_object);
  orvane::j2b::value_t scroll;
  scroll.set_int(4);
  document->set_member("ssp_1_1", scroll);
  current_user()->dialog_documents[kKind] = document;

  test_book_t* book = Open();
  book->add_page(0, 1);
  book->add_page(0, 2);
  book->layout_tabs({});
  ASSERT_TRUE(book->select_group_page({0, 2}));
  book->constructed = true;
  book->close(0);

  std::vector<unsigned char> bytes;
  ASSERT_TRUE(serialize_users(bytes));
  clear_users();
  const unsigned char* position = bytes.data();
  ASSERT_TRUE(deserialize_users(position, bytes.data() + bytes.size()));

  test_book_t* reopened = Open();
  const orvane::j2b::value_t* state = reopened->find_state(kKind, "dialog");
  ASSERT_NE(state, nullptr);
  ASSERT_NE(state->find_number("select"), nullptr);
  EXPECT_EQ(*state->find_number("select"), 2.0);
  ASSERT_NE(reopened->find_state(kKind, "ssp_1_1"), nullptr);
  reopened->close(0);  // not constructed: stores nothing
}

TEST_F(Books, ADocumentThatIsNoObjectMakesWayForTheState) {
  current_user()->dialog_documents[kKind] = std::make_shared<orvane::j2b::value_t>();
  test_book_t* book = Open();
  book->save_state(
      [](orvane::j2b::value_t& state) {
        orvane::j2b::value_t tab;
        tab.set_int(3);
        state.set_member("select", tab);
      },
      kKind);
  const orvane::j2b::value_t* state = book->find_state(kKind, "dialog");
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(*state->find_number("select"), 3.0);
  book->write_selected_tab(*current_user()->dialog_documents[kKind]);  // no page: 0
  EXPECT_EQ(*book->find_state(kKind, "select")->get_number(), 0.0);
  book->close(0);
}

// Every book (the status, the shop, the synthesis, the quest board) takes the hall's save picture as
// it opens, before it has drawn: a save made from it shows the room as the player left it, not the
// room at an earlier capture (where the player stood after a load, a notice long closed).
TEST_F(Books, OpeningTakesTheHallsSavePictureOnce) {
  static int pictures = 0;
  pictures = 0;
  save_menus_services& menus = SaveMenusServices();
  const auto saved = menus.TakeOwnHallThumbnail;
  menus.TakeOwnHallThumbnail = [] { ++pictures; };
  test_book_t* book = Open();
  EXPECT_EQ(pictures, 1);
  book->close(0);
  menus.TakeOwnHallThumbnail = saved;
}

}  // namespace
}  // namespace book_test
