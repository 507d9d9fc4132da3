// The character panel over the sample pack on the headless device: the numbers with the guild's
// influence and their bounds, the equipment and oracle lines, the battle slots and the owned-item
// grid, the hover and selection frames, and one drawn frame kept in artefacts/.
#include "screens/status_show.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gamedata/action_tables.h"
#include "gamedata/item_descriptions.h"
#include "gamedata/item_effects.h"
#include "gamedata/player/unit.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "gamedata/title_ref.h"
#include "media/fonts/d3d_font.h"
#include "menu2/interface_draw_states.h"
#include "modes/dialog_helpers.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/screens/item_page_fixture.h"

namespace screens_test {
namespace {

using namespace orvane::usual;
using orvane::item_id;

// Builds character panels from a prepared user, unit and guild influence and checks the texts,
// lines, entries and frames they end up with. Most tests change the unit or the user and then call
// Shown, which makes a fresh panel, marks it stale and draws it once so that its contents are
// worked out. The influence comes from shared globals that a replaced guild service copies out,
// and set-up resets them for each test. The last test draws a whole frame and looks at its pixels.
constexpr D3DCOLOR kFrameColour = 0xffd02080;
constexpr D3DCOLOR kPortraitColour = 0xff2040d0;
constexpr item_id kPotion{40, 0, 0}, kBomb{41, 0, 0}, kSword{1, 0, 0};

// By the tests below, index 2 changes the HP and index 3 the power, both in percent, and index 4
// is added to the critical rate.
double g_influence[5] = {};
// The result the replaced service returns; false means the reading failed, even though the values
// are still copied out.
bool g_influence_ok = true;

class StatusShowTest : public ItemPageDevice {
 protected:
  void SetUp() override {
    ItemPageDevice::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    using modes_test::ImageRecord;
    images().push_back(ImageRecord(502, 36, 36, "status_test_frame.png", -18, -18));
    images().push_back(ImageRecord(503, 36, 36, "status_test_frame.png", -18, -18));
    images().push_back(ImageRecord(338, 32, 32, "status_test_frame.png", -16, -16));
    images().push_back(ImageRecord(708, 200, 240, "status_test_portrait.png"));
    // The new rows were appended, with 338 after 503, so the table is put back into ascending id
    // order.
    std::sort(images().begin(), images().end(),
              [](const auto& a, const auto& b) { return a.image_id < b.image_id; });
    // Plain one-colour pictures let a single pixel tell whether the frame or the portrait was
    // drawn there.
    WriteSolidPicture("status_test_frame.png", 36, 36, kFrameColour);
    WriteSolidPicture("status_test_portrait.png", 200, 240, kPortraitColour);
    std::fill(std::begin(g_influence), std::end(g_influence), 0.0);
    g_influence_ok = true;
    GuildHallServices().GetInfluence = [](double values[5]) {
      std::copy(std::begin(g_influence), std::end(g_influence), values);
      return g_influence_ok;
    };
    clear_users();
    user = current_user();
    unit = user->units.at(RACE_Player1);
  }
  void TearDown() override {
    // The test's references are dropped before the users are cleared, so they do not keep the old
    // user alive into the next test.
    unit.reset();
    user.reset();
    clear_users();
    ItemPageDevice::TearDown();
  }

  // A panel showing the unit with everything stale, refreshed by one frame.
  std::unique_ptr<status_show_t> Shown(std::shared_ptr<unit_t> shown) {
    // The scale of 1 and the corner at (20, 30) are what the line counts and pixel positions in
    // the tests below are worked out from.
    auto panel = std::make_unique<status_show_t>(1.0f, user, orvane::screen_point_t{20, 30});
    panel->unit = std::move(shown);
    // A level of 2 together with stale titles makes the draw below work out all parts anew;
    // without it the texts would not reflect the unit just set.
    panel->stats_level = 2;
    panel->titles_stale = true;
    device_->BeginScene();
    panel->draw(nullptr);
    device_->EndScene();
    return panel;
  }

  // Gives the user a stock that was owned at some time; a count of 0 is allowed and still leaves
  // the had mark set.
  void Own(item_id id, int32_t count) {
    auto& stock = user->stock_for_write(id);
    stock.count = stock.total = count;
    stock.had = true;
  }

  std::shared_ptr<user_t> user;
  std::shared_ptr<unit_t> unit;
};

// The value is rounded as a number of hundredths: -0.006 is -0.6 hundredths, which becomes -1 and
// so -0.01.
TEST(RoundToHundredths, KeepsTwoDecimalsWithHalvesToEven) {
  EXPECT_FLOAT_EQ(round_to_hundredths(12.5f), 12.5f);
  EXPECT_FLOAT_EQ(round_to_hundredths(3.14159f), 3.14f);
  EXPECT_FLOAT_EQ(round_to_hundredths(-0.006f), -0.01f);
  EXPECT_EQ(round_to_hundredths(7.0f), 7.0f);
}

TEST_F(StatusShowTest, CriticalIsWholeOrTwoDecimalsAndStaysWithinZeroAnd9999) {
  // The bonus from the equipment is part of the shown rate, so it is taken off the offset below
  // and the sum comes out as the row's value, whatever the sample unit wears.
  const float equipment = orvane::rounded_critical_bonus(*unit);
  struct row_t {
    float critical;
    const char* shown;
  };
  // A whole rate has no decimals and any other has two; 150 is cut to 99.99 and -40 is raised to
  // 0.
  for (const row_t& row :
       {row_t{7.0f, "7%"}, row_t{12.5f, "12.50%"}, row_t{150.0f, "99.99%"}, row_t{-40.0f, "0%"}}) {
    unit->offset_critical = row.critical - equipment;
    EXPECT_EQ(Shown(unit)->critical_text, row.shown) << row.critical;
  }
  // The influence on the critical rate is added as it is.
  unit->offset_critical = -equipment;
  // The rate is 0 before the influence, so scaling it by 2.5 percent would still give 0; the text
  // 2.50% shows an addition.
  g_influence[4] = 2.5;
  EXPECT_EQ(Shown(unit)->critical_text, "2.50%");
}

TEST_F(StatusShowTest, InfluenceScalesHpAndPowerWithinTheirBounds) {
  const auto plain = Shown(unit);
  const int hp = std::stoi(plain->hp_text);
  // The plain HP must be above 1, or the lower bound checked further down could not be told from
  // the unchanged value.
  ASSERT_GT(hp, 1);
  EXPECT_EQ(plain->power_text, std::to_string(static_cast<int>(std::nearbyint(unit->power()))));

  // The percentage is added to the whole: 100 gives HP + HP, so the text doubles.
  g_influence[2] = 100.0;  // twice the HP
  EXPECT_EQ(Shown(unit)->hp_text, std::to_string(2 * hp));

  // -300 percent would give minus two times the HP, which is held at 1, while -1000 percent drives
  // the power below zero, where it is held at 0.
  g_influence[2] = -300.0;   // below 1
  g_influence[3] = -1000.0;  // a negative power
  const auto low = Shown(unit);
  EXPECT_EQ(low->hp_text, "1");
  EXPECT_EQ(low->power_text, "0");

  // A failed influence reading counts as none.
  g_influence_ok = false;
  EXPECT_EQ(Shown(unit)->hp_text, plain->hp_text);
}

TEST_F(StatusShowTest, ExperienceStillNeededIsNeverNegative) {
  unit->set_level(3);
  // At level 3 the amount still needed is the total for level 4 less the experience already
  // gathered.
  const uint32_t needed = unit->level.total(4) - unit->level.exp;
  EXPECT_EQ(Shown(unit)->next_level_text, std::to_string(needed));
  EXPECT_EQ(Shown(unit)->level_text, "3");

  unit->level.level_cap = 3;  // at the cap, also with more experience than the next level's total
  // More than the total for level 4, so a plain unsigned subtraction would wrap round to a huge
  // number instead of giving 0.
  unit->level.exp = unit->level.total(5);
  EXPECT_EQ(Shown(unit)->next_level_text, "0");
  // With the cap out of the way, the surplus experience alone has to lead to 0.
  unit->level.level_cap = 99;
  EXPECT_EQ(Shown(unit)->next_level_text, "0");
}

TEST_F(StatusShowTest, WithoutUnitOnlyTheOracleLineRemains) {
  user->oracle = 11;
  const auto panel = Shown(nullptr);
  ASSERT_EQ(panel->description_lines.size(), 1u);
  const std::string name(orvane::find_oracleinf(11)->name_text());
  EXPECT_NE(panel->description_lines[0].find(name), std::string::npos);
  // The line holds the oracle's name but is not equal to it, so further text stands around the
  // name.
  EXPECT_NE(panel->description_lines[0], name);
  for (const std::string* text : {&panel->level_text, &panel->next_level_text, &panel->hp_text,
                                  &panel->power_text, &panel->critical_text, &panel->weapon_name,
                                  &panel->decor_name, &panel->first_line, &panel->title_text})
    EXPECT_TRUE(text->empty()) << *text;
  EXPECT_TRUE(panel->portrait.empty());
  // The rank does not depend on a unit and stays.
  EXPECT_FALSE(panel->rank_text.empty());

  // An oracle without a row adds nothing.
  user->oracle = 12345;
  EXPECT_TRUE(Shown(nullptr)->description_lines.empty());
}

TEST_F(StatusShowTest, LinesThatWouldReachTheRankAreLeftOutButTheOracleLine) {
  // At scale 1 the rank stands 114 below the first line: seven lines of 15 fit above it.
  struct row_t {
    int32_t oracle;
    bool oracle_drawn;
  };
  for (const row_t row : {row_t{11, true}, row_t{0, false}}) {
    user->oracle = row.oracle;
    const auto panel = Shown(unit);
    const std::vector<std::string>& lines = panel->description_lines;
    // With seven lines or fewer nothing would be left out and the checks below would prove
    // nothing.
    ASSERT_GT(lines.size(), 7u) << "the sample's sword and ring";
    // The result points into description_lines, so lines are compared by address, and two lines
    // with the same text cannot be mixed up.
    const std::vector<const std::string*> drawn = panel->drawn_lines();
    ASSERT_EQ(drawn.size(), 7u) << row.oracle;
    EXPECT_EQ(drawn.front(), &lines.front());
    // With an oracle the last place goes to the final line, after the first six; without one the
    // seventh line in order stands there and the final line is left out.
    EXPECT_EQ(drawn.back() == &lines.back(), row.oracle_drawn) << row.oracle;
  }
  user->oracle = 11;
  const auto alone = Shown(nullptr);
  ASSERT_EQ(alone->drawn_lines().size(), 1u);
}

TEST_F(StatusShowTest, WeaponLinesComeFirstAndADecorAloneLeadsTheLines) {
  const orvane::item_t weapon = unit->equips[EQUIPTYPE_Weapon];
  const orvane::item_t decor = unit->equips[EQUIPTYPE_Decor];
  ASSERT_FALSE(orvane::is_no_item(weapon));
  ASSERT_FALSE(orvane::is_no_item(decor));
  // The expected lines come from the same function the panel's contents are compared with: the
  // weapon's with its weapon record, the decor's with a null one, joined in that order.
  auto expected = orvane::item_description_lines(weapon.weapon, orvane::avails(weapon), weapon);
  const auto decor_lines = orvane::item_description_lines(nullptr, orvane::avails(decor), decor);
  expected.insert(expected.end(), decor_lines.begin(), decor_lines.end());
  const auto both = Shown(unit);
  EXPECT_EQ(both->description_lines, expected);
  EXPECT_FALSE(both->weapon_name.empty());
  EXPECT_FALSE(both->decor_name.empty());
  EXPECT_FALSE(both->portrait.empty());

  // A default item stands for an empty hand, so no weapon lines, name or icon may remain and the
  // decor's lines move to the front.
  unit->equips[EQUIPTYPE_Weapon] = orvane::item_t{};
  const auto alone = Shown(unit);
  EXPECT_EQ(alone->description_lines, decor_lines);
  EXPECT_TRUE(alone->weapon_name.empty());
  EXPECT_TRUE(alone->first_line.empty());
  EXPECT_TRUE(alone->weapon_icon.empty());
}

TEST_F(StatusShowTest, ATitleLineTooWideGetsASmallerFontThatFits) {
  const auto width_in = [](const SharedFont& font, const std::string& text) {
    int32_t width = 0, height = 0;
    font->GetTextExtent(text.c_str(), &width, &height);
    return width;
  };
  // Short titles keep the full height of 16, the starting point for the wide line below.
  unit->titles = {1, 2, 3, 1};
  const auto short_line = Shown(unit);
  ASSERT_FALSE(short_line->title_text.empty());
  EXPECT_EQ(short_line->title_height, 16);

  // The top byte of a title number holds its kind and the lower bits the number within that kind,
  // here 1. The same title four times makes a line wide enough.
  const uint32_t sword_title = (orvane::title_ref_t::kWeaponTitle << 24) | 1;
  unit->titles = {sword_title, sword_title, sword_title, sword_title};
  const auto long_line = Shown(unit);
  const std::string& text = long_line->title_text;
  // Makes sure the line really is wider than the 356 pixels at height 16; otherwise no smaller
  // font would be called for.
  ASSERT_GT(width_in(GetSharedFont(16, kInterfaceFaceGothic, true), text), 356) << text;
  EXPECT_LT(long_line->title_height, 16);
  EXPECT_GE(long_line->title_height, 5);
  EXPECT_LE(width_in(long_line->title_font, text), 356);
  // One height more is already too wide, so the panel took the largest font that fits and not just
  // some smaller one.
  EXPECT_GT(width_in(GetSharedFont(long_line->title_height + 1, kInterfaceFaceGothic, true), text),
            356);
}

TEST_F(StatusShowTest, SlotsShowTheFreeCountUpToTheBattleLimit) {
  const auto limit = [](item_id id) {
    return static_cast<int32_t>(orvane::resolve_item(id).extra->count_limit);
  };
  // Keeps the first row meaningful: three potions must lie under the limit, so that 3 is shown as
  // it is.
  ASSERT_GT(limit(kPotion), 3);
  struct row_t {
    item_id item;
    int32_t owned;
    bool shown;
    int32_t count;
  };
  // Three potions show 3, a hundred show the potion's limit and four bombs the bomb's limit. The
  // sword gets no icon at all, so its count is not looked at.
  for (const row_t& row : {row_t{kPotion, 3, true, 3}, row_t{kPotion, 100, true, limit(kPotion)},
                           row_t{kBomb, 4, true, limit(kBomb)}, row_t{kSword, 2, false, 0}}) {
    Own(row.item, row.owned);
    user->itemslots[2] = row.item;
    const auto panel = Shown(unit);
    const auto& slot = *panel->slots[2];
    EXPECT_EQ(slot.icon != nullptr, row.shown) << row.item.id << " " << row.owned;
    if (row.shown) {
      EXPECT_EQ(slot.count, row.count) << row.item.id << " " << row.owned;
    }
    EXPECT_EQ(panel->slots[0]->icon, nullptr);  // an empty slot has no icon
  }
}

TEST_F(StatusShowTest, GridKeepsItemsOnceOwnedAndEndsWithTheEmptyEntry) {
  // A count of 0 with the had mark keeps its place in the grid, while item 42 below has five
  // pieces without the mark and gets none.
  Own(kPotion, 0);
  Own(kBomb, 2);
  Own(kSword, 1);                                      // no battle record
  user->stock_for_write(item_id{42, 0, 0}).count = 5;  // never had
  const auto panel = Shown(unit);
  ASSERT_EQ(panel->list.size(), 3u);
  std::map<int16_t, int32_t> counts;
  // Stops before the closing entry; writing the bound as i + 1 also holds for an empty list, where
  // size() - 1 would wrap round. The map makes the check independent of the grid's order.
  for (size_t i = 0; i + 1 < panel->list.size(); ++i)
    counts[item_id::from_bits(panel->list[i]->item.id).id] = panel->list[i]->count;
  EXPECT_EQ(counts, (std::map<int16_t, int32_t>{{40, 0}, {41, 2}}));
  const auto& closing = *panel->list.back();
  // A reference is a group and an index: 1 is the grid and 0 the battle slots. With two items at
  // indices 0 and 1, the closing entry is {1, 2}.
  EXPECT_EQ(panel->empty_entry, (status_show_t::entry_ref{1, 2}));
  EXPECT_TRUE(orvane::is_no_item(closing.item));
  ASSERT_NE(closing.icon, nullptr);
  EXPECT_EQ(panel->find_entry(panel->empty_entry), &closing);
  // The eleventh entry starts the second row.
  const auto first = panel->entry_position({1, 0});
  // The grid holds three entries here, so the position is computed from the index and needs no
  // entry to exist. Ten entries make a row, and rows are 32 apart.
  const auto eleventh = panel->entry_position({1, 10});
  EXPECT_FLOAT_EQ(eleventh.x, first.x);
  EXPECT_FLOAT_EQ(eleventh.y, first.y + 32.0f);
  EXPECT_EQ(panel->find_entry({0, 5}), nullptr);
  EXPECT_EQ(panel->find_entry({2, 0}), nullptr);
}

TEST_F(StatusShowTest, SelectionWithoutMatchKeepsTheFrameButShowsTheIconAgain) {
  Own(kBomb, 2);
  const auto panel = Shown(unit);
  // The true asks for the icon under the frame to be hidden, which its alpha of 0 shows.
  EXPECT_FALSE(panel->set_selection({1, 0}, true));
  EXPECT_FLOAT_EQ(panel->list[0]->icon->alpha, 0.0f);
  EXPECT_FALSE(panel->selection_frame.empty());

  // Nothing stands at index 40. The hidden icon comes back, but the frame and selection_ref stay
  // with the last entry that was found.
  EXPECT_FALSE(panel->set_selection({1, 40}, true));
  EXPECT_FLOAT_EQ(panel->list[0]->icon->alpha, 1.0f);
  EXPECT_EQ(panel->selection_ref, (status_show_t::entry_ref{1, 0}));
  EXPECT_FALSE(panel->selection_frame.empty());

  // Of the three calls here this is the one that returns true: {0, -1} takes the selection away.
  EXPECT_TRUE(panel->set_selection({0, -1}, false));
  EXPECT_TRUE(panel->selection_frame.empty());
}

TEST_F(StatusShowTest, HoverShowsAgainAfterItWasCleared) {
  const auto panel = Shown(unit);
  panel->set_hover({1, 0});
  ASSERT_FALSE(panel->hover_frame.empty());
  // The clearing must reset hover_ref as well, since the next call repeats the first reference and
  // has to bring the frame back.
  panel->set_hover({0, -1});
  EXPECT_TRUE(panel->hover_frame.empty());
  EXPECT_EQ(panel->hover_ref, (status_show_t::entry_ref{0, -1}));
  panel->set_hover({1, 0});
  EXPECT_FALSE(panel->hover_frame.empty());
  EXPECT_EQ(panel->hover_ref, (status_show_t::entry_ref{1, 0}));
}

TEST_F(StatusShowTest, ImageIdsWithoutRowsLeaveTheirQuadsEmpty) {
  // The rows go before the panel is made, so it never finds the portrait or the two frames.
  std::erase_if(images(), [](const orvane::imageinf_t& record) {
    return record.image_id == 708 || record.image_id == 503 || record.image_id == 502;
  });
  const auto panel = Shown(unit);
  EXPECT_TRUE(panel->portrait.empty());
  EXPECT_FALSE(panel->level_text.empty());
  panel->set_hover({1, 0});
  EXPECT_TRUE(panel->hover_frame.empty());
  // The reference is kept although there is no picture to draw, so hovering and selecting work
  // without the images.
  EXPECT_EQ(panel->hover_ref, (status_show_t::entry_ref{1, 0}));
  EXPECT_FALSE(panel->set_selection({1, 0}, false));
  EXPECT_TRUE(panel->selection_frame.empty());
  EXPECT_EQ(panel->selection_ref, (status_show_t::entry_ref{1, 0}));
}

TEST_F(StatusShowTest, AFrameDrawsPortraitTextsAndFrames) {
  Own(kPotion, 3);
  user->itemslots[0] = kPotion;
  user->oracle = 11;
  const auto panel = Shown(unit);
  panel->set_hover({0, 0});
  device_->BeginScene();
  // A white ground makes sure that the black pixels counted further down were drawn by the panel.
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xffffffff, 1.0f, 0);
  SetBlendedPointDrawing(device_);  // as the dialogs draw their pages
  panel->draw(nullptr);
  device_->EndScene();
  media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR, "status_panel.png");
  const auto pixels = ReadBackBuffer();
  const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * width_ + x]; };
  // The portrait is 200 by 240 with its corner at (20, 30), so this point is 100 pixels in from
  // the left and from the top.
  EXPECT_EQ(at(120, 130), kPortraitColour);  // inside the portrait at (20, 30)
  const auto slot = panel->entry_position({0, 0});
  // The hover frame's edge beside the slot's icon.
  EXPECT_EQ(at(static_cast<int>(slot.x) - 17, static_cast<int>(slot.y)), kFrameColour);
  // Counts fully black pixels in an area of 120 by 25; one is enough, as the exact shape of the
  // glyphs is not what is tested.
  size_t black = 0;
  for (int y = 395; y < 420; ++y)
    for (int x = 100; x < 220; ++x) black += at(x, y) == 0xff000000 ? 1 : 0;
  EXPECT_GT(black, 0u) << "the reliability";
}

}  // namespace
}  // namespace screens_test
