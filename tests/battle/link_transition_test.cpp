// Links on the headless device: the walk, the exit question and its answers with their sounds, the
// fade and the "battle_link" request, a redirect's destination taken once, the escape's result by
// quest kind, the nearest link of the debug command, and a picture of the exit question.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "battle/mode/battle_system.h"
#include "battle/mode/link_transition.h"
#include "core/canvas.h"
#include "core/launch_settings.h"
#include "core/path_table.h"
#include "menu2/draw_menus.h"
#include "menu2/menu2.h"
#include "menu2/menu_input.h"
#include "modes/interface_sound.h"
#include "platform/fs/paths.h"
#include "platform/text/sjis_text.h"
#include "script/script_vars.h"
#include "tests/battle/battle_system_fixture.h"
#include "tests/media/back_buffer_picture.h"

namespace {

using orvane::point_t;
using orvane::battle::event_t;
using orvane::battle::link_transition_t;
using orvane::battle::system_t;
using orvane::battle::unit_t;

// The interface texts of the exit question: the kinds' names and the question with its slot.
void WriteExitTexts() {
  // The file is a plain table of 255 slots of 64 bytes, so a text is found by its index alone: the
  // question in slot 15 starts at byte 960. Shorter texts are padded with zeros to keep the later
  // slots in place.
  std::vector<std::string> texts(255);
  texts[12] = SjisText("納品");
  texts[13] = SjisText("討伐");
  texts[14] = SjisText("探索");
  texts[15] = SjisText("%sをやめて戦場を離れますか？");
  std::string bytes;
  for (std::string text : texts) {
    text.resize(64, '\0');
    bytes += text;
  }
  const std::string path = platform::ToDiskPath(BuildPath(PathKey::kData, "btlText"));
  // An ofstream does not create missing directories, so without this the write would quietly
  // produce no file.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class LinkTransitionTest : public battle_test::BattleWithPlayerTest {
 protected:
  void SetUp() override {
    BattleWithPlayerTest::SetUp();
    // A skip in the base SetUp returns from that method alone, so it has to be checked here before
    // the battle is used.
    if (IsSkipped()) return;
    WriteExitTexts();
    saved_output_ = orvane::system::interface_sound_output;
    // The recorder captures this fixture, so TearDown has to put the former output back before the
    // fixture is destroyed. Otherwise the global would call into a dead object.
    orvane::system::interface_sound_output = [this](const char* name) { sounds_.push_back(name); };
    // Entrance 4 of field 2 is cell (7, 8), facing 3. Links that name an entrance instead of a
    // cell rely on it.
    AddField(*battle_, 2).entrances[4] = {{7, 8}, 3};
    AddField(*battle_, 3);
    battle_->current_units = &field_->units;
    battle_->current_events = &field_->events;
  }
  void TearDown() override {
    orvane::system::interface_sound_output = saved_output_;
    BattleWithPlayerTest::TearDown();
  }

  // A link on the player's cell to the field (INT_MIN: out of the battle).
  event_t Link(int32_t destination, point_t cell = {2, 3}, float marker = 0.0f) const {
    // The link lies on cell (1, 1) and arrives facing 1. A destination cell whose x is INT_MIN is
    // not a cell: its y is then the number of an entrance in the destination field, as in
    // {INT_MIN, 4}.
    return orvane::battle::make_link_event(*battle_->current_field, {1, 1}, destination, cell, 1,
                                           marker);
  }
  void Run(double step = 1.0 / 60) { battle_->run_link_transition(step); }
  // Row 0 of the prompt is the question, row 1 leaves the battle and row 2 stays. The prompt
  // belongs to the transition, so this needs one that is still asking.
  menu2::CMenu2Item* Answer(int32_t row) {
    return battle_->link_transition->prompt->GetItem({0, row});
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> names;
    for (const auto& label : battle_->script_requests.labels) names.push_back(label.name);
    return names;
  }
  // The arguments of the queued label, in order.
  std::vector<int64_t> Arguments(size_t label) const {
    // A queued label writes its arguments to the script variables when this is called, not when it
    // is queued. All labels share the same six variables, so they are read back straight away.
    battle_->script_requests.labels[label].set_arguments();
    std::vector<int64_t> values;
    for (const char* name : {"BtlArg0", "BtlArg1", "BtlArg2", "BtlArg3", "BtlArg4", "BtlArg5"})
      values.push_back(GetScriptVar(name));
    return values;
  }

  std::vector<std::string> sounds_;
  std::function<void(const char*)> saved_output_;
};

TEST_F(LinkTransitionTest, AnExitWithoutAMarkerEndsOnceTheScriptReturns) {
  orvane::battle::start_link_transition(*battle_, Link(INT_MIN));
  // One step covers the walk onto the link and opens the question, which plays se004.
  Run();
  ASSERT_EQ(battle_->link_transition->state, link_transition_t::prompting);
  EXPECT_FALSE(battle_->modal_menu.expired());
  EXPECT_EQ(sounds_, (std::vector<std::string>{"se004"}));
  EXPECT_EQ(player_->get_order_cell(), (point_t{1, 1})) << "walked onto the link cell";

  // Accepting row 1 closes the question and queues "battle_exit", and holds the script requests.
  // The transition itself lives on until the script is through.
  battle_->on_exit_answer(true, Answer(1));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"battle_exit"}));
  EXPECT_TRUE(battle_->script_requests.hold);
  EXPECT_TRUE(battle_->modal_menu.expired());
  // No script runs in this test, so its pending flag is set and cleared by hand. While it is set
  // the transition waits in fade_start; once cleared, one step leads to fading and the next to
  // done, as there is no marker to fade for.
  battle_->script_requests.pending = true;  // the script runs "battle_exit"
  Run();
  EXPECT_EQ(battle_->link_transition->state, link_transition_t::fade_start);
  battle_->script_requests.pending = false;
  Run();
  EXPECT_EQ(battle_->link_transition->state, link_transition_t::fading);
  Run();
  EXPECT_EQ(battle_->link_transition->state, link_transition_t::done);
  EXPECT_TRUE(player_->body.fade_requests.empty()) << "no fade without a marker";
  EXPECT_TRUE(battle_->end_request);
  // Without a quest an escape gives result 0.
  EXPECT_EQ(battle_->result, 0);
  EXPECT_EQ(battle_->battle_state, system_t::state_escaped);
}

TEST_F(LinkTransitionTest, ADeclinedQuestionAsksAgainNextTime) {
  struct Case {
    bool accepted;
    int32_t row;  // -1: no item
    const char* sound;
  } cases[] = {{true, 2, "se001"}, {true, -1, "se003"}, {false, 2, "se002"}};
  for (const Case& c : cases) {
    // All three cases run on the same battle, so the sounds start afresh. That the question opens
    // again in the second and third case shows that a refusal leaves nothing behind to block the
    // link.
    sounds_.clear();
    orvane::battle::start_link_transition(*battle_, Link(INT_MIN));
    Run();
    ASSERT_TRUE(battle_->link_transition) << c.sound;
    // Staying by row 2, accepting with no item and cancelling differ in their sound alone: each
    // drops the transition and queues no label.
    battle_->on_exit_answer(c.accepted, c.row < 0 ? nullptr : Answer(c.row));
    EXPECT_EQ(sounds_, (std::vector<std::string>{"se004", c.sound}));
    EXPECT_EQ(battle_->link_transition, nullptr);
    EXPECT_TRUE(battle_->script_requests.labels.empty());
    EXPECT_FALSE(battle_->end_request);
  }
}

TEST_F(LinkTransitionTest, AMarkedLinkFadesThePlayerAndAsksTheScriptToMove) {
  // The destination is entrance 4 of field 2, and the marker of 3 is what makes the player fade. A
  // link to another field asks no question, so two steps are enough to reach the fading state.
  orvane::battle::start_link_transition(*battle_, Link(2, {INT_MIN, 4}, 3.0f));
  Run();
  Run();
  ASSERT_EQ(battle_->link_transition->state, link_transition_t::fading);
  std::vector<float> opacities;
  while (battle_->link_transition->state != link_transition_t::done) {
    Run(0.1);
    // There may be no request yet in a frame, so the opacity is read when one exists. It runs from
    // 0.99 down to exactly 0.
    if (!player_->body.fade_requests.empty())
      opacities.push_back(player_->body.fade_requests.begin()->second);
  }
  EXPECT_EQ(player_->body.fade_requests.size(), 1u) << "one request, changed each frame";
  EXPECT_EQ(opacities.front(), 0.99f);
  EXPECT_EQ(opacities.back(), 0.0f);
  ASSERT_EQ(Labels(), (std::vector<std::string>{"battle_link"}));
  // The entrance 4 of field 2: cell (7, 8), facing 3.
  EXPECT_EQ(Arguments(0), (std::vector<int64_t>{1, 2, 8 << 16 | 7, 3, 2, 0}));

  // The script moved the party: the fade request goes with the transition.
  orvane::battle::cancel_link_transition(*battle_);
  EXPECT_TRUE(player_->body.fade_requests.empty());
}

TEST_F(LinkTransitionTest, ARedirectsDestinationIsTakenOnce) {
  // The request names field 3, cell (4, 6) and facing 2. It replaces the destination of the first
  // link, though that one leads to field 2, and is used up by it, so the second link goes to its
  // own cell (2, 3), facing 1.
  battle_->odds.requested = {3, {4, 6}, 2};
  battle_->change_field_by_link(Link(2));
  battle_->change_field_by_link(Link(2));
  battle_->change_field_by_link(Link(9));                // no such field: nothing
  battle_->change_field_by_link(Link(2, {INT_MIN, 5}));  // no such entrance: nothing
  // Four calls leave two labels: an unknown field or entrance queues nothing instead of sending
  // the party to a wrong place.
  ASSERT_EQ(Labels().size(), 2u);
  EXPECT_EQ(Arguments(0), (std::vector<int64_t>{1, 3, 6 << 16 | 4, 2, 3, 0}));
  EXPECT_EQ(Arguments(1), (std::vector<int64_t>{1, 2, 3 << 16 | 2, 1, 2, 0}));
}

TEST_F(LinkTransitionTest, AnEscapesResultFollowsTheQuestKind) {
  struct Case {
    int32_t kind;  // 0: no quest
    int32_t result;
  } cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
  for (const Case& c : cases) {
    orvane::questinf_t quest{};
    quest.kind_flags = static_cast<uint32_t>(c.kind);
    battle_->quest = c.kind == 0 ? nullptr : &quest;
    // The previous round left the battle escaped and its end requested, so the state is put back
    // to a running battle before the next escape.
    battle_->settled = false;
    battle_->battle_state = system_t::state_running;
    battle_->end_request = false;
    battle_->escape();
    EXPECT_EQ(battle_->result, c.result) << c.kind;
    EXPECT_TRUE(battle_->end_request);
    EXPECT_EQ(battle_->battle_state, system_t::state_escaped);
    // The quest is a local of this round, so the battle must let go of it before it goes out of
    // scope.
    battle_->quest = nullptr;
  }
}

TEST_F(LinkTransitionTest, TheNearestLinkLeadsToTheLowestNumberedField) {
  EXPECT_FALSE(battle_->take_nearest_link()) << "no link";
  // INT_MIN is the smallest number of all, yet it stands for leaving the battle, so this link must
  // not win the comparison. Of the others, field 2 comes before field 3 although its links were
  // added later.
  field_->events.push_back(Link(INT_MIN));
  field_->events.push_back(Link(3));
  field_->events.push_back(Link(2, {1, 1}));
  field_->events.push_back(Link(2, {9, 9}));
  auto enemy = Enemy(*field_, {8, 8});
  enemy->system = battle_;
  // Taking the link also kills the enemy still standing, and the kill is counted in the battle's
  // totals.
  EXPECT_TRUE(battle_->take_nearest_link());
  EXPECT_FALSE(enemy->is_alive());
  EXPECT_EQ(battle_->battle_totals->total_kill, 1u);
  ASSERT_EQ(Labels(), (std::vector<std::string>{"battle_link"}));
  // The chosen cell is (1, 1), packed as 65537. The later link to field 2 would have given (9, 9),
  // or 589833.
  EXPECT_EQ(Arguments(0)[2], 1 << 16 | 1) << "the first of equal numbers";
}

TEST_F(LinkTransitionTest, TheExitQuestionOnTheScreen) {
  // A screen of 480 x 272 at scale 1, the question centred on it.
  IDirect3DDevice9* device = TheD3DApplication->device;
  D3DPRESENT_PARAMETERS screen = headless_device::PresentParameters(480, 272);
  // Checked before the global settings are changed, so a device that cannot be reset leaves them
  // as they were.
  ASSERT_EQ(device->Reset(&screen), D3D_OK);
  const auto saved_settings = LaunchSettings;
  const double saved_scale = CanvasScale;
  LaunchSettings.ScreenWidth = 480;
  LaunchSettings.ScreenHeight = 272;
  CanvasScale = 1.0;
  orvane::questinf_t quest{};
  // This kind takes its name from slot 14 of the texts, which fills the %s of the question in slot
  // 15.
  quest.kind_flags = orvane::questinf_t::kOtherBattle;
  battle_->quest = &quest;
  orvane::battle::start_link_transition(*battle_, Link(INT_MIN));
  Run();
  ASSERT_TRUE(battle_->link_transition);
  auto menu = battle_->link_transition->prompt;
  EXPECT_STREQ(menu->GetItem({0, 0})->text.c_str(), SjisText("探索をやめて戦場を離れますか？"));
  // The cursor starts on the answer that stays, so a hasty confirmation does not leave the battle.
  EXPECT_EQ(menu->GetCursor().row, 2);

  for (int frame = 0; frame < 2; ++frame) {
    menu2::AdvanceMenus(menu2::GetMenuRoot(), 1.0 / 60);
    // This colour has to match the one in the pixel count below. The count masks out the alpha
    // byte, so a pixel counts as drawn when its red, green or blue differs.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff203040, 1.0f, 0);
    device->BeginScene();
    menu2::DrawMenus(menu2::GetMenuRoot());
    device->EndScene();
    menu2::StepMenuFrameCounter(menu2::GetMenuRoot());
  }
  media_test::SaveBackBufferPicture(device, CORVALIS_ARTEFACT_DIR, "battle_exit_question.png");
  const auto pixels = Pixels();
  const size_t differing = std::count_if(
      pixels.begin(), pixels.end(), [](D3DCOLOR pixel) { return (pixel & 0xFFFFFF) != 0x203040; });
  EXPECT_GT(differing, 2000u) << "the question and its answers are drawn";
  // The quest is a local of this test, so the battle must not keep its address into TearDown. The
  // screen size and the scale are global and would carry over into later tests.
  battle_->quest = nullptr;
  LaunchSettings = saved_settings;
  CanvasScale = saved_scale;
}

}  // namespace
