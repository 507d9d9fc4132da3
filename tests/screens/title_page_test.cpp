// The title page on the headless device, hosted by the title selector and by
// the title tab of a test book's status page: which titles each slot's list
// holds and in what order, the fitted fonts, the cursor, choosing and emptying
// a slot, moving between the part boxes and the list, what a change tells the
// status pages and the save data, the two background pictures, and every
// line of the help text drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gamedata/player/player_document.h"
#include "media/fonts/d3d_font.h"
#include "menu2/draw_menus.h"
#include "modes/button_key.h"
#include "modes/title_selector.h"
#include "saveload/save_capture.h"
#include "saveload/save_data.h"
#include "screens/title_phase.h"
#include "services/save_menus.h"
#include "tests/gamedata/player_tables.h"
#include "tests/gamedata/quest_title_player_tables.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/modes/test_book.h"

namespace title_test {
namespace {

using namespace orvane::usual;
using menu2::GridT;
using modes_test::ImageRecord;
using orvane::titleinf_t;

// Opens the title page in its two hosts over small hand-written tables and follows a choice from
// the list to the unit or title set it changes. The tests reach the page through PageOf or the
// status page's sub-phase, read the list with ListNames and pick cells with Choose. What a choice
// does is read from the slot entries, the recorded sounds and a counter that stands in for the
// saving of the game data. Later fixtures set up a 1024 wide screen and check drawn pixels.
constexpr uint32_t kNobody = 0;  // title number 0 with a row, always owned, wide
constexpr uint32_t kW1 = 11, kW2 = 12, kW3 = 13, kW4 = 14;
constexpr uint32_t kFirstListed = 15;  // wide, sorted before the others by its key
constexpr uint32_t kBoth = 16;         // every slot
constexpr uint32_t kNarrow = 17;       // slots 1 and 3 only
constexpr int32_t kSlime = 500;
// The top byte 2 marks an enemy title and the lower bits hold the race number, so this is 33554432
// + 500.
constexpr uint32_t kSlimeTitle = 2u << 24 | kSlime;
constexpr int32_t kRace = RACE_Player1;
constexpr uint32_t kSet = 10;

constexpr D3DCOLOR kUnitPicture = 0xffc02020;
constexpr D3DCOLOR kSetPicture = 0xff2020c0;

// Builds a row whose description follows from its name, so that the help text tells which title
// the page is describing. Rows left at sort key 0 are listed by id.
titleinf_t Title(uint32_t id, uint32_t flags, const char* name, int32_t sort_key = 0) {
  titleinf_t row = gamedata_test::TitleRow(id, flags, name);
  row.sort_key = sort_key;
  std::snprintf(row.description, sizeof row.description, "about %s", name);
  return row;
}

// Pictures of 800 x 500 whose bottom middle stands on the page's anchor.
orvane::imageinf_t Background(uint32_t id, const char* file) {
  return ImageRecord(id, 800, 500, file, -400, -500);
}

// Counts the captures and remembers whether all of them were plain. The mark starts out true, so
// it says nothing until calls is above 0.
struct capture_record_t {
  int32_t calls = 0;
  bool plain = true;  // every call without label, title and automatic save
};
// Lets the replacement for PushGameData, a lambda without captures, reach the running test's
// record; it is null between tests.
capture_record_t* captures = nullptr;

class TitlePages : public book_test::BookDevice {
 protected:
  void SetUp() override {
    // Saved before anything that can end the set-up early, because TearDown puts it back in all
    // cases.
    saved_save_menus_ = SaveMenusServices();
    BookDevice::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    tables_.SetUp();
    // Every test writes the same tables: they are read once, on first use.
    orvane::raceinf_t slime = gamedata_test::RaceRow(kSlime, 10, 1, "Slime");
    WriteTable("btlRace",
               gamedata_test::Fld1Of(std::vector{gamedata_test::RaceRow(10, 200, 30),
                                                 gamedata_test::RaceRow(20, 150, 40), slime}));
    WriteTable("btlPlayer",
               gamedata_test::Fld1Of(std::vector{gamedata_test::PlayerRow(10, 1000, 0.9f, 0),
                                                 gamedata_test::PlayerRow(20, 100, 1.0f, 10)}));
    // Flag bit 0 puts a title on the lists of slots 0 and 2 and bit 1 on those of slots 1 and 3;
    // Both has 3 and so appears on all four. The row with %s in its name is the pattern for enemy
    // titles.
    WriteTable("btlTitle", gamedata_test::Fld1Of(std::vector{
                               Title(kNobody, titleinf_t::kAlwaysOwned | 1, "Nobody"),
                               Title(kW1, 1, "W1"), Title(kW2, 1, "W2"), Title(kW3, 1, "W3"),
                               Title(kW4, 1, "W4"), Title(kFirstListed, 1, "Early", -1),
                               Title(kBoth, 3, "Both"), Title(kNarrow, 2, "Narrow"),
                               Title(titleinf_t::kEnemyTemplate, 0, "%s slayer")}));
    images().insert(images().begin(), {Background(kUnitTitleBackground, "title_unit.png"),
                                       Background(kTitleSetBackground, "title_set.png")});
    WriteSolidPicture("title_unit.png", 800, 500, kUnitPicture);
    WriteSolidPicture("title_set.png", 800, 500, kSetPicture);

    captures = &captures_;
    SaveMenusServices().PushGameData = [](const char* label, const char* title, bool automatic) {
      ++captures->calls;
      // One call that is not plain turns the mark false for good, so a later plain call cannot
      // hide it.
      captures->plain = captures->plain && label == nullptr && title == nullptr && !automatic;
      return 0;
    };
    user_ = current_user();
    // With Nobody, which needs no owning, these make seven wide titles. Narrow and the enemy title
    // are left out here and given by the test that needs them.
    for (uint32_t id : {kW1, kW2, kW3, kW4, kFirstListed, kBoth}) user_->set_title_owned(id, true);
  }
  void TearDown() override {
    SaveMenusServices() = saved_save_menus_;
    captures = nullptr;
    tables_.TearDown();
    BookDevice::TearDown();
  }
  void WriteTable(const char* name, const std::string& bytes) { tables_.WriteTable(name, bytes); }

  // Tests that do not call this run the page for a race without a unit, which the page has to cope
  // with.
  unit_t& AddUnit() {
    add_player_unit(*user_, kRace);
    return *user_->find_unit(kRace);
  }

  // Expects a title page on top of the selector; the cast is not checked.
  static title_selector_phase_t& PageOf(title_selector_t& selector) {
    return *dynamic_cast<title_selector_phase_t*>(selector.top_phase().get());
  }
  // The names of the open list, row by row; empty items as "".
  static std::vector<std::string> ListNames(base_title_phase_t& page) {
    std::vector<std::string> names;
    // The list's outstanding work is run first, so that the row count and the items belong to the
    // list just opened.
    page.list->RunPendingPasses();
    for (int32_t row = 0; row < static_cast<int32_t>(page.list->GetGridRowCount()); ++row) {
      for (int32_t column = 0; column < base_title_phase_t::kColumns; ++column) {
        const menu2::CMenu2Item* item = page.list->GetItem({column, row});
        names.push_back(item != nullptr ? item->text : "<none>");
      }
    }
    return names;
  }
  static void Choose(base_title_phase_t& page, GridT cell) { page.list->Select(&cell, true); }

  std::shared_ptr<user_t> user_;
  capture_record_t captures_;

 private:
  // The table files' writer, which removes them again.
  struct tables_t : gamedata_test::TableFileHarness {
    using TableFileHarness::SetUp;
    using TableFileHarness::TearDown;
    using TableFileHarness::WriteTable;
    void TestBody() override {}
  } tables_;
  save_menus_services saved_save_menus_{};
};

TEST_F(TitlePages, EachSlotListsItsOwnKindRowByRowInTheListOrder) {
  user_->set_title_owned(kSlimeTitle, true);
  user_->set_title_owned(kNarrow, true);
  // Made with new and never deleted here; close(0) at the end of a test is how a selector is given
  // back.
  auto* selector = new title_selector_t(true, kRace);
  title_selector_phase_t& page = PageOf(*selector);

  // Eight titles in rows of three leave one cell over, {2, 2}, which is filled with an empty item.
  // Early comes first through its key of -1, and Both follows W4 because its id 16 is higher than
  // 14.
  EXPECT_EQ(ListNames(page), (std::vector<std::string>{"Early", "Nobody", "W1", "W2", "W3", "W4",
                                                       "Both", "Slime slayer", ""}))
      << "title rows by key and id, the enemy title after them, the last row "
         "filled up";
  const menu2::CMenu2Item* filler = page.list->GetItem({2, 2});
  ASSERT_NE(filler, nullptr);
  // Masked before comparing, so other flags on the item do not matter.
  EXPECT_EQ(filler->flags & menu2::kItemNoCursor, menu2::kItemNoCursor);
  EXPECT_EQ(page.entry_at({2, 2}), nullptr);

  for (uint32_t narrow_slot : {1u, 3u}) {
    ASSERT_TRUE(page.open_title_list(narrow_slot));
    EXPECT_EQ(ListNames(page), (std::vector<std::string>{"Both", "Narrow", ""}))
        << "only rows with flag bit 1; no enemy title";
  }
  // The slots are 0 to 3; a number beyond them is refused by the result.
  EXPECT_FALSE(page.open_title_list(4));
  selector->close(0);
}

TEST_F(TitlePages, SevenWideTitlesMakeThreeRowsWithTwoEmptyItems) {
  auto* selector = new title_selector_t(true, kRace);
  title_selector_phase_t& page = PageOf(*selector);
  const std::vector<std::string> names = ListNames(page);
  ASSERT_EQ(names.size(), 9u);
  EXPECT_EQ(names[6], "Both");
  EXPECT_EQ(names[7], "");
  EXPECT_EQ(names[8], "");

  sounds.clear();
  // Cell {1, 2} is the first of the two fillers after Both. It has an item but no title, so there
  // is neither a sound nor a change.
  Choose(page, {1, 2});
  EXPECT_TRUE(sounds.empty()) << "an empty item cannot be chosen";
  EXPECT_EQ(page.slot_entries[0].number(), 0u);
  // Row 7 does not exist, and unlike a filler this is answered with the sound se003.
  Choose(page, {0, 7});
  EXPECT_EQ(sounds, (std::vector<std::string>{"se003"})) << "a cell outside the list";
  selector->close(0);
}

TEST_F(TitlePages, TheCursorStartsOnTheSlotsTitleElseOnTheFirstCell) {
  unit_t& unit = AddUnit();
  // W3 is the fifth name on the wide list, index 4, which in rows of three is column 1, row 1.
  ASSERT_TRUE(unit.set_title(0, kW3));
  unit.titles[2] = kNarrow;  // not among the wide slot's titles
  auto* selector = new title_selector_t(true, kRace);
  title_selector_phase_t& page = PageOf(*selector);
  EXPECT_EQ(page.list->GetCursor(), (GridT{1, 1}));
  EXPECT_EQ(page.help_text, "about W3");
  EXPECT_EQ(page.slot_entries[0].name, "W3");

  // Slot 2 holds a title, but one that its own list does not offer, so the cursor falls back to
  // the first cell just as for an empty slot.
  ASSERT_TRUE(page.open_title_list(2));
  EXPECT_EQ(page.list->GetCursor(), (GridT{0, 0}));
  ASSERT_TRUE(page.open_title_list(1));
  EXPECT_EQ(page.list->GetCursor(), (GridT{0, 0})) << "an empty slot";
  selector->close(0);
}

TEST_F(TitlePages, ChoosingPutsTheTitleOnAndTitleNumberZeroEmptiesTheSlot) {
  unit_t& unit = AddUnit();
  auto* selector = new title_selector_t(true, kRace);
  title_selector_phase_t& page = PageOf(*selector);
  sounds.clear();
  // Column 2 of row 1 is index 5 on the list, W4.
  Choose(page, {2, 1});  // W4
  EXPECT_EQ(unit.titles[0], kW4);
  EXPECT_EQ(page.slot_entries[0].name, "W4");

  // Choosing number 0 counts as a normal choice with the same sound, but the slot then shows the
  // blank entry's name and not the name of the row.
  Choose(page, {1, 0});  // Nobody: number 0 with a row
  EXPECT_EQ(unit.titles[0], 0u) << "the owner empties its slot";
  EXPECT_EQ(page.slot_entries[0].number(), 0u);
  EXPECT_EQ(page.slot_entries[0].name, page.blank.name);
  EXPECT_EQ(sounds, (std::vector<std::string>{"se001", "se001"}));
  EXPECT_EQ(captures_.calls, 0) << "the selector does not capture the save data again";
  selector->close(0);
}

TEST_F(TitlePages, UpInTheFirstRowGoesToThePartBoxesAndDownGoesBack) {
  auto* selector = new title_selector_t(true, kRace);
  title_selector_phase_t& page = PageOf(*selector);
  menu2::CWidgets* root = menu2::GetMenuRoot();

  // A result of -1 means that the page has dealt with the input itself, and 0 leaves it to the
  // widget. Down brings the list to the front and asks for the pointer to glide there.
  EXPECT_EQ(page.on_partbox_input(*page.buttons, menu2::INPUT_DOWN, false, false), -1);
  EXPECT_TRUE(root->IsFront(page.list.get()));
  EXPECT_EQ(page.list->pointerRequest, menu2::kPointerGlide);
  EXPECT_EQ(page.list->pointerForce, 1);
  EXPECT_EQ(page.on_partbox_input(*page.buttons, menu2::INPUT_LEFT, false, false), 0);

  page.list->SetCursor({1, 1});
  EXPECT_EQ(page.on_list_input(*page.list, menu2::INPUT_UP, false, false), 0)
      << "the list moves its own cursor below the first row";
  EXPECT_TRUE(root->IsFront(page.list.get()));
  page.list->SetCursor({1, 0});
  // Three inputs mean up, and in the first row each of them moves the focus to the part boxes.
  for (menu2::Input_ID up : {menu2::INPUT_UP, menu2::INPUT_PAGE_UP, menu2::INPUT_WHEEL_UP}) {
    EXPECT_EQ(page.on_list_input(*page.list, up, false, false), -1) << up;
    EXPECT_TRUE(root->IsFront(page.buttons.get())) << up;
    // Puts the list in front again, so that the next input starts from there and not from the part
    // boxes.
    page.list->Activate();
  }
  selector->close(0);
}

// Down gives the focus to a cursor that stays where it was, so no cursor move tells the page: the
// description still has to be the lit cell's, not that of the part box the pointer was on or left.
TEST_F(TitlePages, DownIntoTheListDescribesTheCellItLights) {
  unit_t& unit = AddUnit();
  ASSERT_TRUE(unit.set_title(0, kW3));
  auto* selector = new title_selector_t(true, kRace);
  title_selector_phase_t& page = PageOf(*selector);
  // The buttons are found through the address-like key of their part box; the box must have a
  // button, since the result is used without a check.
  const auto box_button = [&page](uint32_t slot) {
    return &*page.buttons->find(orvane::usual::button_key(page.partboxes[slot]));
  };
  // The second round passes null, which is the pointer having left the boxes.
  for (orvane::button_t* hovered : {box_button(1), static_cast<orvane::button_t*>(nullptr)}) {
    page.on_partbox_hovered(*page.buttons, hovered);
    // The text must first differ from W3's description, or the check after Down would pass without
    // the page having refreshed anything.
    ASSERT_NE(page.help_text, "about W3");
    EXPECT_EQ(page.on_partbox_input(*page.buttons, menu2::INPUT_DOWN, false, false), -1);
    EXPECT_EQ(page.list->GetCursor(), (GridT{1, 1}));
    EXPECT_EQ(page.help_text, "about W3") << (hovered != nullptr ? "from a part box" : "from none");
  }
  selector->close(0);
}

TEST_F(TitlePages, ChoosingAPartBoxOpensItsListAndItsOwnListOnlyGivesBackTheFocus) {
  auto* selector = new title_selector_t(false, kSet);
  title_selector_phase_t& page = PageOf(*selector);
  sounds.clear();
  const auto box_button = [&page](uint32_t slot) {
    return &*page.buttons->find(orvane::usual::button_key(page.partboxes[slot]));
  };
  // Holding the first list keeps it alive, so a new list cannot turn up at the same address and
  // pass for the old one.
  const std::shared_ptr<menu2::CMenu2> first_list = page.list;
  // Slot 0 is the one open from the start, so its box merely hands the focus back, still with the
  // sound of a choice.
  page.on_partbox_decided(*page.buttons, true, box_button(0));
  EXPECT_EQ(page.list, first_list) << "the slot's own list stays";
  page.on_partbox_decided(*page.buttons, true, box_button(3));
  EXPECT_NE(page.list, first_list);
  EXPECT_EQ(page.current_partbox, &page.partboxes[3]);
  page.on_partbox_decided(*page.buttons, false, box_button(1));
  page.on_partbox_decided(*page.buttons, true, nullptr);
  // Four decisions leave three sounds, so one of them passes silently; a single refusal is heard.
  EXPECT_EQ(sounds, (std::vector<std::string>{"se001", "se001", "se003"}));

  // Slot 3 has no title in this set, so the help text comes from the blank entry.
  page.on_partbox_hovered(*page.buttons, box_button(3));
  EXPECT_EQ(page.help_text, page.blank.description) << "an empty slot shows title number 0";
  selector->close(0);
}

TEST_F(TitlePages, ARaceWithoutUnitShowsTheChoiceButChangesNothing) {
  // Race 20 has rows in the tables but no unit, so the page opens with four empty slots.
  auto* selector = new title_selector_t(true, 20);  // the player has no unit of race 20
  title_selector_phase_t& page = PageOf(*selector);
  for (const title_entry_t& entry : page.slot_entries) EXPECT_EQ(entry.number(), 0u);
  Choose(page, {2, 0});  // W1
  // The choice is shown in the slot entry, yet the next check makes sure that no unit was created
  // to hold it.
  EXPECT_EQ(page.slot_entries[0].name, "W1");
  EXPECT_EQ(user_->find_unit(20), nullptr);
  selector->close(0);
}

TEST_F(TitlePages, ATitleSetNotYetMadeIsMadeByItsFirstTitleAndStoredAtOnce) {
  auto* selector = new title_selector_t(false, kSet);
  title_selector_phase_t& page = PageOf(*selector);
  for (const title_entry_t& entry : page.slot_entries) EXPECT_EQ(entry.number(), 0u);
  // Opening the selector must not make the set; it comes into being when the first title is chosen
  // below.
  EXPECT_FALSE(user_->mysets.contains(kSet));
  ASSERT_TRUE(page.open_title_list(1));
  // The narrow list of slot 1 starts with Both, because Narrow is not owned in this test.
  Choose(page, {0, 0});  // Both
  EXPECT_EQ(user_->myset_title(kSet, 1), kBoth);
  EXPECT_EQ(captures_.calls, 0);
  selector->close(0);
}

TEST_F(TitlePages, ALongNameTakesASmallerFontDownToHeightFive) {
  title_font_set_t fonts(1.0f);
  ASSERT_TRUE(fonts.base_font);
  // A name that fits gets the very same font object back, not an equal copy.
  EXPECT_EQ(fit_title_font("W1", fonts), fonts.base_font);

  const auto width = [](const std::string& text, const SharedFont& font) {
    int32_t w = 0, h = 0;
    font->GetTextExtent(text.c_str(), &w, &h);
    return w;
  };
  // Letters are added until the name is just too wide, so a slightly smaller font is enough and
  // the lowest height is not reached by accident.
  std::string longer(20, 'W');
  while (width(longer, fonts.base_font) <= fonts.wide_width) longer += 'W';
  const SharedFont fitted = fit_title_font(longer, fonts);
  ASSERT_TRUE(fitted);
  EXPECT_NE(fitted, fonts.base_font);
  EXPECT_LE(width(longer, fitted), fonts.wide_width);

  const std::string endless(400, 'W');
  const SharedFont smallest = fit_title_font(endless, fonts);
  // Compares the objects, so the set has to hand out one shared font for each height asked for
  // here.
  EXPECT_EQ(smallest, fonts.font_of(5)) << "height 5 even when still too wide";
  EXPECT_GT(width(endless, smallest), fonts.wide_width);
}

// A status page of the menu that counts the title notices it hears.
class counting_page_t : public bs_phase_t, public status_base_phase_t {
 public:
  using bs_phase_t::bs_phase_t;
  void titles_changed() override { ++title_notices; }
  int32_t title_notices = 0;
};

TEST_F(TitlePages, AChangeInTheTitleTabRefreshesTheUnitPagesAndCapturesTheSaveData) {
  unit_t& unit = AddUnit();
  auto* book = new book_test::test_book_t();
  const auto status = book->add_page<status_menu_phase_t>(0, 0);
  const auto other = book->add_page<counting_page_t>(0, 1);
  book->layout_tabs({});
  // The status page has to know its unit before the title page is opened from it, as the choice
  // below goes to that unit.
  status->unit_changed(user_->find_unit(kRace));
  status->open_title_page();
  auto* tab = dynamic_cast<title_phase_t*>(status->sub_phase.get());
  ASSERT_NE(tab, nullptr);
  // The tab belongs to the book and not to a selector, and it is here that a change is passed on
  // to the other pages and captured.
  EXPECT_EQ(tab->dialog, book);

  Choose(*tab, {2, 0});  // W1
  EXPECT_EQ(unit.titles[0], kW1);
  EXPECT_TRUE(status->panel.titles_stale);
  // The second page hears of the change exactly once, although the choice was made in the first
  // page's sub-phase.
  EXPECT_EQ(other->title_notices, 1);
  // One capture for one choice, where the selector in the tests above makes none; the record is
  // checked for plain arguments after it.
  EXPECT_EQ(captures_.calls, 1);
  EXPECT_TRUE(captures_.plain);
  book->close(0);
}

TEST_F(TitlePages, TheNextSaveHoldsATitlePutOnInTheTab) {
  SaveMenusServices().PushGameData = PushGameData;
  unit_t& unit = AddUnit();
  auto* book = new book_test::test_book_t();
  const auto status = book->add_page<status_menu_phase_t>(0, 0);
  book->layout_tabs({});
  status->unit_changed(user_->find_unit(kRace));
  status->open_title_page();
  Choose(*dynamic_cast<title_phase_t*>(status->sub_phase.get()), {1, 1});  // W3
  ASSERT_EQ(unit.titles[0], kW3);
  book->close(0);

  const SaveData& save = CurrentSaveData();
  ASSERT_EQ(save.sections.size(), 3u);
  // The player data is the third section, so it begins after the sizes of the first two added
  // together.
  const size_t player_section = save.sections[0].size + save.sections[1].size;
  // Makes sure that the start lies within the body before a pointer is formed from it.
  ASSERT_LE(player_section, save.body.size());
  // Wiped in the live unit, so that the W3 found at the end can come only from the saved bytes.
  unit.titles[0] = 0;
  clear_users();
  const unsigned char* position = save.body.data() + player_section;
  ASSERT_TRUE(deserialize_users(position, save.body.data() + save.body.size()));
  // The user is asked for again, because user_ still holds the one from before the clearing.
  EXPECT_EQ(current_user()->find_unit(kRace)->titles[0], kW3);
}

// The canvas in the middle of a screen `screen_height` tall, letterboxed above and below.
class TitlePixels : public TitlePages {
 protected:
  explicit TitlePixels(uint32_t screen_height = 576) : screen_height_(screen_height) {}
  void SetUp() override {
    // Set before the base set-up runs, so that it already finds the wanted screen size.
    width_ = 1024;
    height_ = screen_height_;
    TitlePages::SetUp();
    // Half of what the screen has beyond the 576 high canvas: 0 for a screen of 576 and 96 for one
    // of 768, where the canvas runs from 96 to 672.
    const auto bar = static_cast<LONG>((screen_height_ - 576) / 2);
    LetterboxRect = {0, bar, 1024, bar + 576};
  }
  // The frame loop's order: the dialog, then the widget pass.
  std::vector<D3DCOLOR> DrawFrame(title_selector_t& selector, const char* picture) {
    // The page is brought up to date before the scene begins, so the drawing shows the state after
    // one step of a sixtieth of a second.
    selector.Update(1.0 / 60);
    device_->BeginScene();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xffffffff, 1.0f, 0);
    selector.Draw();
    menu2::DrawMenus(menu2::GetMenuRoot());
    device_->EndScene();
    media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR, picture);
    return ReadBackBuffer();
  }

 private:
  uint32_t screen_height_;
};

TEST_F(TitlePixels, UnitsShowPicture525AndTitleSets526) {
  AddUnit().set_title(0, kW1);
  struct Case {
    bool flag;
    int32_t n;
    D3DCOLOR colour;
    const char* picture;
  };
  // The flag tells the two uses of the selector apart: true takes the number as a race and false
  // as a title set.
  for (const Case c : {Case{true, kRace, kUnitPicture, "title_selector_unit.png"},
                       Case{false, kSet, kSetPicture, "title_selector_set.png"}}) {
    auto* selector = new title_selector_t(c.flag, c.n);
    const std::vector<D3DCOLOR> pixels = DrawFrame(*selector, c.picture);
    const auto pixel = [&pixels](int x, int y) {
      // Rows are 1024 pixels long, the fixture's fixed width.
      return pixels[static_cast<size_t>(y) * 1024 + x];
    };
    // The picture from x 110 to 910 above the bottom edge; left of the list.
    EXPECT_EQ(pixel(130, 300), c.colour) << c.picture;
    // Ten pixels left of the picture's edge the cleared white must still show, which pins down the
    // picture's position and not just its colour.
    EXPECT_EQ(pixel(100, 300), 0xffffffffu) << c.picture;
    // The highlight on slot 0's box, centred at (354, 121).
    EXPECT_EQ(pixel(285, 110), 0xff00ff00u) << c.picture;
    selector->close(0);
    ReleaseAllProcesses();
    new modes_test::script_stand_in_t;
  }
}

// On a screen of 768 there is a bar of 96 pixels below the canvas, and the canvas itself no longer
// starts at the top.
class TitleLetterboxPixels : public TitlePixels {
 protected:
  TitleLetterboxPixels() : TitlePixels(768) {}
};

// The help text is wrapped from the top of the description box, three lines high, and each of its
// lines is drawn: a fourth goes on below the box.
TEST_F(TitleLetterboxPixels, EveryLineOfTheHelpTextIsDrawn) {
  auto* selector = new title_selector_t(true, kRace);
  title_selector_phase_t& page = PageOf(*selector);
  // Four lines for a box that is three high; each is a pair of digits, so there is something to
  // find at the left edge.
  page.help_text = "11\n22\n33\n44";
  const std::vector<D3DCOLOR> pixels = DrawFrame(*selector, "title_selector_help.png");
  const RECT box = page.description_rect;
  // A third of the box is the height of one line, so line index 3 is looked for from top + 3 *
  // pitch, where the box ends.
  const LONG pitch = (box.bottom - box.top) / 3;
  for (LONG line = 0; line < 4; ++line) {
    int dark = 0;
    for (LONG y = box.top + line * pitch; y < box.top + (line + 1) * pitch; ++y) {
      // A square as wide as a line is high is enough, since the text begins at the left edge of
      // the box.
      for (LONG x = box.left; x < box.left + pitch; ++x) {
        const D3DCOLOR p = pixels[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)];
        // A pixel is dark when its brightest channel is below 0x40. The red of the picture reaches
        // 0xc0 and the cleared ground 0xff, so neither is taken for text.
        dark += std::max({(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff}) < 0x40 ? 1 : 0;
      }
    }
    EXPECT_GT(dark, 0) << "line " << line + 1;
  }
  selector->close(0);
}

}  // namespace
}  // namespace title_test
