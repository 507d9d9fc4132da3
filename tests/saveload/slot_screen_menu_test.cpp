// The slot screen's pages and cells: the page it opens on, the newest saves and their tags, the
// page tabs of each kind, and what the cells read from the saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/text/sjis_text.h"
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

}  // namespace
}  // namespace slot_screen_test
