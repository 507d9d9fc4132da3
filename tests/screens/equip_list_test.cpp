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
#include "menu2/draw_menus.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/screens/player_fixture.h"

namespace screens_test {
namespace {

using namespace orvane::usual;
using orvane::item_id;

// Builds the equipment list over a stocked test user, moves its cursor, decides on rows and checks
// the rows, sounds and drawn pixels. The fixture registers three single-coloured pictures of known
// size, so one probed pixel tells which of them covers it. A test stocks the user before building
// the list, because the rows are made from the stock at that moment; a later change shows after
// rebuild(). Decisions come back through a callback that appends their sound to the fixture's
// record.
constexpr D3DCOLOR kWindowColour = 0xfff0e8d0, kDetailColour = 0xffd0e0f0, kMarkColour = 0xff20a040;

class EquipListTest : public PlayerDevice {
 protected:
  void SetUp() override {
    PlayerDevice::SetUp();
    // The base set-up may skip or fail, and a return inside it leaves only that function, so the
    // outcome is tested here before the image table is touched.
    if (IsSkipped() || HasFatalFailure()) return;
    CanvasScale = 1.0;
    // With scale 1 and the letterbox covering 1024 by 576, a canvas position equals a back buffer
    // pixel, which the pixel probes rely on.
    LetterboxRect = RECT{0, 0, 1024, 576};
    using modes_test::ImageRecord;
    // The last two numbers shift the picture from its point: drawn at (392, 380) this one covers x
    // 202 to 581 and y 210 to 539.
    images().push_back(ImageRecord(404, 380, 330, "equip_test_detail.png", -190, -170));
    images().push_back(ImageRecord(520, 420, 566, "equip_test_window.png", -190, 0));
    images().push_back(ImageRecord(521, 40, 40, "equip_test_mark.png", -20, -20));
    // The records were appended at the end, so the table is put back into ascending image_id order
    // before a list is built.
    std::sort(images().begin(), images().end(),
              [](const auto& a, const auto& b) { return a.image_id < b.image_id; });
    WriteSolidPicture("equip_test_detail.png", 380, 330, kDetailColour);
    WriteSolidPicture("equip_test_window.png", 420, 566, kWindowColour);
    WriteSolidPicture("equip_test_mark.png", 40, 40, kMarkColour);
  }
  // The callback captures the fixture, so a list must not outlive it, and it builds a string from
  // the sound, so that pointer must not be null.
  std::unique_ptr<equip_list_t> List(int32_t race, int32_t slot) {
    return std::make_unique<equip_list_t>(
        slot, user, user->units.at(race),
        [this](const equip_decision_t& decision) { sounds.emplace_back(decision.sound); });
  }
  static std::vector<std::string> Names(equip_list_t& list) {
    std::vector<std::string> names;
    for (size_t at = 0; at < list.list->GetRowCount(); ++at) {
      // row_of gives null for a row without an item, which reads as a dash here.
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
  // Cells are column, then row: row 11 is the twelfth, two past the ten that fit at scroll 0.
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
  // The stick's only copy is worn, yet it keeps its row; with only the dagger before it, it moves
  // from row 2 to row 1.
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

TEST_F(EquipListTest, TheWindowLiesUnderTheRowsWithTheDetailBesideIt) {
  if (IsSkipped()) return;
  for (item_id id : {kSword, kDagger, kStick}) Own(id, 1);
  // Worn before the list is built, so that its row takes the colour of a worn item.
  ASSERT_TRUE(
      user->units.at(RACE_Player1)->equip(orvane::make_equip_item(kDagger, RACE_Player1)).allowed);
  auto list = List(RACE_Player1, EQUIPTYPE_Weapon);
  device_->BeginScene();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000, 1.0f, 0);
  menu2::DrawMenus(menu2::GetMenuRoot());
  device_->EndScene();
  const std::vector<D3DCOLOR> pixels = ReadBackBuffer();
  media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR, "equip_list.png");
  const auto pixel = [&](float x, float y) {
    return pixels[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)];
  };
  // The window from 190 left of the anchor (792, 0); the detail panel's backdrop round (392, 380).
  EXPECT_EQ(list->anchor.x, 792.0f);
  EXPECT_EQ(pixel(610, 560), kWindowColour);
  EXPECT_EQ(pixel(210, 530), kDetailColour);
  EXPECT_EQ(pixel(100, 100), 0xff000000u);
  // Each of the three rows draws its name over the window: white, and green for the worn dagger.
  int32_t white = 0, green = 0;
  // Three rows of 51 pixels from y 34, inside the window. Only exact colours count, so blended
  // glyph edges add nothing and the limits stay low.
  for (int y = 34; y < 34 + 3 * 51; ++y) {
    for (int x = 614; x < 955; ++x) {
      white += pixel(x, y) == 0xffffffffu ? 1 : 0;
      green += pixel(x, y) == 0xff44ffc7u ? 1 : 0;
    }
  }
  EXPECT_GT(white, 20);
  EXPECT_GT(green, 10);
}

TEST_F(EquipListTest, TheDecorListShowsItsMarkMirroredOnItsPoint) {
  if (IsSkipped()) return;
  Own(kRing, 1);
  auto list = List(RACE_Player2, EQUIPTYPE_Decor);
  EXPECT_FALSE(list->decor_mark.empty());
  // This weapon list is a temporary, gone at the end of the statement, so only the decor list is
  // left to be drawn.
  EXPECT_TRUE(List(RACE_Player2, EQUIPTYPE_Weapon)->decor_mark.empty());
  device_->BeginScene();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000, 1.0f, 0);
  menu2::DrawMenus(menu2::GetMenuRoot());
  device_->EndScene();
  const std::vector<D3DCOLOR> pixels = ReadBackBuffer();
  // Centred on (792 - 184, 11): mirrored, it still covers its point.
  EXPECT_EQ(pixels[11 * 1024 + 608], kMarkColour);
  // 48 pixels left of the centre, past the mark's half width of 20, so the clear colour shows.
  EXPECT_EQ(pixels[11 * 1024 + 560], 0xff000000u);
}

}  // namespace
}  // namespace screens_test
