// The result notices: what the quest notice shows and settles, the portraits by race and
// "PlusMode", the time-attack values, ranks and best-record mode, the harvest and lacks notices,
// how each notice closes and its state entry; and the time-attack digits drawn on the headless
// device.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/player/user.h"
#include "menu2/draw_menus.h"
#include "modes/harvest_result.h"
#include "modes/quest_result.h"
#include "modes/timeattack_result.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/modes/notice_fixture.h"

namespace {

using namespace orvane::usual;
using orvane::item_t;

// Builds each notice with new and reads its labels, icons and quads through the dialog's top
// phase, so most checks see what a notice would show without drawing it; the last test alone
// renders a frame. The user record is filled before a notice is built, because the constructor
// takes its values from there.
class Notices : public modes_test::NoticeWorld {
 protected:
  // The template argument must name the type of the phase on top. The reference points into the
  // dialog's own phase, so read it before the notice goes.
  template <typename Phase>
  static Phase& phase_of(dialog_t& dialog) {
    auto* phase = dynamic_cast<Phase*>(dialog.top_phase().get());
    EXPECT_NE(phase, nullptr);
    return *phase;
  }
  // After a first update, whose input reset of becoming updatable would drop the command.
  static void command(dialog_t& dialog, int32_t id) {
    dialog.Update(1.0 / 60);
    dialog.input.events.push_back({id, false});
    // This second update is the one that acts on the queued command.
    dialog.Update(1.0 / 60);
  }
  static std::vector<float> digit_lefts(std::vector<orvane::image_quad_t>& row) {
    std::vector<float> lefts;
    for (orvane::image_quad_t& digit : row) lefts.push_back(digit.bounds()[0]);
    return lefts;
  }
};

// The checks follow the constructor directly: building the notice is enough to fill the labels and
// to settle the reward, with no update or click needed.
TEST_F(Notices, QuestNoticeShowsTheRewardThenSettlesIt) {
  user_t& user = *current_user();
  user.money = 100;
  user.reliability = 7;
  user.reward_money = -5;
  user.reward_reliability = 3;
  user.drops = {{item_t{1}, 2}, {item_t{2}, 1}};
  user.supplemental = {{item_t{3}, 4}};
  auto* notice = new quest_result_t(10);
  auto& phase = phase_of<quest_result_phase_t>(*notice);
  EXPECT_EQ(phase.labels[0].text, "-5");
  EXPECT_EQ(phase.labels[1].text, "3");
  EXPECT_EQ(phase.labels[2].text, "100");  // a negative reward leaves the money
  // The reliability after the reward: 7 + 3 = 10.
  EXPECT_EQ(phase.labels[3].text, "10");
  // One icon for each list entry, whatever its second number: {1, 2} and {2, 1} give 2 icons, not
  // 3.
  EXPECT_EQ(phase.drops.icons.size(), 2u);
  EXPECT_EQ(phase.supplemental.icons.size(), 1u);
  EXPECT_EQ(phase.buttons->buttons.size(), 3u);
  EXPECT_EQ(phase.labels[0].base_x, 329);
  EXPECT_EQ(phase.labels[3].base_y, 540);
  // The lists and the reward are emptied as the notice opens, so a later notice cannot settle them
  // twice; from here only the phase holds what was shown.
  EXPECT_TRUE(user.drops.empty());
  EXPECT_EQ(user.reward_money, 0);
  EXPECT_TRUE(user.dialog_states[MENUTYPE_QuestResult].open);
}

TEST_F(Notices, PortraitsByRaceAndPlusMode) {
  struct Case {
    int32_t plus_mode;
    int32_t race;
    uint32_t portrait;  // 0: none
  };
  for (const Case c :
       {Case{0, 10, modes_test::kPortraitOf10}, Case{2, 10, modes_test::kPortraitOf10},
        Case{0, 50, 707}, Case{2, 50, 707}, Case{0, 33, 0}}) {
    // Must be set before the notice is built, since the portrait is chosen during construction.
    SetScriptVar("PlusMode", c.plus_mode);
    auto* notice = new quest_result_t(c.race);
    const orvane::imageinf_t* portrait = phase_of<quest_result_phase_t>(*notice).portrait;
    // A null portrait is compared as image id 0, so one expectation covers the races with a
    // portrait and race 33 without one.
    EXPECT_EQ(portrait != nullptr ? portrait->image_id : 0u, c.portrait) << c.race;
    notice->close(0);
  }
}

TEST_F(Notices, NoticesCloseOnBothCommandsWithTheirValue) {
  struct Case {
    int32_t command;
    const char* sound;
  };
  for (const Case c : {Case{kReturnCommand, "se001"}, Case{kEscapeCommand, "se002"}}) {
    sounds.clear();
    // This notice stays open beneath the time-attack one and shows that closing clears only the
    // closed kind's state entry.
    new harvest_result_t(true);
    auto* timeattack = new timeattack_result_t(10, 3);
    command(*timeattack, c.command);
    EXPECT_EQ(sounds, std::vector<std::string>{c.sound});
    EXPECT_FALSE(current_user()->dialog_states[MENUTYPE_TimeAttackResult].open);
    EXPECT_TRUE(current_user()->dialog_states[MENUTYPE_HarvestResult].open);
    ReleaseAllProcesses();
    new modes_test::script_stand_in_t;
  }
}

TEST_F(Notices, TimeattackValuesAndRank) {
  struct Case {
    double time;
    int32_t rank;
    uint32_t shown_time;
    uint32_t rank_image;  // 0: none
  };
  // The time is cut to whole seconds and kept within 1 to 4294967295: 0.4, -3.0 and NaN show 1,
  // 125.9 shows 125 and 1e12 the largest 32-bit value. The limits are needed because casting NaN
  // or a double out of range to an unsigned integer is undefined. Ranks 1, 3 and 6 get an image, 0
  // and 7 none.
  for (const Case c : {Case{0.4, 3, 1, 722}, Case{125.9, 7, 125, 0}, Case{-3.0, 0, 1, 0},
                       Case{NAN, 6, 1, 725}, Case{1e12, 1, 4294967295u, 720}}) {
    user_t& user = *current_user();
    user.battle_log.time = c.time;
    user.battle_totals.total_kill = 12;
    auto* notice = new timeattack_result_t(10, c.rank);
    auto& phase = phase_of<timeattack_result_phase_t>(*notice);
    // The rank passed in is stored in the battle log even when no image exists for it.
    EXPECT_EQ(user.battle_log.rank, c.rank);
    std::vector<orvane::image_quad_t> expected =
        orvane::usual::timeattack_digits(c.shown_time, phase.placement, 491, 308);
    // Compares the number of digits: 3 for 125, 10 for 4294967295.
    EXPECT_EQ(phase.digit_rows[0].size(), expected.size()) << c.time;
    EXPECT_EQ(phase.digit_rows[1].size(), 1u);  // level 1 without the character
    EXPECT_EQ(phase.digit_rows[2].size(), 2u);
    const bool has_rank = !phase.rank_quad.empty();
    EXPECT_EQ(has_rank, c.rank_image != 0) << c.rank;
    notice->close(0);
  }
}

TEST_F(Notices, BestRecordModeShowsOneZeroZeroAndWritesNothing) {
  user_t& user = *current_user();
  user.battle_log.rank = 4;
  user.battle_log.time = 80;
  // The tag picks the constructor without race and rank. A time of 80 would need two digits, so
  // the one-digit rows below show that the battle log is not read.
  auto* notice = new timeattack_result_t(timeattack_result_t::best_record_t{});
  auto& phase = phase_of<timeattack_result_phase_t>(*notice);
  EXPECT_EQ(user.battle_log.rank, 4);
  EXPECT_TRUE(phase.rank_quad.empty());
  ASSERT_NE(phase.portrait, nullptr);
  EXPECT_EQ(phase.portrait->image_id, modes_test::kPortraitOf0);
  for (auto& row : phase.digit_rows) EXPECT_EQ(row.size(), 1u);
  EXPECT_TRUE(user.dialog_states[MENUTYPE_TimeAttackResult].open);
}

TEST_F(Notices, DigitsOf125EndAtTheRowEnd) {
  std::vector<orvane::image_quad_t> digits =
      timeattack_digits(125, orvane::usual::canvas_placement_t::current(), 491, 308);
  // 491 - 3 x 36 = 383; a quad's edge lies half a pixel before its first pixel's centre.
  EXPECT_EQ(digit_lefts(digits), (std::vector<float>{382.5f, 418.5f, 454.5f}));
}

// The flag picks the list: true shows the crops, false the lacks, each under its own state entry.
// An empty list still opens a notice with its picture and no icons.
TEST_F(Notices, HarvestSettlesTheCropsAndLacksEmptyTheList) {
  user_t& user = *current_user();
  user.crops = {};
  auto* empty = new harvest_result_t(true);
  auto& empty_phase = phase_of<harvest_result_phase_t>(*empty);
  EXPECT_TRUE(empty_phase.icons.icons.empty());
  ASSERT_NE(empty_phase.picture, nullptr);
  EXPECT_EQ(empty_phase.picture_x, 412.0f);  // (1024 - 200) / 2
  EXPECT_EQ(empty_phase.picture_y, 238.0f);  // (576 - 100) / 2
  EXPECT_EQ(empty_phase.icons.first_x, 412.0f + 84 + 16);

  user.lacks = {{item_t{5}, 1}, {item_t{6}, 2}};
  auto* lacks = new harvest_result_t(false);
  EXPECT_EQ(phase_of<harvest_result_phase_t>(*lacks).icons.icons.size(), 2u);
  EXPECT_TRUE(user.lacks.empty());
  EXPECT_TRUE(user.dialog_states[MENUTYPE_Lacks].open);
  // The first notice was never closed, so its entry is still open beside that of the lacks.
  EXPECT_TRUE(user.dialog_states[MENUTYPE_HarvestResult].open);
}

TEST_F(Notices, TimeattackDigitsDrawnEndAt491) {
  current_user()->battle_log.time = 125.9;
  auto* notice = new timeattack_result_t(10, 0);
  notice->Update(1.0 / 60);
  device_->BeginScene();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000, 1.0f, 0);
  notice->Draw();
  menu2::DrawMenus(menu2::GetMenuRoot());
  device_->EndScene();
  const std::vector<D3DCOLOR> pixels = ReadBackBuffer();
  media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR, "timeattack_digits.png");
  // Along the first row, the green digits end at x 490, the last pixel before 491.
  const int y = 308 + 20;
  // Starts at -1 so that a row without any green pixel fails the check against 490.
  int last_green = -1;
  // The pixels lie row after row, so (383, 328) is element 328 x kScreenWidth + 383.
  const auto at = [&](int x, int row) {
    return pixels[static_cast<size_t>(row) * modes_test::kScreenWidth + x];
  };
  for (int x = 300; x < modes_test::kScreenWidth; ++x) {
    const D3DCOLOR c = at(x, y);
    // A D3DCOLOR holds alpha, red, green and blue from the top byte down, so the shifts by 8 and
    // 16 give green and red. The limit on red keeps out white pixels, whose green is high too.
    if (((c >> 8) & 0xff) > 200 && ((c >> 16) & 0xff) < 60) last_green = x;
  }
  EXPECT_EQ(last_green, 490);
  // Three digits of 36 pixels start at 383, while x 381, just left of them, must still be dark.
  const D3DCOLOR first = at(383, y);
  EXPECT_GT((first >> 8) & 0xff, 200u);
  const D3DCOLOR before = at(381, y);
  EXPECT_LT((before >> 8) & 0xff, 60u);
  // The frame at the canvas's top-left corner.
  EXPECT_EQ(at(10, 10), 0xffffffffu);
}

}  // namespace
