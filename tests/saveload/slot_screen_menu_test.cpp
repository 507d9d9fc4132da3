// The slot screen's pages and cells: the page it opens on, the newest saves and their tags, the
// page tabs of each kind, and what the cells read from the saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/text/sjis_text.h"
#include "saveload/slot_cell.h"
#include "tests/saveload/slot_screen_fixture.h"

namespace slot_screen_test {
namespace {

using SlotScreen = SlotScreenFixture;

// The tags of the current page's cells by slot.
std::map<int32_t, int16_t> Tags(const test_slot_menu_t& menu) {
  std::map<int32_t, int16_t> tags;
  for (const auto& cell : menu.cells)
    if (cell.slot / kSlotsPerPage == menu.current_page) tags[cell.slot] = cell.tag;
  return tags;
}

TEST_F(SlotScreen, WithoutSavesItOpensOnTheFirstPageWithNothingNew) {
  auto& menu = Open(kSlotMenuLoad);
  EXPECT_EQ(menu.current_page, 0);
  EXPECT_EQ(menu.newest_slot, -1);
  EXPECT_EQ(menu.newest_auto_slot, -1);
  for (const auto& [slot, tag] : Tags(menu))
    EXPECT_EQ(tag, slot == 0 ? kSlotTagQuick : kSlotTagPlain) << slot;
}

TEST_F(SlotScreen, NewestSaves) {
  struct Case {
    const char* name;
    std::vector<save_spec_t> saves;
    int32_t newest, newest_auto, page;
  };
  const Case cases[] = {
      {"the quick slot alone is never the newest", {{0, "q", 1700000900}}, -1, -1, 0},
      {"a later quick save does not win", {{0, "q", 1700000900}, {23, "a", 1700000100}}, 23, -1, 2},
      {"equal times keep the lower slot",
       {{31, "b", 1700000500}, {15, "a", 1700000500}},
       15,
       -1,
       1},
      {"the later time wins", {{31, "b", 1700000600}, {15, "a", 1700000500}}, 31, -1, 3},
      {"automatic slots apart",
       {{102, "x", 1700000900}, {104, "y", 1700000950}, {7, "z", 1}},
       7,
       104,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(saveFolder_);
    std::filesystem::create_directories(saveFolder_);
    WriteSaves(c.saves);
    Open(kSlotMenuLoad);
    EXPECT_EQ(menu->newest_slot, c.newest);
    EXPECT_EQ(menu->newest_auto_slot, c.newest_auto);
    EXPECT_EQ(menu->current_page, c.page);
    const auto tags = Tags(*menu);
    if (c.page == 0) {
      EXPECT_EQ(tags.at(0), kSlotTagQuick);
    }
    if (c.newest >= 0) {
      EXPECT_EQ(tags.at(c.newest), kSlotTagNewest);
    }
    menu.reset();
    close_all_menus();
  }
}

TEST_F(SlotScreen, TheSaveMenuHasTenPageTabsAndTheOthersAnAutomaticEleventh) {
  struct Case {
    int32_t kind;
    size_t tabs;
  };
  const Case cases[] = {{kSlotMenuSave, 10},
                        {kSlotMenuLoad, 11},
                        {kSlotMenuImport, 11},
                        {kSlotMenuExportSource, 11},
                        {kSlotMenuExportDestination, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Open(c.kind);
    auto& bar = *menu->menu;
    ASSERT_EQ(menu->page_count, c.tabs);
    for (int32_t page = 0; page < static_cast<int32_t>(c.tabs); ++page) {
      const auto* tab = bar.GetItem({page, 0});
      ASSERT_NE(tab, nullptr);
      EXPECT_EQ(tab->value, page);
    }
    EXPECT_EQ(bar.GetItem({static_cast<int32_t>(c.tabs), 0}), nullptr);
    EXPECT_EQ(bar.GetItem({static_cast<int32_t>(c.tabs) - 1, 0})->text,
              c.tabs == 11 ? "AUTO" : SjisText("１０"));
    EXPECT_EQ(menu->geometry.tab_width, c.tabs == 11 ? 60 : 66);
    EXPECT_EQ(menu->command_bar == nullptr,
              c.kind == kSlotMenuImport || c.kind == kSlotMenuExportDestination);
    menu.reset();
    close_all_menus();
  }
}

TEST_F(SlotScreen, AGreyCellCanStillBeChosen) {
  WriteSaves({{7, "seven", 1700000000}});
  Open(kSlotMenuLoad, [](int32_t, const SaveSlotInfo&) { return false; });
  menu2::CMenu2& grid = *menu->current_grid();
  const menu2::GridT cell{1, 2};  // slot 7
  const auto* item = grid.GetItem(cell);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->colours[0], 0xFF808080u);
  EXPECT_NE(item->flags & menu2::kItemRefusesDecide, 0u);
  grid.SetCursor(cell);
  grid.Select(&cell, true);
  EXPECT_EQ(menu->chosen, std::vector<int32_t>{7});
}

TEST_F(SlotScreen, CellsReadTheirSavesOrSayThereIsNone) {
  WriteSaves({{3, "third", 1700000000, "words"}});
  Open(kSlotMenuLoad);
  const auto& cells = menu->cells;
  const auto& saved = cells[3];
  ASSERT_EQ(saved.slot, 3);
  EXPECT_TRUE(saved.has_data);
  EXPECT_EQ(saved.runs[kRunNumber].text, "004");
  EXPECT_EQ(saved.runs[kRunLabel].text, "third");
  EXPECT_EQ(saved.runs[kRunThumbnailText].text, "words");
  EXPECT_EQ(saved.runs[kRunDate].text, slot_date_text(SlotTable()[3].time));
  const auto& empty = cells[4];
  EXPECT_FALSE(empty.has_data);
  EXPECT_EQ(empty.runs[kRunLabel].text, SjisText("データ無し"));
  EXPECT_TRUE(empty.runs[kRunThumbnailText].text.empty());
  EXPECT_TRUE(empty.runs[kRunDate].text.empty());
}

TEST(SlotCellText, CuttingDropsWholeCharactersUntilTheTextFits) {
  // Every byte is 10 pixels wide.
  const text_width_t measure = [](std::string_view text) {
    return static_cast<int32_t>(text.size() * 10);
  };
  const std::string kana = SjisText("あいう");
  struct Case {
    const char* name;
    std::string text;
    float width;
    std::string cut;
  };
  const Case cases[] = {
      {"fits", "abc", 30, "abc"},
      {"single bytes", "abcdef", 40, "abcd"},
      {"a double-byte character is never split", kana, 50, kana.substr(0, 4)},
      {"a lead byte at the very end is a character of its own", "ab\x82", 20, "ab"},
      {"a lone lead byte that fits stays", "ab\x82", 30, "ab\x82"},
      {"no room", "abc", 5, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(cut_to_width(c.text, c.width, measure), c.cut) << c.name;
}

}  // namespace
}  // namespace slot_screen_test
