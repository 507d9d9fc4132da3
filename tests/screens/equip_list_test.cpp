// The equipment page's list on the headless device over the sample pack: the rows it shows and how
// many at once, the decide's sound and equipment, the cursor kept on its item through a rebuild, and
// the detail panel of the cursor's row.
#include "screens/equip_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/canvas.h"
#include "gamedata/item_display_name.h"
#include "gamedata/player/unit.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "tests/screens/player_fixture.h"

namespace screens_test {
namespace {

using namespace orvane::usual;
using orvane::item_id;

class EquipListTest : public PlayerDevice {
 protected:
  void SetUp() override {
    PlayerDevice::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    CanvasScale = 1.0;
    LetterboxRect = RECT{0, 0, 1024, 576};
  }
  std::unique_ptr<equip_list_t> List(int32_t race, int32_t slot) {
    return std::make_unique<equip_list_t>(
        slot, user, user->units.at(race),
        [this](const equip_decision_t& decision) { sounds.emplace_back(decision.sound); });
  }
  static std::vector<std::string> Names(equip_list_t& list) {
    std::vector<std::string> names;
    for (size_t at = 0; at < list.list->GetRowCount(); ++at) {
      const equip_row_t* row = list.row_of(&list.list->RowAt(at));
      names.push_back(row != nullptr ? orvane::item_name(row->item) : "-");
    }
    return names;
  }
  static int32_t CursorRow(equip_list_t& list) { return list.list->GetCursor().row; }

  std::vector<std::string> sounds;
};

TEST_F(EquipListTest, TwelveCandidatesShowTenRowsAndScroll) {
  if (IsSkipped()) return;
  for (int8_t plus = 0; plus < 12; ++plus) Own(item_id{1, 0, plus}, 1);
  auto list = List(RACE_Player1, EQUIPTYPE_Weapon);
  ASSERT_EQ(list->list->GetRowCount(), 12u);
  EXPECT_EQ(list->list->GetViewCellCount().row, 10);
  EXPECT_FLOAT_EQ(list->list->GetScroll().y, 0.0f);
  list->list->SetCursor({0, 11});
  list->list->ScrollIntoView(list->list->GetCursor());
  EXPECT_GT(list->list->GetScroll().y, 0.0f);
}

TEST_F(EquipListTest, DecidingEquipsAndTheRebuildKeepsTheCursorOnTheItem) {
  if (IsSkipped()) return;
  for (item_id id : {kSword, kDagger, kStick}) Own(id, 1);
  auto list = List(RACE_Player1, EQUIPTYPE_Weapon);
  const std::vector<std::string> names = Names(*list);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[1], orvane::item_name(orvane::resolve_item(kDagger)));
  list->list->SetCursor({0, 2});
  const menu2::GridT stick_cell = list->list->GetCursor();
  list->decide(true, &stick_cell);
  EXPECT_EQ(sounds, std::vector<std::string>{"se001"});
  EXPECT_EQ(orvane::id_of(user->units.at(RACE_Player1)->equips[EQUIPTYPE_Weapon]), kStick);
  list->decide(false, &stick_cell);  // a press without a decide
  EXPECT_EQ(sounds.size(), 1u);

  // The sword is gone from the stock: the stick's row moves up and the cursor with it.
  user->items.erase(kSword);
  list->rebuild();
  EXPECT_EQ(list->list->GetRowCount(), 2u);
  EXPECT_EQ(CursorRow(*list), 1);
  EXPECT_EQ(list->equipped, kStick);
  EXPECT_EQ(list->detail.name_text(), orvane::item_name(orvane::resolve_item(kStick)));
}

TEST_F(EquipListTest, DecorListLeadsWithTheUnequipRowWhoseDetailIsEmpty) {
  if (IsSkipped()) return;
  Own(kRing, 1);
  Own(kBangle, 1);
  auto list = List(RACE_Player2, EQUIPTYPE_Decor);
  ASSERT_EQ(list->list->GetRowCount(), 3u);
  EXPECT_EQ(list->list->RowAt(0).text, btl_text(97, ""));
  EXPECT_EQ(list->row_of(&list->list->RowAt(0)), nullptr);
  EXPECT_EQ(CursorRow(*list), 0);
  EXPECT_EQ(list->detail.name_text(), "");
  const menu2::GridT empty_cell{0, 0};
  list->decide(true, &empty_cell);  // nothing worn
  EXPECT_EQ(sounds, std::vector<std::string>{"se003"});
  list->show_detail({0, 1});
  EXPECT_EQ(list->detail.name_text(), orvane::item_name(orvane::resolve_item(kRing)));
}

}  // namespace
}  // namespace screens_test
